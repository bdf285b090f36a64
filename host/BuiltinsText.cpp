// String built-ins. Positions and lengths count UTF-16 code units, as the language's strings do.
#include "host/BuiltinFunctions.h"
#include "host/Conversions.h"
#include "host/ScriptError.h"

namespace vthost::builtins {
namespace {

// Most string functions answer Null for a Null argument.
bool NullIn(const Value& value) { return value.IsNull(); }

// Returns int64_t so that callers can compare the count with a text size without mixing signed and
// unsigned 32-bit values.
int64_t NonNegative(const Value& value) {
    const int32_t n = ToLong(value);
    if (n < 0) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    return n;
}

// Text comparison (mode 1) ignores case; binary (0, the default) compares code units.
bool TextCompare(const Args& args, size_t index) {
    if (!Given(args, index)) return false;
    const int32_t mode = ToLong(args[index]);
    // Another mode raises instead of falling back to binary comparison.
    if (mode != 0 && mode != 1) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    return mode == 1;
}

// Here `from` counts from 0, while script positions count from 1, so callers subtract one. In text
// mode both sides are folded, and callers apply the index to the original text, which relies on
// folding keeping the length.
size_t Find(const ScriptString& haystack, const ScriptString& needle, size_t from, bool text) {
    if (!text) return haystack.find(needle, from);
    return FoldText(haystack).find(FoldText(needle), from);
}

// The limit is tested before the string is allocated. A negative count would turn into a huge one
// in the cast and raise as well.
Value Repeated(int64_t count, char16_t unit) {
    if (static_cast<uint64_t>(count) > MaxStringLength) RaiseRuntime(ErrorNumber::OutOfMemory);
    return Value::String(ScriptString(static_cast<size_t>(count), unit));
}

ScriptString TrimmedText(const ScriptString& text, bool front, bool back) {
    // The two ends move toward each other and the begin < end tests keep them from crossing, so a
    // text of spaces alone gives an empty string. Only the space character is removed; tabs and
    // line breaks stay.
    size_t begin = 0, end = text.size();
    if (front) while (begin < end && text[begin] == u' ') ++begin;
    if (back) while (end > begin && text[end - 1] == u' ') --end;
    return text.substr(begin, end - begin);
}

Value Trimmed(Args& args, bool front, bool back) {
    if (NullIn(args[0])) return Value::Null();
    return Value::String(TrimmedText(ToString(args[0]), front, back));
}

Value CaseMapped(Args& args, bool upper) {
    if (NullIn(args[0])) return Value::Null();
    ScriptString text = ToString(args[0]);
    // Only the letters a to z and A to Z are mapped; others, such as "é", stay as they are.
    for (char16_t& c : text) {
        if (upper && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        if (!upper && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return Value::String(std::move(text));
}

}  // namespace

Value Len(BuiltinState&, Args& args) {
    if (NullIn(args[0])) return Value::Null();
    // Other subtypes are measured by their text, so Len(123) is 3.
    return Value::Long(static_cast<int32_t>(ToString(args[0]).size()));
}

Value Left(BuiltinState&, Args& args) {
    if (NullIn(args[0])) return Value::Null();
    const ScriptString text = ToString(args[0]);
    return Value::String(text.substr(0, static_cast<size_t>(std::min<int64_t>(NonNegative(args[1]), text.size()))));
}

Value Right(BuiltinState&, Args& args) {
    if (NullIn(args[0])) return Value::Null();
    const ScriptString text = ToString(args[0]);
    // The cap keeps the subtraction below from wrapping under zero: Right("abc", 10) takes 3 and
    // starts at 0.
    const auto count = static_cast<size_t>(std::min<int64_t>(NonNegative(args[1]), text.size()));
    return Value::String(text.substr(text.size() - count));
}

Value Mid(BuiltinState&, Args& args) {
    if (NullIn(args[0])) return Value::Null();
    const ScriptString text = ToString(args[0]);
    const int32_t start = ToLong(args[1]);
    if (start < 1) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    // Starting past the end is no error. Returning here also keeps substr from throwing, which it
    // does for an offset beyond the size.
    if (static_cast<size_t>(start) > text.size()) return Value::String(u"");
    const size_t from = static_cast<size_t>(start) - 1;
    // Mid("abcdef", 3, 2) starts at index 2 and gives "cd". Without a length the whole size is
    // asked for, and substr stops at the end.
    const size_t count = Given(args, 2) ? static_cast<size_t>(NonNegative(args[2])) : text.size();
    return Value::String(text.substr(from, count));
}

// InStr([start,] string1, string2[, compare])
Value InStr(BuiltinState&, Args& args) {
    // A start position shifts the two texts by one place: InStr("abc", "b") searches args[0],
    // InStr(2, "abc", "b") searches args[1]. A compare mode can thus be given only together with a
    // start.
    const bool hasStart = args.size() >= 3;
    const size_t first = hasStart ? 1 : 0;
    int32_t start = 1;
    if (hasStart) {
        if (NullIn(args[0])) RaiseRuntime(ErrorNumber::InvalidUseOfNull);
        start = ToLong(args[0]);
        if (start < 1) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    }
    // A Null text answers Null, whereas a Null start raised an error above.
    if (NullIn(args[first]) || NullIn(args[first + 1])) return Value::Null();
    const ScriptString haystack = ToString(args[first]);
    const ScriptString needle = ToString(args[first + 1]);
    const bool text = hasStart && TextCompare(args, 3);
    // An empty haystack ends here with 0, even for an empty needle. In a longer text an empty
    // needle is found at start itself.
    if (static_cast<size_t>(start) > haystack.size()) return Value::Long(0);
    const size_t found = Find(haystack, needle, static_cast<size_t>(start) - 1, text);
    // The answer is counted from the beginning of the whole text, not from start, and 0 means not
    // found.
    return Value::Long(found == ScriptString::npos ? 0 : static_cast<int32_t>(found + 1));
}

// Replace(expression, find, replacement[, start[, count[, compare]]]): as in VBScript, the result begins
// at `start`.
Value Replace(BuiltinState&, Args& args) {
    if (NullIn(args[0])) return Value::Null();
    const ScriptString text = ToString(args[0]);
    const ScriptString find = ToString(args[1]);
    const ScriptString replacement = ToString(args[2]);
    const int32_t start = Given(args, 3) ? ToLong(args[3]) : 1;
    const int32_t count = Given(args, 4) ? ToLong(args[4]) : -1;
    // A count of -1 replaces every match; 0 replaces none but still cuts the text at start.
    if (start < 1 || count < -1) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    const bool textMode = TextCompare(args, 5);
    if (static_cast<size_t>(start) > text.size()) return Value::String(u"");
    ScriptString result;
    size_t pos = static_cast<size_t>(start) - 1;
    int32_t done = 0;
    // An empty find would match at pos again and again without moving on, so it skips the loop and
    // the text from start on is returned unchanged.
    while (!find.empty() && (count < 0 || done < count)) {
        const size_t found = Find(text, find, pos, textMode);
        if (found == ScriptString::npos) break;
        // Copies the stretch before the match, then the replacement. Replace("banana", "an", "x",
        // 2) begins at index 1, replaces at 1 and 3, then appends the last "a", giving "xxa".
        result.append(text, pos, found - pos);
        result += replacement;
        if (result.size() > MaxStringLength) RaiseRuntime(ErrorNumber::OutOfMemory);
        // Moves past the match in the source text, so inserted text is never searched again and
        // replacing "a" with "aa" ends.
        pos = found + find.size();
        ++done;
    }
    result.append(text, pos, ScriptString::npos);
    return Value::String(std::move(result));
}

Value UCase(BuiltinState&, Args& args) { return CaseMapped(args, true); }
Value LCase(BuiltinState&, Args& args) { return CaseMapped(args, false); }
Value Trim(BuiltinState&, Args& args) { return Trimmed(args, true, true); }
Value LTrim(BuiltinState&, Args& args) { return Trimmed(args, true, false); }
Value RTrim(BuiltinState&, Args& args) { return Trimmed(args, false, true); }

// Characters are named by their UTF-16 code.
Value Chr(BuiltinState&, Args& args) {
    const int32_t code = ToLong(args[0]);
    // One code unit is produced, so a character above U+FFFF takes two calls, one for each
    // surrogate.
    if (code < 0 || code > 0xFFFF) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    return Value::String(ScriptString(1, static_cast<char16_t>(code)));
}

Value Asc(BuiltinState&, Args& args) {
    if (NullIn(args[0])) RaiseRuntime(ErrorNumber::InvalidUseOfNull);
    const ScriptString text = ToString(args[0]);
    if (text.empty()) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    // A code unit can reach 65535, more than a 16-bit Integer holds, so the result is built by
    // IntegerValue and not by Value::Integer.
    return IntegerValue(text[0]);
}

// String(count, character): the character as a code or as the first character of a string.
Value String(BuiltinState&, Args& args) {
    // The count is checked first, so String(-1, Null) raises instead of answering Null.
    const int64_t count = NonNegative(args[0]);
    if (NullIn(args[1])) return Value::Null();
    const Value fill = Primitive(args[1]);
    if (fill.IsString()) {
        if (fill.AsString().empty()) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
        // Only the first code unit is used: String(3, "ab") gives "aaa".
        return Repeated(count, fill.AsString()[0]);
    }
    const int32_t code = ToLong(fill);
    if (code < 0) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
    // Codes wrap at 256, so 321 gives 65, the letter "A". Negative codes were refused above
    // because their remainder would be negative.
    return Repeated(count, static_cast<char16_t>(code % 256));
}

Value Space(BuiltinState&, Args& args) { return Repeated(NonNegative(args[0]), u' '); }

// Has no Null check of its own, unlike Len or Trim; Null goes to ToString like other arguments.
Value CStr(BuiltinState&, Args& args) { return Value::String(ToString(args[0])); }

}  // namespace vthost::builtins
