/*
 * Holds the parts of the script's values that need more than a header line: strings behind shared
 * pointers, subtypes read from the variant, and arrays. An array keeps its elements in one flat
 * vector, either of bytes or of Values, with a lower bound and a count for each dimension. Offset
 * checks a script's indices and turns them into a position, which Get and Set then use without
 * checking again. The folding functions give names and text one case for comparison.
 */
#include "host/Value.h"
#include "host/ScriptError.h"
#include "host/ScriptObject.h"
#include "platform/ole/Bstr.h"
#include <atomic>

namespace vthost {

namespace {
// Atomic, so objects made on different threads also get different serials.
std::atomic<uint64_t> NextObjectSerial{1};
}

ScriptObject::ScriptObject() : FSerial(NextObjectSerial++) {}

Value ScriptObject::DefaultValue() { RaiseRuntime(ErrorNumber::NoSuchMember); }

// The limit counts UTF-16 units, not characters. The text is stored as const, so Values can share
// it without one changing another's.
Value Value::String(ScriptString text) {
    if (text.size() > MaxStringLength) RaiseRuntime(ErrorNumber::OutOfMemory);
    return Value(std::make_shared<const ScriptString>(std::move(text)));
}

Value Value::Utf8(std::string_view text) { return String(ScriptFromUtf8(text)); }

const ScriptString& Value::AsString() const { return *std::get<StringRef>(FData); }

Subtype Value::Type() const {
    // The cases follow the order of the alternatives in FData; inserting or moving one there means
    // renumbering here.
    switch (FData.index()) {
    case 0: return Subtype::Empty;
    case 1: return Subtype::Null;
    case 2: return Subtype::Integer;
    case 3: return Subtype::Long;
    case 4: return Subtype::Single;
    case 5: return Subtype::Double;
    case 6: return Subtype::String;
    case 7: return Subtype::Object;
    case 8: return Subtype::Error;
    case 9: return Subtype::Boolean;
    case 10: return Subtype::Byte;
    default: return Subtype::Array;
    }
}

// Boolean counts as numeric; Empty does not, nor does a String, even one that holds digits.
bool Value::IsNumeric() const {
    switch (Type()) {
    case Subtype::Integer: case Subtype::Long: case Subtype::Single: case Subtype::Double:
    case Subtype::Boolean: case Subtype::Byte:
        return true;
    default:
        return false;
    }
}

// Only an array with data is duplicated, so that changing the copy's elements leaves the
// original's alone. Other values, and an array without data, are returned as they are.
Value Value::DeepCopy() const {
    if (!IsArray() || !AsArray()) return *this;
    return Value::Array(std::make_shared<ArrayData>(*AsArray()));
}

int64_t ArrayData::ElementCount() const {
    // No dimensions means no elements, though the empty product would be 1. Counts of 3 and 4 give
    // 12.
    int64_t total = counts.empty() ? 0 : 1;
    for (int64_t count : counts) total *= count;
    return total;
}

// The first index varies fastest. With counts 3 and 4 and lower bounds 0, indices (2, 1) give 2 *
// 1 + 1 * 3 = 5.
size_t ArrayData::Offset(const std::vector<int32_t>& indices) const {
    if (indices.size() != counts.size()) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
    int64_t offset = 0;
    int64_t stride = 1;
    for (size_t d = 0; d < counts.size(); ++d) {
        // Widened to 64 bits before subtracting, so extreme indices cannot overflow and slip past
        // the range check.
        const int64_t index = static_cast<int64_t>(indices[d]) - lowerBounds[d];
        if (index < 0 || index >= counts[d]) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
        offset += index * stride;
        stride *= counts[d];
    }
    return static_cast<size_t>(offset);
}

Value ArrayData::Get(size_t offset) const {
    return isBytes ? Value::Byte(bytes[offset]) : items[offset];
}

void ArrayData::Set(size_t offset, Value value) {
    if (!isBytes) {
        items[offset] = std::move(value);
        return;
    }
    // A byte array holds bytes only; anything else would need the array to change its element type.
    if (value.Type() != Subtype::Byte) RaiseRuntime(ErrorNumber::TypeMismatch);
    bytes[offset] = value.AsByte();
}

// Takes upper bounds, not sizes: 2 and 3 make 3 * 4 = 12 elements. An upper bound of -1 is allowed
// and gives a dimension of no elements.
ArrayRef MakeArray(const std::vector<int64_t>& upperBounds) {
    auto array = std::make_shared<ArrayData>();
    int64_t total = 1;
    for (int64_t upper : upperBounds) {
        if (upper < -1) RaiseRuntime(ErrorNumber::SubscriptOutOfRange);
        const int64_t count = upper + 1;
        // Checked one dimension at a time so that the product never overflows.
        if (count > MaxArrayElements) RaiseRuntime(ErrorNumber::OutOfMemory);
        total *= count;
        if (total > MaxArrayElements) RaiseRuntime(ErrorNumber::OutOfMemory);
        array->lowerBounds.push_back(0);
        array->counts.push_back(count);
    }
    array->items.resize(static_cast<size_t>(total));
    return array;
}

std::string Utf8FromScript(const ScriptString& text) { return Utf8FromUtf16(text); }

ScriptString ScriptFromUtf8(std::string_view text) { return Utf16FromUtf8(text); }

// Folds ASCII letters only. Bytes of multibyte UTF-8 characters lie outside A to Z, so they pass
// unchanged and the length stays the same.
std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

ScriptString FoldText(ScriptString text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

}  // namespace vthost
