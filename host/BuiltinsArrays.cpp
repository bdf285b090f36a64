// Array built-ins and the subtype tests.
#include "host/BuiltinFunctions.h"
#include "host/Conversions.h"
#include "host/ScriptError.h"
#include "host/ScriptObject.h"

namespace vthost::builtins {
namespace {

// Gives a reference into the array that the Value holds, so the result is usable only while that
// array lives.
const ArrayData& RequireArray(const Value& value) {
    if (!value.IsArray()) RaiseRuntime(ErrorNumber::TypeMismatch);
    return *value.AsArray();
}

// Turns the optional second argument, which counts dimensions from 1, into an index from 0. For an
// array of two dimensions, 2 gives 1 and 3 raises SubscriptOutOfRange. If Dimensions() is 0, even
// the default of 1 raises.
size_t Dimension(const ArrayData& array, const Args& args) {
    const int32_t dimension = Given(args, 1) ? ToLong(args[1]) : 1;
    if (dimension < 1 || dimension > array.Dimensions()) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
    return static_cast<size_t>(dimension - 1);
}

// Builds a one-dimensional array with lower bound 0, the form that both Array and Split answer
// with.
Value ArrayOf(std::vector<Value> items) {
    if (static_cast<int64_t>(items.size()) > MaxArrayElements) RaiseRuntime(ErrorNumber::OutOfMemory);
    auto array = std::make_shared<ArrayData>();
    array->lowerBounds = {0};
    // The size has to be read before the move on the next line empties items.
    array->counts = {static_cast<int64_t>(items.size())};
    array->items = std::move(items);
    return Value::Array(std::move(array));
}

}  // namespace

Value Array(BuiltinState&, Args& args) {
    // All arguments are checked before the first one is copied, so a gap as in Array(1, , 3)
    // raises instead of storing the omitted marker as an element.
    for (const Value& item : args)
        if (IsOmitted(item)) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    std::vector<Value> items;
    items.reserve(args.size());
    for (Value& item : args) items.push_back(item.DeepCopy());
    return ArrayOf(std::move(items));
}

Value UBound(BuiltinState&, Args& args) {
    const ArrayData& array = RequireArray(args[0]);
    const size_t d = Dimension(array, args);
    // The bound is inclusive: lower bound 0 with 3 elements gives 2. An empty array gives -1, so a
    // loop from 0 to UBound runs zero times.
    return Value::Long(static_cast<int32_t>(array.lowerBounds[d] + array.counts[d] - 1));
}

Value LBound(BuiltinState&, Args& args) {
    const ArrayData& array = RequireArray(args[0]);
    return Value::Long(array.lowerBounds[Dimension(array, args)]);
}

Value IsArray(BuiltinState&, Args& args) { return Value::Boolean(args[0].IsArray()); }
Value IsEmpty(BuiltinState&, Args& args) { return Value::Boolean(args[0].IsEmpty()); }
Value IsNull(BuiltinState&, Args& args) { return Value::Boolean(args[0].IsNull()); }

// Tests a string by trying ParseNumber, whose failure is an empty result and not an error. Empty
// counts as numeric; Null does not.
Value IsNumeric(BuiltinState&, Args& args) {
    const Value& value = args[0];
    if (value.IsNumeric() || value.IsEmpty()) return Value::Boolean(true);
    if (value.IsString()) return Value::Boolean(ParseNumber(value.AsString()).has_value());
    return Value::Boolean(false);
}

Value TypeName(BuiltinState&, Args& args) {
    const Value& value = args[0];
    switch (value.Type()) {
    case Subtype::Empty: return Value::Utf8("Empty");
    case Subtype::Null: return Value::Utf8("Null");
    case Subtype::Integer: return Value::Utf8("Integer");
    case Subtype::Long: return Value::Utf8("Long");
    case Subtype::Single: return Value::Utf8("Single");
    case Subtype::Double: return Value::Utf8("Double");
    case Subtype::String: return Value::Utf8("String");
    case Subtype::Boolean: return Value::Utf8("Boolean");
    case Subtype::Byte: return Value::Utf8("Byte");
    case Subtype::Error: return Value::Utf8("Error");
    // An object value may hold no object, which is called Nothing; otherwise the object supplies
    // its own name.
    case Subtype::Object: return Value::Utf8(value.AsObject() ? value.AsObject()->TypeName() : "Nothing");
    case Subtype::Array: return Value::Utf8(value.AsArray()->isBytes ? "Byte()" : "Variant()");
    }
    return Value();
}

// Puts the delimiter between neighbours only. A Null element adds no text but keeps its delimiter:
// "a", Null, "b" joined with "-" give "a--b".
Value Join(BuiltinState&, Args& args) {
    const ArrayData& array = RequireArray(args[0]);
    if (array.Dimensions() != 1) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    const ScriptString delimiter = Given(args, 1) ? ToString(args[1]) : ScriptString(u" ");
    ScriptString text;
    const auto count = static_cast<size_t>(array.ElementCount());
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) text += delimiter;
        const Value item = array.Get(i);
        if (!item.IsNull()) text += ToString(item);
        // Tested after each element, so an oversized result stops growing at the first element
        // that passes the limit.
        if (text.size() > MaxStringLength) RaiseRuntime(ErrorNumber::OutOfMemory);
    }
    return Value::String(std::move(text));
}

// Split(expression[, delimiter[, count[, compare]]])
Value Split(BuiltinState&, Args& args) {
    if (args[0].IsNull()) return Value::Null();
    const ScriptString text = ToString(args[0]);
    const ScriptString delimiter = Given(args, 1) ? ToString(args[1]) : ScriptString(u" ");
    const int32_t limit = Given(args, 2) ? ToLong(args[2]) : -1;
    // -1 stands for no limit, and 0 is valid too: it gives an empty array.
    if (limit < -1) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    const bool textMode = Given(args, 3) && ToLong(args[3]) == 1;
    std::vector<Value> parts;
    // An empty text gives an array without elements, not one that holds an empty string.
    if (text.empty() || limit == 0) return ArrayOf(std::move(parts));
    // Matches are sought in the folded copies, but the parts are cut from the original text so
    // that they keep their case. This relies on FoldText leaving the length unchanged, as the
    // offsets are shared.
    const ScriptString folded = textMode ? FoldText(text) : text;
    const ScriptString foldedDelimiter = textMode ? FoldText(delimiter) : delimiter;
    size_t pos = 0;
    // Stops one part short of the limit because the rest is added after the loop: Split("a,b,c",
    // ",", 2) gives "a" and "b,c". An empty delimiter would match at pos without moving on, so it
    // skips the loop and the whole text becomes one part.
    while (!delimiter.empty() && (limit < 0 || static_cast<int32_t>(parts.size()) + 1 < limit)) {
        const size_t found = folded.find(foldedDelimiter, pos);
        if (found == ScriptString::npos) break;
        parts.push_back(Value::String(text.substr(pos, found - pos)));
        pos = found + delimiter.size();
    }
    // The rest is added even when it is empty: "a," split at "," gives "a" and "".
    parts.push_back(Value::String(text.substr(pos)));
    return ArrayOf(std::move(parts));
}

}  // namespace vthost::builtins
