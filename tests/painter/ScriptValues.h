// Values of every shape a script host may hand to the component: arrays of any dimension count, bounds
// and element type, references to them, and single values of the less common types.
#pragma once
#include "PainterFixture.h"
#include <functional>
#include <string>
#include <vector>

// An array of VARIANT elements with the given bounds (bounds[0] is dimension 1); each element is made by
// element(indices), where indices are the element's actual indices, dimension 1 first.
inline OleVariant VariantArray(const std::vector<SAFEARRAYBOUND>& bounds,
                               const std::function<OleVariant(const std::vector<LONG>&)>& element) {
    SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, UINT(bounds.size()), bounds.data());
    EXPECT_NE(array, nullptr);
    OleVariant result;
    if (array == nullptr) return result;
    uint64_t count = 1;
    for (const SAFEARRAYBOUND& bound : bounds) count *= bound.cElements;
    std::vector<LONG> indices(bounds.size());
    for (uint64_t n = 0; n < count; ++n) {
        uint64_t rest = n;
        for (size_t d = 0; d < bounds.size(); ++d) {
            indices[d] = LONG(int64_t(bounds[d].lLbound) + int64_t(rest % bounds[d].cElements));
            rest /= bounds[d].cElements;
        }
        OleVariant value = element(indices);
        EXPECT_EQ(SafeArrayPutElement(array, indices.data(), &value.Get()), S_OK);
    }
    result.Get().vt = VT_ARRAY | VT_VARIANT;
    result.Get().parray = array;
    return result;
}

// A VT_I4 (typed) two-dimensional array: rows[i][j] is element [i, j].
inline OleVariant Int32Matrix(const std::vector<std::vector<int32_t>>& rows) {
    SAFEARRAYBOUND bounds[2] = {{ULONG(rows.size()), 0}, {ULONG(rows.empty() ? 0 : rows[0].size()), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
    EXPECT_NE(array, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            LONG index[2] = {LONG(i), LONG(j)};
            int32_t value = rows[i][j];
            EXPECT_EQ(SafeArrayPutElement(array, index, &value), S_OK);
        }
    }
    OleVariant result;
    result.Get().vt = VT_ARRAY | VT_I4;
    result.Get().parray = array;
    return result;
}

// A VT_R8 (typed) two-dimensional array.
inline OleVariant DoubleMatrix(const std::vector<std::vector<double>>& rows) {
    SAFEARRAYBOUND bounds[2] = {{ULONG(rows.size()), 0}, {ULONG(rows.empty() ? 0 : rows[0].size()), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_R8, 2, bounds);
    EXPECT_NE(array, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            LONG index[2] = {LONG(i), LONG(j)};
            double value = rows[i][j];
            EXPECT_EQ(SafeArrayPutElement(array, index, &value), S_OK);
        }
    }
    OleVariant result;
    result.Get().vt = VT_ARRAY | VT_R8;
    result.Get().parray = array;
    return result;
}

// A VT_BSTR (typed) two-dimensional array.
inline OleVariant TextMatrix(const std::vector<std::vector<std::string>>& rows) {
    SAFEARRAYBOUND bounds[2] = {{ULONG(rows.size()), 0}, {ULONG(rows.empty() ? 0 : rows[0].size()), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 2, bounds);
    EXPECT_NE(array, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            LONG index[2] = {LONG(i), LONG(j)};
            BSTR text = BstrFromAnsi(rows[i][j]);
            EXPECT_EQ(SafeArrayPutElement(array, index, text), S_OK);
            SysFreeString(text);
        }
    }
    OleVariant result;
    result.Get().vt = VT_ARRAY | VT_BSTR;
    result.Get().parray = array;
    return result;
}

// A one-dimensional VARIANT array of integers, lower bound 0.
inline OleVariant Vector(const std::vector<int32_t>& values) {
    return VariantArray({{ULONG(values.size()), 0}},
                        [&](const std::vector<LONG>& i) { return Int(values[size_t(i[0])]); });
}

// A borrowed by-reference view of an array (VT_BYREF | VT_ARRAY | type); the target must outlive it.
struct ArrayReference {
    explicit ArrayReference(OleVariant& target) : Array(target.Get().parray) {
        VariantInit(&View);
        View.vt = VARTYPE(target.Get().vt | VT_BYREF);
        View.pparray = &Array;
    }
    SAFEARRAY* Array;
    VARIANT View;
};

// A borrowed VT_BYREF | VT_VARIANT view of a value; the target must outlive it.
inline VARIANT VariantReference(OleVariant& target) {
    VARIANT view;
    VariantInit(&view);
    view.vt = VT_BYREF | VT_VARIANT;
    view.pvarVal = &target.Get();
    return view;
}

inline OleVariant Empty() {
    return OleVariant();
}
inline OleVariant Small(int16_t value) {
    OleVariant v;
    v.Get().vt = VT_I2;
    v.Get().iVal = value;
    return v;
}
inline OleVariant Boolean(bool value) {
    OleVariant v;
    v.Get() = VariantFromBool(value);
    return v;
}
