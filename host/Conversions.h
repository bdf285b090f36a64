// VBScript's conversions between subtypes: the rules CInt, CLng, CDbl, CStr and CBool follow, and that
// arithmetic, comparison and every built-in use for their operands.
#pragma once
#include "host/Value.h"
#include <optional>

namespace vthost {

// An object stands for its default value; other values stand for themselves.
Value Primitive(const Value& value);

double ToDouble(const Value& value);    // Null: 94, String that is no number: 13
int32_t ToLong(const Value& value);     // rounds half to even; Overflow (6) outside Long
int16_t ToInteger(const Value& value);  // rounds half to even; Overflow (6) outside Integer
uint8_t ToByte(const Value& value);
bool ToBoolean(const Value& value);
ScriptString ToString(const Value& value);   // Null: 94
std::string ToUtf8(const Value& value);
// Empty, Boolean and strings become the number they stand for; numbers stay as they are.
Value ToNumber(const Value& value);

// A number in a string as VBScript reads it: blanks around, an optional sign, decimal digits with an
// optional fraction and exponent, or &H / &O followed by digits.
std::optional<double> ParseNumber(const ScriptString& text);
double RoundHalfEven(double value);
// The text VBScript gives for a Double (15 significant digits, exponent form below 1E-4 and from 1E15)
// and for a Single (7 digits).
std::string FormatDouble(double value);
std::string FormatSingle(float value);

// The subtype that holds an exact integer: Integer when it fits, else Long, else Double.
Value IntegerValue(int64_t value);
// Raises Overflow (6) when a Double result left the range of numbers.
Value CheckedDouble(double value);

}  // namespace vthost
