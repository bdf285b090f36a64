// The one conversion of script values to integers and to text. Everything that converts a VARIANT
// (the class library's variant routines, the automation layer's argument conversion) goes through here.
//
// To integer: integers as they are; reals, dates and currency rounded half to even; Boolean True -1;
// VT_EMPTY 0; text with optional blanks around, an optional sign, then decimal digits with an optional
// fraction and exponent, or "&H" and hexadecimal digits; the value must lie in the 32-bit range.
// To text (ANSI): integers in decimal; reals in the shortest form that reads back, '.' as separator and
// no ".0"; currency with the decimals it needs; Booleans "True"/"False"; VT_EMPTY ""; dates in the fixed
// form "yyyy-mm-dd hh:nn:ss" (day 0 is 1899-12-30, times rounded to the second, from year 100 to 9999).
// VT_NULL, VT_ERROR, objects and arrays convert to neither. VT_BYREF is looked through.
#pragma once
#include "platform/ole/Variant.h"
#include <string>

// S_OK, DISP_E_TYPEMISMATCH (no such conversion, or text that is not a number) or DISP_E_OVERFLOW.
HRESULT VariantToInt32(const VARIANT& v, int32_t& value);
HRESULT VariantToAnsiText(const VARIANT& v, std::string& text);

// The automation layer's conversion into a new value of type vt (VT_I4 or VT_BSTR; others
// DISP_E_BADVARTYPE). dest may be src. On failure dest is left as it was.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, WORD flags, VARTYPE vt);

// Rounds half to even, the rule of every conversion of a fraction to an integer.
double RoundHalfEven(double value);
