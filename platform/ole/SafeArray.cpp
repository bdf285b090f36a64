// SAFEARRAY: creation with checked sizes, element access by index, copy and destruction.
// Elements are stored with dimension 1 varying fastest; the descriptor keeps the bounds last dimension
// first, so dimension d is rgsabound[cDims - d].
#include "platform/ole/SafeArray.h"
#include "platform/ole/Bstr.h"
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Arrays come from scripts and from image sizes: 2^31 bytes or more is refused before allocation.
constexpr uint64_t MaxArrayBytes = uint64_t(1) << 31;
// Low enough that NewDescriptor's cast of the count to WORD loses nothing.
constexpr UINT MaxDimensions = 64;

WORD FeaturesOf(VARTYPE vt) {
    switch (vt) {
    case VT_BSTR: return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_VARIANT: return FADF_HAVEVARTYPE | FADF_VARIANT;
    case VT_UNKNOWN: return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH: return FADF_HAVEVARTYPE | FADF_DISPATCH;
    default: return FADF_HAVEVARTYPE;
    }
}

// SAFEARRAY already declares one bound, so the size is counted from the offset of rgsabound;
// adding to sizeof(SAFEARRAY) would count that bound twice.
size_t DescriptorBytes(UINT dims) {
    return offsetof(SAFEARRAY, rgsabound) + sizeof(SAFEARRAYBOUND) * dims;
}

const SAFEARRAYBOUND& BoundOf(const SAFEARRAY* psa, UINT dim) { return psa->rgsabound[psa->cDims - dim]; }

// The element count of all dimensions, or false when the bytes would exceed the limit.
bool ElementCount(const SAFEARRAY* psa, uint64_t& count) {
    count = 1;
    // One empty dimension empties the whole array, however large the others are. Settling this
    // first also keeps count above 0 in the second loop, which divides by it.
    for (UINT d = 0; d < psa->cDims; ++d) {
        const uint64_t elements = psa->rgsabound[d].cElements;
        if (elements == 0) {
            count = 0;
            return true;
        }
    }
    // Checked before each multiplication, so the product can never wrap.
    const uint64_t maxElements = (MaxArrayBytes - 1) / psa->cbElements;
    for (UINT d = 0; d < psa->cDims; ++d) {
        const uint64_t elements = psa->rgsabound[d].cElements;
        // With 4-byte elements maxElements is 536870911. For 65536 by 8192 the second step
        // compares 8192 with 536870911 / 65536 = 8191 and refuses; 65536 by 8191 passes.
        if (elements > maxElements / count) return false;
        count *= elements;
    }
    return true;
}

// The upper bound (lower bound + count - 1) must itself be a LONG, or the bound could not be reported.
bool BoundFits(const SAFEARRAYBOUND& bound) {
    // Worked out in 64 bits so that the sum cannot overflow. An empty dimension gives the lower
    // bound - 1, so a count of 0 at the smallest LONG is refused.
    const int64_t upper = int64_t(bound.lLbound) + int64_t(bound.cElements) - 1;
    return upper <= std::numeric_limits<LONG>::max() && upper >= std::numeric_limits<LONG>::min();
}

// Frees what the element owns and leaves it zeroed, the same state as fresh storage from
// AllocateData.
void ClearElement(VARTYPE vt, void* element) {
    switch (vt) {
    case VT_BSTR: SysFreeString(*static_cast<BSTR*>(element)); break;
    case VT_VARIANT: VariantClear(static_cast<VARIANT*>(element)); break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
        if (auto* object = *static_cast<IUnknown**>(element)) object->Release();
        break;
    default: break;
    }
    std::memset(element, 0, VarTypeSize(vt));
}

// Copies one element into raw storage that owns nothing yet.
HRESULT CopyElement(VARTYPE vt, void* target, const void* source) {
    switch (vt) {
    case VT_BSTR: {
        const BSTR text = *static_cast<const BSTR*>(source);
        BSTR copy = nullptr;
        if (text != nullptr) {
            // Copied by length, so zero characters inside the text survive. A null text stays
            // null.
            copy = SysAllocStringLen(text, SysStringLen(text));
            if (copy == nullptr) return E_OUTOFMEMORY;
        }
        *static_cast<BSTR*>(target) = copy;
        return S_OK;
    }
    case VT_VARIANT:
        // The target may hold leftover bytes, and VariantCopy needs a valid variant as its
        // destination.
        VariantInit(static_cast<VARIANT*>(target));
        return VariantCopy(static_cast<VARIANT*>(target), static_cast<const VARIANT*>(source));
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        IUnknown* object = *static_cast<IUnknown* const*>(source);
        // The object itself is shared; the copy holds a reference of its own.
        if (object != nullptr) object->AddRef();
        *static_cast<IUnknown**>(target) = object;
        return S_OK;
    }
    default:
        std::memcpy(target, source, VarTypeSize(vt));
        return S_OK;
    }
}

// Whether elements of the type own something that clearing must free.
bool ElementsOwnResources(VARTYPE vt) {
    return vt == VT_BSTR || vt == VT_VARIANT || vt == VT_UNKNOWN || vt == VT_DISPATCH;
}

// Clears the elements from first up to, but not including, end. The range is passed in because
// SafeArrayRedim calls this when the descriptor already has its new bounds.
void ClearElements(SAFEARRAY* psa, uint64_t first, uint64_t end) {
    // Plain values own nothing: a large byte array is freed without visiting its elements.
    if (!ElementsOwnResources(psa->vt)) return;
    auto* data = static_cast<char*>(psa->pvData);
    for (uint64_t i = first; i < end; ++i) ClearElement(psa->vt, data + i * psa->cbElements);
}

// The zeroed block starts unlocked and without data. The caller must fill in the bounds before
// AllocateData, which derives the element count from them.
SAFEARRAY* NewDescriptor(VARTYPE vt, UINT cDims) {
    auto* psa = static_cast<SAFEARRAY*>(std::calloc(1, DescriptorBytes(cDims)));
    if (psa == nullptr) return nullptr;
    psa->cDims = WORD(cDims);
    psa->fFeatures = FeaturesOf(vt);
    psa->cbElements = VarTypeSize(vt);
    psa->vt = vt;
    return psa;
}

// Allocates zeroed storage for the descriptor's elements; false when too large or out of memory.
bool AllocateData(SAFEARRAY* psa) {
    uint64_t count = 0;
    if (!ElementCount(psa, count)) return false;
    // One byte at least, so that an empty array still has storage to point at.
    psa->pvData = std::calloc(count == 0 ? 1 : size_t(count), psa->cbElements);
    return psa->pvData != nullptr;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* bounds) {
    // A size of 0 means the type cannot be an element; refusing it also keeps ElementCount from
    // dividing by zero.
    if (bounds == nullptr || cDims == 0 || cDims > MaxDimensions || VarTypeSize(vt) == 0) return nullptr;
    for (UINT d = 0; d < cDims; ++d) {
        if (!BoundFits(bounds[d])) return nullptr;
    }
    SAFEARRAY* psa = NewDescriptor(vt, cDims);
    if (psa == nullptr) return nullptr;
    // Reverses the order: of three dimensions, bounds[0] goes to rgsabound[2], where BoundOf looks
    // for dimension 1.
    for (UINT d = 0; d < cDims; ++d) psa->rgsabound[cDims - 1 - d] = bounds[d];
    if (!AllocateData(psa)) {
        std::free(psa);
        return nullptr;
    }
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG count) {
    const SAFEARRAYBOUND bound{count, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (psa == nullptr) return S_OK;
    // Someone may still hold the data pointer, so a locked array is left whole and still belongs
    // to the caller.
    if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    uint64_t count = 0;
    ElementCount(psa, count);
    ClearElements(psa, 0, count);
    std::free(psa->pvData);
    std::free(psa);
    return S_OK;
}

// A null array copies to null with S_OK. The copy starts unlocked even when the source is locked.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out) {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (psa == nullptr) return S_OK;
    SAFEARRAY* copy = NewDescriptor(psa->vt, psa->cDims);
    if (copy == nullptr) return E_OUTOFMEMORY;
    std::memcpy(copy->rgsabound, psa->rgsabound, sizeof(SAFEARRAYBOUND) * psa->cDims);
    if (!AllocateData(copy)) {
        std::free(copy);
        return E_OUTOFMEMORY;
    }
    uint64_t count = 0;
    ElementCount(psa, count);
    const auto* source = static_cast<const char*>(psa->pvData);
    auto* target = static_cast<char*>(copy->pvData);
    for (uint64_t i = 0; i < count; ++i) {
        const HRESULT status = CopyElement(psa->vt, target + i * psa->cbElements, source + i * psa->cbElements);
        if (FAILED(status)) {
            // Elements not reached yet are still zero, so destroying the partial copy releases
            // only what was copied into it.
            SafeArrayDestroy(copy);
            return status;
        }
    }
    *out = copy;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa == nullptr ? 0 : psa->cDims; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa == nullptr ? 0 : psa->cbElements; }

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt) {
    if (psa == nullptr || vt == nullptr) return E_INVALIDARG;
    *vt = psa->vt;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* ubound) {
    if (psa == nullptr || ubound == nullptr) return E_INVALIDARG;
    if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
    // Lower bound 5 with 3 elements reports 7; an empty dimension reports the lower bound - 1.
    const SAFEARRAYBOUND& bound = BoundOf(psa, nDim);
    *ubound = LONG(int64_t(bound.lLbound) + int64_t(bound.cElements) - 1);
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* lbound) {
    if (psa == nullptr || lbound == nullptr) return E_INVALIDARG;
    if (nDim == 0 || nDim > psa->cDims) return DISP_E_BADINDEX;
    *lbound = BoundOf(psa, nDim).lLbound;
    return S_OK;
}

// The pointer leads into the array's own storage and takes no lock, so a later SafeArrayRedim or
// SafeArrayDestroy makes it invalid.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, const LONG* indices, void** ptr) {
    if (psa == nullptr || indices == nullptr || ptr == nullptr) return E_INVALIDARG;
    uint64_t offset = 0;
    uint64_t stride = 1;
    for (UINT dim = 1; dim <= psa->cDims; ++dim) {
        const SAFEARRAYBOUND& bound = BoundOf(psa, dim);
        const int64_t position = int64_t(indices[dim - 1]) - bound.lLbound;
        // Also refuses every index into an empty dimension.
        if (position < 0 || position >= int64_t(bound.cElements)) return DISP_E_BADINDEX;
        // In a 3 by 4 array with lower bounds 0, indices 1 and 2 give 1 * 1 + 2 * 3 = 7.
        offset += uint64_t(position) * stride;
        stride *= bound.cElements;
    }
    *ptr = static_cast<char*>(psa->pvData) + offset * psa->cbElements;
    return S_OK;
}

// Treats out as raw storage: what it held before is not released, and the caller must free the
// text, variant or reference it receives.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* indices, void* out) {
    if (out == nullptr) return E_INVALIDARG;
    void* element = nullptr;
    const HRESULT status = SafeArrayPtrOfIndex(psa, indices, &element);
    if (FAILED(status)) return status;
    return CopyElement(psa->vt, out, element);
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* indices, const void* value) {
    void* element = nullptr;
    HRESULT status = SafeArrayPtrOfIndex(psa, indices, &element);
    if (FAILED(status)) return status;
    // Null is a valid text or object, but for other types it leaves no value to read.
    if (value == nullptr && psa->vt != VT_BSTR && psa->vt != VT_UNKNOWN && psa->vt != VT_DISPATCH)
        return E_INVALIDARG;
    // Texts and objects are passed as themselves, every other type through a pointer to the value.
    BSTR text = nullptr;
    IUnknown* object = nullptr;
    const void* source = value;
    if (psa->vt == VT_BSTR) {
        text = static_cast<BSTR>(const_cast<void*>(value));
        // CopyElement reads through the address of a BSTR or object pointer, and the caller passed
        // the pointer itself, so the local variable supplies that address.
        source = &text;
    } else if (psa->vt == VT_UNKNOWN || psa->vt == VT_DISPATCH) {
        object = static_cast<IUnknown*>(const_cast<void*>(value));
        source = &object;
    }
    alignas(VARIANT) unsigned char copy[sizeof(VARIANT)];
    // Copied before the old element is cleared, so a failure leaves the array unchanged and a
    // value taken from this same element is still intact when read.
    status = CopyElement(psa->vt, copy, source);
    if (FAILED(status)) return status;
    ClearElement(psa->vt, element);
    // Ownership moves with the bytes; the buffer has no destructor, so nothing is released twice.
    std::memcpy(element, copy, psa->cbElements);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
    if (psa == nullptr) return E_INVALIDARG;
    // Locks are counted, so each one needs its own SafeArrayUnlock before the array can be resized
    // or destroyed.
    ++psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
    if (psa == nullptr) return E_INVALIDARG;
    // Going below 0 would wrap the unsigned count and leave the array locked.
    if (psa->cLocks == 0) return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** data) {
    if (psa == nullptr || data == nullptr) return E_INVALIDARG;
    // Held until SafeArrayUnaccessData; meanwhile SafeArrayRedim and SafeArrayDestroy refuse, so
    // the pointer stays valid.
    SafeArrayLock(psa);
    *data = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

HRESULT SafeArrayRedim(SAFEARRAY* psa, const SAFEARRAYBOUND* newBound) {
    if (psa == nullptr || newBound == nullptr) return E_INVALIDARG;
    if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    if (!BoundFits(*newBound)) return E_INVALIDARG;
    uint64_t oldCount = 0;
    ElementCount(psa, oldCount);
    const SAFEARRAYBOUND oldBound = psa->rgsabound[0];
    // The lower bound changes with the count while elements keep their positions: moving it from 0
    // to 1 makes the element at index 0 answer to index 1.
    psa->rgsabound[0] = *newBound;
    uint64_t newCount = 0;
    // Saved because AllocateData overwrites pvData, with null when memory runs out. On failure the
    // pointer and the bound are both put back.
    void* const oldData = psa->pvData;
    if (!AllocateData(psa)) {
        psa->rgsabound[0] = oldBound;
        psa->pvData = oldData;
        return E_OUTOFMEMORY;
    }
    void* const newData = psa->pvData;
    ElementCount(psa, newCount);
    // The last dimension varies slowest, so the elements that stay are a prefix of the old storage.
    const uint64_t kept = newCount < oldCount ? newCount : oldCount;
    // The kept elements move with what they own, so their old slots must not be cleared. Going
    // from 3 by 4 to 3 by 2 moves elements 0 to 5 and clears 6 to 11.
    std::memcpy(newData, oldData, size_t(kept * psa->cbElements));
    // ClearElements works on pvData, so it points at the old storage until the dropped elements
    // are released.
    psa->pvData = oldData;
    ClearElements(psa, kept, oldCount);
    std::free(oldData);
    psa->pvData = newData;
    return S_OK;
}
