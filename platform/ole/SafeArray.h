// SAFEARRAY: arrays of any number of dimensions with any bounds.
#pragma once
#include "platform/ole/Variant.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

constexpr WORD FADF_HAVEVARTYPE = 0x0080;
constexpr WORD FADF_BSTR = 0x0100;
constexpr WORD FADF_UNKNOWN = 0x0200;
constexpr WORD FADF_DISPATCH = 0x0400;
constexpr WORD FADF_VARIANT = 0x0800;

struct SAFEARRAY {
    WORD cDims;
    WORD fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    VARTYPE vt;            // element type
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];   // cDims entries, stored last dimension first as the system does
};

// vt: VT_UI1, VT_I2, VT_I4, VT_R4, VT_R8, VT_BSTR, VT_VARIANT, VT_BOOL, VT_DISPATCH, VT_UNKNOWN, ...
// Returns null when the type is not an element type or the total size is too large.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* bounds); // bounds[0]: dim 1
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count);
HRESULT SafeArrayDestroy(SAFEARRAY* psa);
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out);
UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* ubound);   // nDim 1-based
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* lbound);
// indices[0] is the index in dimension 1. Get copies out (BSTR/VARIANT deep, objects referenced) into
// *out; Put copies in, freeing the element it replaces: value points at the value, except for VT_BSTR,
// VT_UNKNOWN and VT_DISPATCH arrays, where value is the BSTR or the object itself (null allowed).
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* indices, void* out);
HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* indices, const void* value);
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, const LONG* indices, void** ptr);
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa);
// Changes the element count of the last dimension (rgsabound[0]), keeping the elements that stay.
HRESULT SafeArrayRedim(SAFEARRAY* psa, const SAFEARRAYBOUND* newBound);
