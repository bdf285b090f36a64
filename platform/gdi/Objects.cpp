// Deleting and describing GDI objects of every kind.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// The size rules of GetObject: a null `out` asks how many bytes are needed, whatever `size` says;
// a buffer that is too small gets nothing and 0, never part of the value; a larger one has only
// its first sizeof(T) bytes written.
template <typename T>
int CopyOut(const T& value, int size, void* out) {
    if (!out)
        return int(sizeof(T));
    if (size < int(sizeof(T)))
        return 0;
    std::memcpy(out, &value, sizeof(T));
    return int(sizeof(T));
}

BITMAP DescribeBitmap(GdiBitmap& bitmap) {
    BITMAP description{};
    description.bmWidth = bitmap.Width;
    description.bmHeight = bitmap.Height;
    // Padding counts: 3 pixels at 24 bits are 72 bits, rounded up to 3 words, so 12 bytes rather
    // than 9.
    description.bmWidthBytes = LONG(bitmap.Stride());
    description.bmPlanes = 1;
    description.bmBitsPixel = WORD(bitmap.BitsPerPixel);
    // Points into the bitmap's own storage, so the address is good only while the object lives and
    // Pixels is not reallocated.
    description.bmBits = bitmap.IsDIBSection ? bitmap.Pixels.data() : nullptr;
    return description;
}

// The section's rows are stored top-down whatever header made it, so its header says so.
DIBSECTION DescribeSection(GdiBitmap& bitmap) {
    DIBSECTION section{};
    section.dsBm = DescribeBitmap(bitmap);
    BITMAPINFOHEADER& header = section.dsBmih;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = bitmap.Width;
    header.biHeight = -bitmap.Height;
    header.biPlanes = 1;
    header.biBitCount = WORD(bitmap.BitsPerPixel);
    header.biCompression = OwnCompression(bitmap);
    header.biSizeImage = DWORD(bitmap.Pixels.size());
    header.biClrUsed = bitmap.BitsPerPixel <= 8 ? DWORD(bitmap.ColorTable.size()) : 0;
    const std::array<uint32_t, 3> masks = OwnMasks(bitmap);
    std::copy(masks.begin(), masks.end(), section.dsBitfields);
    return section;
}

// A DIB section with a null `out` reports the size of DIBSECTION; a buffer that holds a BITMAP but
// not a DIBSECTION still gets the BITMAP.
int GetBitmapObject(GdiBitmap& bitmap, int size, void* out) {
    if (bitmap.IsDIBSection && (!out || size >= int(sizeof(DIBSECTION))))
        return CopyOut(DescribeSection(bitmap), size, out);
    return CopyOut(DescribeBitmap(bitmap), size, out);
}

}  // namespace

// The null test comes first because the others read the object. A selected object must stay, since
// DCs and their saved states hold plain pointers to it.
BOOL DeleteObject(HGDIOBJ object) {
    if (!object || object->Stock || object->SelectedCount > 0)
        return false;
    delete object;
    return true;
}

UINT GetObjectType(HGDIOBJ object) { return object ? object->Kind : 0; }

int GetObject(HGDIOBJ object, int size, void* out) {
    if (!object || size < 0)
        return 0;
    switch (object->Kind) {
    case OBJ_BITMAP:
        return GetBitmapObject(static_cast<GdiBitmap&>(*object), size, out);
    case OBJ_PAL:
        // Only the entry count is given, as a WORD; GetPaletteEntries reads the colours.
        return CopyOut(WORD(static_cast<GdiPalette&>(*object).Entries.size()), size, out);
    case OBJ_PEN: {
        const auto& pen = static_cast<GdiPen&>(*object);
        return CopyOut(LOGPEN{pen.Style, POINT{pen.Width, 0}, pen.Color}, size, out);
    }
    case OBJ_BRUSH: {
        const auto& brush = static_cast<GdiBrush&>(*object);
        return CopyOut(LOGBRUSH{brush.Style, brush.Color, uintptr_t(brush.Hatch)}, size, out);
    }
    case OBJ_FONT:
        return CopyOut(static_cast<GdiFont&>(*object).Description, size, out);
    default:
        return 0;
    }
}
