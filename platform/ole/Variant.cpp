// VARIANT life cycle: initialise, clear, deep copy, and looking through references.
#include "platform/ole/Variant.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/SafeArray.h"
#include "platform/vcl/SysUtils.h"
#include <cstring>
#include <memory>

namespace {

// A reference chain longer than this is treated as broken: chains come from scripts and may loop.
constexpr int MaxReferenceDepth = 32;

bool IsReference(const VARIANT& v) { return (v.vt & VT_BYREF) != 0; }

}  // namespace

// The type must come without VT_ARRAY or VT_BYREF; with either flag set it matches no case and
// gives 0.
UINT VarTypeSize(VARTYPE baseType) {
    switch (baseType) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_UNKNOWN: case VT_DISPATCH: return sizeof(IUnknown*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
    }
}

void VariantInit(VARIANT* v) {
    if (v == nullptr) return;
    // Clearing the whole union, not just the tag, leaves every pointer member null for code that
    // sets vt afterwards.
    std::memset(static_cast<void*>(v), 0, sizeof *v);
    v->vt = VT_EMPTY;
}

// The array flag is tested first because an array of strings carries VT_BSTR in its low bits too,
// yet must be destroyed as an array. If that fails, v keeps its value.
HRESULT VariantClear(VARIANT* v) {
    if (v == nullptr) return E_INVALIDARG;
    // A reference borrows its target, so nothing behind it is freed; only the variant itself is
    // reset.
    if (!IsReference(*v)) {
        if (v->vt & VT_ARRAY) {
            const HRESULT status = SafeArrayDestroy(v->parray);
            if (FAILED(status)) return status;
        } else if (v->vt == VT_BSTR) {
            SysFreeString(v->bstrVal);
        } else if ((v->vt == VT_UNKNOWN || v->vt == VT_DISPATCH) && v->punkVal != nullptr) {
            v->punkVal->Release();
        }
    }
    // After the reset a second clear finds VT_EMPTY and frees nothing.
    VariantInit(v);
    return S_OK;
}

// Builds the complete copy first and touches dest last, so a failed allocation leaves dest
// unchanged.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
    if (dest == nullptr || src == nullptr) return E_INVALIDARG;
    if (dest == src) return S_OK;
    // The bitwise copy is all that plain values and references need; a copied reference points to
    // the same target. The branches below replace or add a reference to what the source owns.
    VARIANT copy = *src;
    if (!IsReference(*src)) {
        if (src->vt & VT_ARRAY) {
            copy.parray = nullptr;
            if (src->parray != nullptr) {
                const HRESULT status = SafeArrayCopy(src->parray, &copy.parray);
                if (FAILED(status)) return status;
            }
        } else if (src->vt == VT_BSTR && src->bstrVal != nullptr) {
            // Copying by length keeps null characters inside the string.
            copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
            if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
        } else if ((src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) && src->punkVal != nullptr) {
            src->punkVal->AddRef();
        }
    }
    // Only now may dest be released: src may live in something that dest owns, such as an element
    // of its array.
    const HRESULT status = VariantClear(dest);
    if (FAILED(status)) {
        // dest could not be cleared, so the finished copy has no owner and is released here.
        VariantClear(&copy);
        return status;
    }
    *dest = copy;
    return S_OK;
}

// Follows variant references first, then loads the value behind a remaining typed reference.
// Pointers in the view still belong to the original.
bool VariantView(const VARIANT& v, VARIANT& view) {
    const VARIANT& target = VariantTarget(v);
    if (!IsReference(target)) {
        view = target;
        return true;
    }
    const auto baseType = VARTYPE(target.vt & ~VT_BYREF);
    // VT_VARIANT at this point means that the chain ended in a null pointer or exceeded the depth
    // limit.
    if (target.byref == nullptr || baseType == VT_VARIANT) return false;
    VariantInit(&view);
    view.vt = baseType;
    if (baseType & VT_ARRAY) {
        view.parray = *target.pparray;
        return true;
    }
    const UINT size = VarTypeSize(baseType);
    if (size == 0 || size > sizeof view.llVal) return false;
    // All union members start at the same address, so copying the bytes to llVal fills the right
    // one: for VT_I2 two bytes arrive, and iVal reads them.
    std::memcpy(&view.llVal, target.byref, size);
    return true;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
    if (dest == nullptr || src == nullptr) return E_INVALIDARG;
    VARIANT view;
    if (!VariantView(*src, view)) return E_INVALIDARG;
    // The view only borrows, and VariantCopy duplicates what it points to, so the view itself must
    // not be cleared.
    return VariantCopy(dest, &view);
}

// The result refers into the chain and is valid only as long as that variant lives. A variant that
// refers to itself comes back after 32 steps, still a reference, which VariantView then refuses.
const VARIANT& VariantTarget(const VARIANT& v) {
    const VARIANT* current = &v;
    for (int depth = 0; depth < MaxReferenceDepth; ++depth) {
        if (current->vt != (VT_BYREF | VT_VARIANT) || current->pvarVal == nullptr) break;
        current = current->pvarVal;
    }
    return *current;
}

VARIANT MakeOmittedMarker() {
    VARIANT marker;
    VariantInit(&marker);
    marker.vt = VT_ERROR;
    marker.scode = DISP_E_PARAMNOTFOUND;
    return marker;
}

bool IsOmittedMarker(const VARIANT& v) {
    VARIANT view;
    return VariantView(v, view) && view.vt == VT_ERROR && view.scode == DISP_E_PARAMNOTFOUND;
}

// FValue must be initialised first, because VariantCopy clears its destination and would otherwise
// free whatever the raw memory seems to hold.
OleVariant::OleVariant(const OleVariant& other) {
    VariantInit(&FValue);
    if (FAILED(VariantCopy(&FValue, &other.FValue))) throw EOutOfMemory("Out of memory");
}

OleVariant& OleVariant::operator=(const OleVariant& other) {
    // std::addressof is needed because operator& of this class yields the inner VARIANT.
    if (this != std::addressof(other) && FAILED(VariantCopy(&FValue, &other.FValue))) throw EOutOfMemory("Out of memory");
    return *this;
}

// Detach leaves the other object empty, so only one destructor frees the value.
OleVariant::OleVariant(OleVariant&& other) noexcept : FValue(other.Detach()) {}

OleVariant& OleVariant::operator=(OleVariant&& other) noexcept {
    if (this != std::addressof(other)) {
        VariantClear(&FValue);
        FValue = other.Detach();
    }
    return *this;
}

// Ownership passes to the caller, who must clear the result or hand it on.
VARIANT OleVariant::Detach() {
    VARIANT value = FValue;
    VariantInit(&FValue);
    return value;
}
