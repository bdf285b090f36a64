// Support for tests that call a Painter through its IPainter function table, as a script host would.
#pragma once
#include "painter/Painter.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/ole/SafeArray.h"
#include "platform/vcl/Variants.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// A Painter held through its interface, released at the end of the test.
class PainterRef {
public:
    PainterRef() : FPainter(new TPainter()) {}
    ~PainterRef() { FPainter->Release(); }
    PainterRef(const PainterRef&) = delete;
    PainterRef& operator=(const PainterRef&) = delete;
    IPainter* operator->() const { return FPainter; }
    IPainter* Get() const { return FPainter; }

private:
    IPainter* FPainter;
};

struct ErrorRecord {
    GUID Interface{};
    std::string Source;
    std::string Description;
};

// Takes the thread's pending error record, if any.
inline std::optional<ErrorRecord> TakeErrorRecord() {
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return std::nullopt;
    ErrorRecord record;
    BSTR text = nullptr;
    info->GetGUID(&record.Interface);
    info->GetSource(&text);
    record.Source = AnsiFromBstr(text);
    SysFreeString(text);
    text = nullptr;
    info->GetDescription(&text);
    record.Description = AnsiFromBstr(text);
    SysFreeString(text);
    info->Release();
    return record;
}

// Owned argument values.
inline OleVariant Text(const std::string& text) {
    OleVariant v;
    v.Get() = VariantFromAnsi(text);
    return v;
}
inline OleVariant Int(int32_t value) {
    OleVariant v;
    v.Get() = VariantFromInt32(value);
    return v;
}
inline OleVariant Real(double value) {
    OleVariant v;
    v.Get().vt = VT_R8;
    v.Get().dblVal = value;
    return v;
}
inline OleVariant Null() {
    OleVariant v;
    v.Get().vt = VT_NULL;
    return v;
}
inline OleVariant Omitted() {
    OleVariant v;
    v.Get() = MakeOmittedMarker();
    return v;
}

// A two-dimensional VT_VARIANT array of integers: rows[i][j] is element [lowRow + i, lowColumn + j].
inline OleVariant Matrix(const std::vector<std::vector<int32_t>>& rows, LONG lowRow = 0,
                         LONG lowColumn = 0) {
    SAFEARRAYBOUND bounds[2] = {{ULONG(rows.size()), lowRow},
                                {ULONG(rows.empty() ? 0 : rows[0].size()), lowColumn}};
    SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < rows[i].size(); ++j) {
            LONG index[2] = {lowRow + LONG(i), lowColumn + LONG(j)};
            VARIANT element = VariantFromInt32(rows[i][j]);
            SafeArrayPutElement(array, index, &element);
        }
    }
    OleVariant v;
    v.Get().vt = VT_ARRAY | VT_VARIANT;
    v.Get().parray = array;
    return v;
}

// The text a VARIANT result holds ("" when it holds none).
inline std::string TextOf(const VARIANT& v) {
    return v.vt == VT_BSTR ? AnsiFromBstr(v.bstrVal) : std::string();
}

// Reads a VARIANT-text getter, asserting success.
template <class Getter>
std::string ReadText(Getter getter) {
    OleVariant result;
    EXPECT_EQ(getter(&result), S_OK);
    return TextOf(result.Get());
}

inline std::string Pixel(IPainter* p, int32_t x, int32_t y) {
    OleVariant result;
    EXPECT_EQ(p->Get_PixelColor(x, y, &result), S_OK);
    return TextOf(result.Get());
}

// An integer property read back; -1 when the getter did not write it.
template <class Getter>
int32_t ReadInteger(Getter getter) {
    int32_t value = -1;
    EXPECT_EQ(getter(&value), S_OK);
    return value;
}

inline int32_t WidthOf(IPainter* p) {
    return ReadInteger([&](int32_t* r) { return p->Get_Width(r); });
}
inline int32_t HeightOf(IPainter* p) {
    return ReadInteger([&](int32_t* r) { return p->Get_Height(r); });
}

// Integer elements of a one- or two-dimensional result array, in memory order.
inline std::vector<int32_t> IntegersOf(const VARIANT& v) {
    std::vector<int32_t> values;
    if (!(v.vt & VT_ARRAY) || v.parray == nullptr) return values;
    SAFEARRAY* array = v.parray;
    VARIANT* data = nullptr;
    SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    ULONG count = 1;
    for (UINT d = 0; d < array->cDims; ++d) count *= array->rgsabound[d].cElements;
    for (ULONG i = 0; i < count; ++i) values.push_back(VarToInt32(data[i]));
    SafeArrayUnaccessData(array);
    return values;
}

inline int32_t ElementOf(const VARIANT& v, std::vector<LONG> index) {
    VARIANT element;
    VariantInit(&element);
    EXPECT_EQ(SafeArrayGetElement(v.parray, index.data(), &element), S_OK);
    const int32_t value = VarToInt32(element);
    VariantClear(&element);
    return value;
}
