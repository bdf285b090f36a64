/*
 * Translates between colours and stored pixel values, and derives a format from a bitmap. FormatOf
 * takes one of two branches, a colour table up to 8 bits or a mask layout above that, and ValueOf,
 * ColorOf and SameFormat then follow the same split.
 */
#include "platform/gdi/PixelFormat.h"

#include "platform/gdi/ColorTables.h"
#include "platform/gdi/NearestColor.h"

#include <cstring>

uint32_t PixelFormat::ValueOf(COLORREF color) const {
    return IsIndexed() ? NearestIndex(Table, TableSize, color) : PackColor(Direct, color);
}

COLORREF PixelFormat::ColorOf(uint32_t value) const {
    if (!IsIndexed())
        return UnpackColor(Direct, value);
    return value < TableSize ? ColorOfQuad(Table[value]) : RGB(0, 0, 0);
}

PixelFormat FormatOf(const GdiBitmap& bitmap) {
    PixelFormat format;
    format.BitsPerPixel = bitmap.BitsPerPixel;
    if (format.IsIndexed()) {
        // Borrowed, not copied: the format is valid only while the bitmap lives and its ColorTable
        // is not resized.
        format.Table = bitmap.ColorTable.data();
        format.TableSize = bitmap.ColorTable.size();
    } else if (!MakeDirectLayout(bitmap.BitsPerPixel, bitmap.RedMask, bitmap.GreenMask, bitmap.BlueMask,
                                 format.Direct)) {
        // Creation only stores usable masks; anything else reads as the depth's default layout.
        MakeDirectLayout(bitmap.BitsPerPixel, 0, 0, 0, format.Direct);
    }
    return format;
}

bool SameFormat(const PixelFormat& a, const PixelFormat& b) {
    if (a.BitsPerPixel != b.BitsPerPixel)
        return false;
    if (!a.IsIndexed())
        return a.Direct == b.Direct;
    if (a.TableSize != b.TableSize)
        return false;
    for (size_t i = 0; i < a.TableSize; ++i)
        if (ColorOfQuad(a.Table[i]) != ColorOfQuad(b.Table[i]))
            return false;
    return true;
}

DWORD OwnCompression(const GdiBitmap& bitmap) {
    return (bitmap.RedMask | bitmap.GreenMask | bitmap.BlueMask) ? BI_BITFIELDS : BI_RGB;
}

std::array<uint32_t, 3> OwnMasks(const GdiBitmap& bitmap) {
    if (bitmap.BitsPerPixel <= 8)
        return {0, 0, 0};
    // Goes through FormatOf because the mask fields may be zero: such a 16-bit bitmap still
    // reports its 5-5-5 masks.
    const PixelFormat format = FormatOf(bitmap);
    return {format.Direct.Red.Mask, format.Direct.Green.Mask, format.Direct.Blue.Mask};
}
