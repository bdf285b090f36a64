#include "host/Conversions.h"
#include "host/ScriptError.h"
#include "host/ScriptObject.h"
#include <cmath>
#include <cstdio>
#include <limits>

namespace vthost {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The 99 is above both radixes in use, so the caller's single test `digit >= radix` refuses
// foreign characters as well as an 8 in an octal number.
int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return 99;
}

// &H and &O numbers: up to 4 hex digits wrap into an Integer and up to 8 into a Long, as literals do.
std::optional<double> ParseRadixNumber(const ScriptString& text, size_t pos, size_t end, int radix) {
    if (pos >= end) return std::nullopt;
    uint64_t value = 0;
    for (size_t i = pos; i < end; ++i) {
        const int digit = DigitValue(text[i]);
        if (digit >= radix) return std::nullopt;
        value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
        // Tested after each digit, which keeps value below 2^32 before the next multiplication, so
        // the 64-bit arithmetic cannot overflow however long the text is.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    // For hex the count of digits decides as well as the size: &HFFFF becomes -1, while &H0FFFF
    // has five digits and stays 65535. Octal goes by size alone, so &O177777 is -1.
    if (value <= 0xFFFF && (radix != 16 || end - pos <= 4))
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(value)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

std::string Trimmed(std::string text) {
    // Some C libraries print "-0"; VBScript never shows a negative zero.
    if (text == "-0") return "0";
    return text;
}

}  // namespace

// Takes one step only: a default value that is itself an object is a type mismatch and is not
// followed further. Callers can therefore count on a result that is no object.
Value Primitive(const Value& value) {
    if (!value.IsObject()) return value;
    if (!value.AsObject()) RaiseRuntime(ErrorNumber::ObjectRequired);
    Value inner = value.AsObject()->DefaultValue();
    if (inner.IsObject()) RaiseRuntime(ErrorNumber::TypeMismatch);
    return inner;
}

std::optional<double> ParseNumber(const ScriptString& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    if (begin == end) return std::nullopt;
    if (text[begin] == u'&' && end - begin >= 2) {
        const char16_t kind = text[begin + 1];
        if (kind == u'h' || kind == u'H') return ParseRadixNumber(text, begin + 2, end, 16);
        if (kind == u'o' || kind == u'O') return ParseRadixNumber(text, begin + 2, end, 8);
        return std::nullopt;
    }
    // Only characters checked here are copied, so strtod never meets forms that it would accept
    // but a script number does not have, such as "inf" or "0x10".
    std::string ascii;
    size_t i = begin;
    if (text[i] == u'+' || text[i] == u'-') ascii += static_cast<char>(text[i++]);
    // Counts the digits on both sides of the point: "5." and ".5" are numbers, "." alone is not.
    size_t digits = 0;
    while (i < end && text[i] >= u'0' && text[i] <= u'9') { ascii += static_cast<char>(text[i++]); ++digits; }
    if (i < end && text[i] == u'.') {
        ascii += '.';
        ++i;
        while (i < end && text[i] >= u'0' && text[i] <= u'9') { ascii += static_cast<char>(text[i++]); ++digits; }
    }
    if (digits == 0) return std::nullopt;
    // D marks an exponent as E does, but strtod knows only the E: "1D3" is handed over as "1e3"
    // and gives 1000.
    if (i < end && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        ascii += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++]);
        size_t expDigits = 0;
        while (i < end && text[i] >= u'0' && text[i] <= u'9') { ascii += static_cast<char>(text[i++]); ++expDigits; }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != end) return std::nullopt;
    const double value = std::strtod(ascii.c_str(), nullptr);
    // An exponent too large, as in "1e999", makes strtod return infinity; the text then counts as
    // no number.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Ties go to the even neighbour: 2.5 has the even floor 2 and stays there, 3.5 goes from 3 to 4,
// and -2.5 goes from -3 to -2.
double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::string FormatDouble(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return Trimmed(buffer);
}

// At 15 digits a Single of 0.1 would show as 0.100000001490116 once widened to double; seven
// digits give 0.1 again.
std::string FormatSingle(float value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return Trimmed(buffer);
}

Value IntegerValue(int64_t value) {
    if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max())
        return Value::Integer(static_cast<int16_t>(value));
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return Value::Long(static_cast<int32_t>(value));
    return Value::Double(static_cast<double>(value));
}

Value CheckedDouble(double value) {
    if (!std::isfinite(value)) RaiseRuntime(ErrorNumber::Overflow);
    return Value::Double(value);
}

Value ToNumber(const Value& original) {
    const Value value = Primitive(original);
    switch (value.Type()) {
    case Subtype::Empty: return Value::Integer(0);
    case Subtype::Null: return value;
    case Subtype::Boolean: return Value::Integer(value.AsBoolean() ? -1 : 0);
    case Subtype::String: {
        const auto number = ParseNumber(value.AsString());
        if (!number) RaiseRuntime(ErrorNumber::TypeMismatch);
        return Value::Double(*number);
    }
    case Subtype::Integer: case Subtype::Long: case Subtype::Single: case Subtype::Double: case Subtype::Byte:
        return value;
    default:
        RaiseRuntime(ErrorNumber::TypeMismatch);
    }
}

double ToDouble(const Value& original) {
    const Value value = ToNumber(original);
    switch (value.Type()) {
    case Subtype::Null: RaiseRuntime(ErrorNumber::InvalidUseOfNull);
    case Subtype::Integer: return value.AsInteger();
    case Subtype::Long: return value.AsLong();
    case Subtype::Single: return value.AsSingle();
    case Subtype::Byte: return value.AsByte();
    // Only Double is left here: ToNumber has already turned Empty, Boolean and strings into
    // numbers and refused the rest.
    default: return value.AsDouble();
    }
}

int32_t ToLong(const Value& value) {
    const double rounded = RoundHalfEven(ToDouble(value));
    // The test is on the rounded value, so 2147483647.4 fits and 2147483647.5 overflows. Written
    // as a negation it also stops NaN, and it has to precede the cast, which is undefined for a
    // value out of range.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) RaiseRuntime(ErrorNumber::Overflow);
    return static_cast<int32_t>(rounded);
}

int16_t ToInteger(const Value& value) {
    const double rounded = RoundHalfEven(ToDouble(value));
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) RaiseRuntime(ErrorNumber::Overflow);
    return static_cast<int16_t>(rounded);
}

uint8_t ToByte(const Value& value) {
    const double rounded = RoundHalfEven(ToDouble(value));
    if (!(rounded >= 0.0 && rounded <= 255.0)) RaiseRuntime(ErrorNumber::Overflow);
    return static_cast<uint8_t>(rounded);
}

bool ToBoolean(const Value& original) {
    const Value value = Primitive(original);
    if (value.Type() == Subtype::Boolean) return value.AsBoolean();
    if (value.IsString()) {
        const std::string folded = FoldName(Utf8FromScript(value.AsString()));
        if (folded == "true") return true;
        if (folded == "false") return false;
    }
    return ToDouble(value) != 0;
}

ScriptString ToString(const Value& value) {
    if (value.IsString()) return value.AsString();
    return ScriptFromUtf8(ToUtf8(value));
}

std::string ToUtf8(const Value& original) {
    const Value value = Primitive(original);
    switch (value.Type()) {
    case Subtype::Empty: return {};
    // A caller that wants to let Null pass has to test for it before the call.
    case Subtype::Null: RaiseRuntime(ErrorNumber::InvalidUseOfNull);
    case Subtype::Integer: return std::to_string(value.AsInteger());
    case Subtype::Long: return std::to_string(value.AsLong());
    case Subtype::Byte: return std::to_string(value.AsByte());
    case Subtype::Single: return FormatSingle(value.AsSingle());
    case Subtype::Double: return FormatDouble(value.AsDouble());
    case Subtype::Boolean: return value.AsBoolean() ? "True" : "False";
    case Subtype::String: return Utf8FromScript(value.AsString());
    default: RaiseRuntime(ErrorNumber::TypeMismatch);
    }
}

}  // namespace vthost
