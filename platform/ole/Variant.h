// VARIANT: the tagged value that scripts pass, and its life-cycle operations.
#pragma once
#include "platform/ole/Com.h"

using VARTYPE = uint16_t;
using DATE = double;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_CY = 6, VT_DATE = 7,
    VT_BSTR = 8, VT_DISPATCH = 9, VT_ERROR = 10, VT_BOOL = 11, VT_VARIANT = 12, VT_UNKNOWN = 13,
    VT_DECIMAL = 14, VT_I1 = 16, VT_UI1 = 17, VT_UI2 = 18, VT_UI4 = 19, VT_I8 = 20, VT_UI8 = 21,
    VT_INT = 22, VT_UINT = 23,
    VT_ARRAY = 0x2000, VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

struct CY { int64_t int64; };   // fixed point, four decimals: value * 10000
struct SAFEARRAY;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1, wReserved2, wReserved3;
    union {
        int64_t llVal;
        uint64_t ullVal;
        int32_t lVal;
        uint32_t ulVal;
        int16_t iVal;
        uint16_t uiVal;
        int8_t cVal;
        uint8_t bVal;
        int32_t intVal;
        uint32_t uintVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        // VT_BYREF: a pointer to the value of the base type (for VT_VARIANT, to a VARIANT)
        void* byref;
        int64_t* pllVal;
        int32_t* plVal;
        int16_t* piVal;
        uint8_t* pbVal;
        float* pfltVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
    };
};
using VARIANTARG = VARIANT;

void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);                         // frees what v owns, leaves VT_EMPTY
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);   // deep copy (dest cleared first)
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);// copy looking through VT_BYREF

// Bytes that one value of a base type takes where it is stored by itself (an array element, the target
// of a reference): VT_VARIANT included; 0 for a type that cannot be stored so.
UINT VarTypeSize(VARTYPE baseType);

// A borrowed view of the value behind v: every VT_BYREF, through chains of variants too, resolved. The
// view owns nothing (never clear it). False when a reference is null or a chain is too long.
bool VariantView(const VARIANT& v, VARIANT& view);

// The value behind any chain of VT_BYREF | VT_VARIANT references (the variant itself when not by
// reference to a variant). Other by-reference types stay by reference: VariantView resolves those too.
const VARIANT& VariantTarget(const VARIANT& v);

// The omitted-argument marker: VT_ERROR with DISP_E_PARAMNOTFOUND.
VARIANT MakeOmittedMarker();
bool IsOmittedMarker(const VARIANT& v);   // looks through VT_BYREF

// Owns one VARIANT.
class OleVariant {
public:
    OleVariant() { VariantInit(&FValue); }
    OleVariant(const OleVariant& other);
    OleVariant& operator=(const OleVariant& other);
    OleVariant(OleVariant&& other) noexcept;
    OleVariant& operator=(OleVariant&& other) noexcept;
    ~OleVariant() { VariantClear(&FValue); }
    VARIANT* operator&() { return &FValue; }
    const VARIANT& Get() const { return FValue; }
    VARIANT& Get() { return FValue; }
    VARIANT Detach();

private:
    VARIANT FValue;
};
