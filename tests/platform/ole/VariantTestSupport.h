// Makers of script values for the conversion tests.
#pragma once
#include "platform/ole/Bstr.h"
#include "platform/ole/Variant.h"
#include <string>

// Makes VARIANT values of one type each for tests. A maker tags an initialised VARIANT, writes the
// union member belonging to that tag, and passes it through Owned to come out as an OleVariant.
// Tag and member must agree, because the tag tells a reader which member to use.
inline VARIANT MakeVariant(VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}

inline OleVariant Owned(VARIANT v) {
    OleVariant owned;
    *&owned = v;
    return owned;
}

inline OleVariant Text(const std::string& ansi) {
    VARIANT v = MakeVariant(VT_BSTR);
    v.bstrVal = BstrFromAnsi(ansi);
    return Owned(v);
}

template <class Field, class Value>
OleVariant Scalar(VARTYPE vt, Field VARIANT::*field, Value value) {
    VARIANT v = MakeVariant(vt);
    v.*field = Field(value);
    return Owned(v);
}

inline OleVariant I4(int32_t value) { return Scalar(VT_I4, &VARIANT::lVal, value); }
inline OleVariant R8(double value) { return Scalar(VT_R8, &VARIANT::dblVal, value); }
inline OleVariant R4(float value) { return Scalar(VT_R4, &VARIANT::fltVal, value); }
inline OleVariant Bool(bool value) {
    // VARIANT_TRUE is -1, so a C++ true, which converts to 1, is mapped explicitly.
    return Scalar(VT_BOOL, &VARIANT::boolVal, value ? VARIANT_TRUE : VARIANT_FALSE);
}
inline OleVariant Currency(int64_t scaled) {
    VARIANT v = MakeVariant(VT_CY);
    // A currency counts ten-thousandths: 12345 means 1.2345.
    v.cyVal.int64 = scaled;
    return Owned(v);
}
inline OleVariant Date(double days) { return Scalar(VT_DATE, &VARIANT::date, days); }
