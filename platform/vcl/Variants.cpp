// The class library's variant routines over the platform's single variant conversion.
#include "platform/vcl/Variants.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/VariantConvert.h"
#include "platform/vcl/SysUtils.h"
#include <cstring>

namespace {

// The type that a failing conversion names: what lies behind the references.
VARTYPE SourceType(const VARIANT& value) {
    // Only the reference bit is cleared; an array bit stays, so the message can name an array
    // type.
    return VARTYPE(VariantTarget(value).vt & ~VT_BYREF);
}

// Turns a failed conversion status into the class library's exception.
void CheckConversion(HRESULT status, const VARIANT& value, const char* targetName) {
    // Overflow has its own exception class; every other failing status becomes a cast error,
    // whatever its cause.
    if (SUCCEEDED(status)) return;
    const std::string sourceName = VarTypeName(SourceType(value));
    if (status == DISP_E_OVERFLOW) {
        throw EVariantOverflowError(Format("Overflow while converting variant of type (%s) into type (%s)",
                                           sourceName.c_str(), targetName));
    }
    throw EVariantTypeCastError(
        Format("Could not convert variant of type (%s) into type (%s)", sourceName.c_str(), targetName));
}

// Owns a safe array while it is being filled, so an exception on the way destroys it.
struct TOwnedArray {
    SAFEARRAY* Array;
    ~TOwnedArray() { SafeArrayDestroy(Array); }
    VARIANT Release(VARTYPE elementType) {
        VARIANT result;
        VariantInit(&result);
        result.vt = VARTYPE(VT_ARRAY | elementType);
        result.parray = Array;
        // Ownership has moved to the variant. The destructor then passes null, which
        // SafeArrayDestroy accepts.
        Array = nullptr;
        return result;
    }
};

// Stops a failed creation before a TOwnedArray is built around it, so the code that fills the
// array can use it without a null test.
SAFEARRAY* CheckedArray(SAFEARRAY* array) {
    if (array == nullptr) throw EOutOfMemory("Out of memory");
    return array;
}

}  // namespace

// The array bit is handled first and the element type named by a second call: VT_ARRAY with VT_I4
// gives "Array Integer". The reference bit is masked out and never appears in the name.
std::string VarTypeName(VARTYPE vt) {
    if (vt & VT_ARRAY) return "Array " + VarTypeName(VARTYPE(vt & VT_TYPEMASK));
    switch (vt & VT_TYPEMASK) {
    case VT_EMPTY: return "Empty";
    case VT_NULL: return "Null";
    case VT_I2: return "Smallint";
    case VT_I4: return "Integer";
    case VT_R4: return "Single";
    case VT_R8: return "Double";
    case VT_CY: return "Currency";
    case VT_DATE: return "Date";
    case VT_BSTR: return "OleStr";
    case VT_DISPATCH: return "Dispatch";
    case VT_ERROR: return "Error";
    case VT_BOOL: return "Boolean";
    case VT_VARIANT: return "Variant";
    case VT_UNKNOWN: return "Unknown";
    case VT_DECIMAL: return "Decimal";
    case VT_I1: return "ShortInt";
    case VT_UI1: return "Byte";
    case VT_UI2: return "Word";
    case VT_UI4: return "LongWord";
    case VT_I8: return "Int64";
    case VT_UI8: return "UInt64";
    case VT_INT: return "Integer";
    case VT_UINT: return "LongWord";
    // A type without a name is shown as four hexadecimal digits, so number 30 gives "$001E".
    default: return Format("$%.4X", unsigned(vt & VT_TYPEMASK));
    }
}

// The conversion runs first and its status is checked before the text is returned, so a failure
// throws and no partial text gets out.
std::string VarToStr(const VARIANT& value) {
    std::string text;
    CheckConversion(VariantToAnsiText(value, text), value, "String");
    return text;
}

int32_t VarToInt32(const VARIANT& value) {
    int32_t result = 0;
    CheckConversion(VariantToInt32(value, result), value, "Integer");
    return result;
}

VARIANT VariantFromInt32(int32_t value) {
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_I4;
    result.lVal = value;
    return result;
}

VARIANT VariantFromBool(bool value) {
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so the bool cannot simply be stored as a number.
    result.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

VARIANT VariantFromAnsi(std::string_view text) {
    VARIANT result;
    VariantInit(&result);
    result.bstrVal = BstrFromAnsi(text);
    if (result.bstrVal == nullptr) throw EOutOfMemory("Out of memory");
    // The type is set only once the string exists.
    result.vt = VT_BSTR;
    return result;
}

// Values are taken in storage order, with the first bound's index running fastest. Their number
// must equal the product of the bounds: bounds of 2 and 3 need exactly 6 values.
VARIANT VariantFromInt32Array(const std::vector<int32_t>& values, const std::vector<SAFEARRAYBOUND>& bounds) {
    TOwnedArray owned{CheckedArray(SafeArrayCreate(VT_VARIANT, UINT(bounds.size()), bounds.data()))};
    uint64_t count = 1;
    for (const SAFEARRAYBOUND& bound : bounds) count *= bound.cElements;
    // Must come before the loop, which writes straight into the array's memory without checking an
    // index.
    if (count != values.size()) throw EVariantBadIndexError("Variant or safe array index out of bounds");
    auto* elements = static_cast<VARIANT*>(owned.Array->pvData);
    for (size_t i = 0; i < values.size(); ++i) elements[i] = VariantFromInt32(values[i]);
    return owned.Release(VT_VARIANT);
}

// One dimension counted from zero; the bound is taken from the list itself, so the counts agree.
VARIANT VariantFromInt32Vector(std::initializer_list<int32_t> values) {
    return VariantFromInt32Array(std::vector<int32_t>(values), {{ULONG(values.size()), 0}});
}

// The first row sets the width, and a row of another length throws. Without rows, both dimensions
// are zero.
VARIANT VariantFromInt32Matrix(std::initializer_list<std::initializer_list<int32_t>> rows) {
    const size_t rowCount = rows.size();
    const size_t columnCount = rowCount == 0 ? 0 : rows.begin()->size();
    // Storage order puts dimension 1 (the row index) fastest.
    std::vector<int32_t> values(rowCount * columnCount);
    size_t row = 0;
    for (const auto& items : rows) {
        if (items.size() != columnCount) throw EVariantBadIndexError("Variant or safe array index out of bounds");
        size_t column = 0;
        // Rows {1,2,3} and {4,5,6} are stored as 1,4,2,5,3,6: the 3 has column 2 and row 0, so it
        // goes to 2 * 2 + 0 = 4.
        for (const int32_t item : items) values[column++ * rowCount + row] = item;
        ++row;
    }
    return VariantFromInt32Array(values, {{ULONG(rowCount), 0}, {ULONG(columnCount), 0}});
}

VARIANT VariantFromBytes(const void* data, size_t size) {
    // Checked before the size is narrowed to ULONG, where a larger one would be cut off and the
    // copy would overrun the array.
    if (size > UINT32_MAX) throw EOutOfMemory("Out of memory");
    TOwnedArray owned{CheckedArray(SafeArrayCreateVector(VT_UI1, 0, ULONG(size)))};
    // With size zero nothing is copied, so data may be null.
    if (size > 0) std::memcpy(owned.Array->pvData, data, size);
    return owned.Release(VT_UI1);
}
