// Reading elements of the arrays scripts pass (any element type, by value or by reference).
#pragma once
#include "platform/ole/SafeArray.h"
#include <cstdint>

// Whether a VARIANT holds an array, looking through references.
bool HoldsArray(const VARIANT& value);

// The array a VARIANT holds, looking through references; EVariantError when it holds none (a null
// reference included).
SAFEARRAY* ArrayOfVariant(const VARIANT& value);

// Element [first, second] of an array of two or more dimensions (further indices 0) converted with the
// platform's variant-to-integer conversion. An index outside the array fails with
// EVariantBadIndexError "Variant or safe array index out of bounds".
int32_t IntegerElement(SAFEARRAY* array, LONG first, LONG second);

// EVariantBadIndexError "Variant or safe array index out of bounds".
[[noreturn]] void FailIndexOutOfBounds();
