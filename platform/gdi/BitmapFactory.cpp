/*
 * Makes bitmaps in one place: NewBitmap checks the size, fills in a new object and hands it to the
 * caller, and NewScreenBitmap calls it with the screen's depth.
 */
#include "platform/gdi/BitmapFactory.h"

#include "platform/gdi/ColorTables.h"
#include "platform/kernel/LastError.h"

#include <new>

std::unique_ptr<GdiBitmap> NewBitmap(int64_t width, int64_t height, int bitsPerPixel) {
    if (!BitmapSizeAllowed(width, height, bitsPerPixel)) {
        const bool invalid = width < 0 || height < 0 || !IsBitmapDepth(bitsPerPixel);
        SetLastError(invalid ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    try {
        auto bitmap = std::make_unique<GdiBitmap>();
        bitmap->Width = int32_t(width);
        bitmap->Height = int32_t(height);
        bitmap->BitsPerPixel = bitsPerPixel;
        bitmap->ColorTable = StandardColorTable(bitsPerPixel);
        // Stride() takes no arguments, so the width and depth must be set before the byte count is
        // worked out here.
        bitmap->Pixels.assign(bitmap->Stride() * size_t(height), 0);
        return bitmap;
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

std::unique_ptr<GdiBitmap> NewScreenBitmap(int64_t width, int64_t height) {
    return NewBitmap(width, height, ScreenBitsPerPixel());
}
