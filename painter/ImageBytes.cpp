/*
 * Packs a finished image into a byte array that a VARIANT carries to the script.
 */
#include "painter/ImageBytes.h"
#include "platform/ole/SafeArray.h"
#include "platform/vcl/SysUtils.h"
#include <cstring>

void FailWithoutPixels() { throw EVariantError("Invalid variant type conversion"); }

VARIANT ImageBytes(uint64_t size, const std::function<void(uint8_t*)>& fill) {
    if (size == 0) FailWithoutPixels();
    // The element count is a 32-bit ULONG, so 4294967296 would wrap to 0 in the cast below.
    if (size > UINT32_MAX) throw EOutOfMemory("Out of memory");
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, ULONG(size));
    if (array == nullptr) throw EOutOfMemory("Out of memory");
    try {
        fill(static_cast<uint8_t*>(array->pvData));
    } catch (...) {
        // No VARIANT holds the array yet, so it must be destroyed here or it would leak.
        SafeArrayDestroy(array);
        throw;
    }
    VARIANT result;
    VariantInit(&result);
    result.vt = VT_ARRAY | VT_UI1;
    result.parray = array;
    return result;
}

VARIANT ImageBytes(const std::vector<uint8_t>& bytes) {
    return ImageBytes(bytes.size(), [&](uint8_t* out) { std::memcpy(out, bytes.data(), bytes.size()); });
}
