// Device-dependent bitmaps: in the screen's format, or of a given depth from rows in their own
// layout.
#include "platform/gdi/BitmapFactory.h"
#include "platform/kernel/LastError.h"

#include <cstring>

namespace {
// The rows CreateBitmap takes are padded to 16 bits, not to the 32 of stored rows.
size_t WordAlignedRowBytes(int64_t width, int bitsPerPixel) {
    return size_t((uint64_t(width) * uint64_t(bitsPerPixel) + 15) / 16) * 2;
}
}  // namespace

// Compatible with the screen whatever the DC holds: the class library relies on a colour bitmap.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) { return NewScreenBitmap(width, height).release(); }

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::unique_ptr<GdiBitmap> bitmap = NewBitmap(width, height, int(bitsPerPixel));
    if (!bitmap)
        return nullptr;
    if (bits) {
        const size_t rowBytes = WordAlignedRowBytes(width, bitmap->BitsPerPixel);
        const size_t usedBytes = (size_t(width) * bitmap->BitsPerPixel + 7) / 8;
        const auto* in = static_cast<const uint8_t*>(bits);
        for (int32_t y = 0; y < bitmap->Height; ++y)
            std::memcpy(bitmap->Row(y), in + size_t(y) * rowBytes, usedBytes);
    }
    return bitmap.release();
}
