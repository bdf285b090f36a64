#include "painter/ScriptArrays.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Variants.h"
#include <vector>

void FailIndexOutOfBounds() {
    throw EVariantBadIndexError("Variant or safe array index out of bounds");
}

bool HoldsArray(const VARIANT& value) {
    return (VariantTarget(value).vt & VT_ARRAY) != 0;
}

SAFEARRAY* ArrayOfVariant(const VARIANT& value) {
    // The view resolves every reference and refuses a null one, so a script's value is never
    // dereferenced blindly.
    VARIANT view;
    if (!VariantView(value, view) || !(view.vt & VT_ARRAY) || view.parray == nullptr)
        throw EVariantError("Invalid variant type conversion");
    return view.parray;
}

int32_t IntegerElement(SAFEARRAY* array, LONG first, LONG second) {
    const UINT dimensions = SafeArrayGetDim(array);
    if (dimensions < 2) FailIndexOutOfBounds();
    std::vector<LONG> indices(dimensions, 0);
    indices[0] = first;
    indices[1] = second;
    void* element = nullptr;
    VARTYPE type = VT_EMPTY;
    if (FAILED(SafeArrayPtrOfIndex(array, indices.data(), &element)) ||
        FAILED(SafeArrayGetVartype(array, &type)))
        FailIndexOutOfBounds();
    if (type == VT_VARIANT) return VarToInt32(*static_cast<const VARIANT*>(element));
    // A typed array: the element is seen through a by-reference variant of its type.
    VARIANT view;
    VariantInit(&view);
    view.vt = VARTYPE(type | VT_BYREF);
    view.byref = element;
    return VarToInt32(view);
}
