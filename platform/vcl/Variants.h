// The class library's variant routines: conversions that fail with the class library's exceptions, the
// type names they use in messages, and makers of the variants the component returns.
#pragma once
#include "platform/ole/SafeArray.h"
#include "platform/ole/Variant.h"
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Fail with EVariantTypeCastError "Could not convert variant of type (%s) into type (%s)" or
// EVariantOverflowError "Overflow while converting variant of type (%s) into type (%s)".
std::string VarToStr(const VARIANT& value);
int32_t VarToInt32(const VARIANT& value);

// The class library's name of a variant type: "Empty", "Integer", "OleStr", ...; an array is "Array "
// followed by its element type's name; VT_BYREF is not part of the name.
std::string VarTypeName(VARTYPE vt);

VARIANT VariantFromInt32(int32_t value);
VARIANT VariantFromBool(bool value);
VARIANT VariantFromAnsi(std::string_view text);

// A VT_ARRAY | VT_VARIANT whose elements are VT_I4: values in storage order (dimension 1 varying
// fastest), one bound per dimension (bounds[0] is dimension 1).
VARIANT VariantFromInt32Array(const std::vector<int32_t>& values, const std::vector<SAFEARRAYBOUND>& bounds);
// One dimension, lower bound 0.
VARIANT VariantFromInt32Vector(std::initializer_list<int32_t> values);
// Two dimensions, lower bounds 0: element [i, j] is rows[i][j]; every row has the same length.
VARIANT VariantFromInt32Matrix(std::initializer_list<std::initializer_list<int32_t>> rows);
// A VT_ARRAY | VT_UI1 with lower bound 0 holding a copy of the bytes.
VARIANT VariantFromBytes(const void* data, size_t size);
