// The layouts behind the bitmap's pixel formats, and making the GDI objects that hold them. Used by
// the bitmap only.
#pragma once
#include "platform/vcl/Graphics.h"
#include <cstdint>
#include <vector>

// The DIB layout of a pixel format other than pfDevice and pfCustom.
struct TFormatLayout {
    int BitsPerPixel;
    DWORD Compression;      // BI_RGB or BI_BITFIELDS
    uint32_t Masks[3];      // red, green, blue of BI_BITFIELDS
};
TFormatLayout LayoutOf(TPixelFormat format);

// The format of an existing bitmap: pfDevice for a device-dependent one.
TPixelFormat PixelFormatOf(HBITMAP bitmap);

// The DIB format a device-dependent bitmap of the screen's depth corresponds to.
TPixelFormat ScreenDibFormat();

// The colours an indexed format is made with: pf1bit black and white, pf4bit the 16 standard colours,
// pf8bit the given palette's (at most 256) or else the halftone palette's. Empty for direct colours.
std::vector<PALETTEENTRY> ColorsForFormat(TPixelFormat format, HPALETTE given);

// A palette of these colours (null for none). Fails with EOutOfResources.
HPALETTE NewPalette(const std::vector<PALETTEENTRY>& colors);
// The colours of a palette.
std::vector<PALETTEENTRY> PaletteColors(HPALETTE palette);

// A top-down header (with masks and colour table) describing the format at this size.
void DescribeFormat(TPixelFormat format, int32_t width, int32_t height, const std::vector<PALETTEENTRY>& colors,
                    BITMAPINFO& info);

// A new bitmap of the format filled with zero bytes; pfDevice gives one in the screen's format. A size
// the platform cannot make fails with EOutOfResources "Out of system resources".
HBITMAP NewBitmapOfFormat(TPixelFormat format, int32_t width, int32_t height,
                          const std::vector<PALETTEENTRY>& colors);

// The pixels of a DIB section (null for a device-dependent bitmap) and its bytes per row.
struct TSectionBits {
    uint8_t* Bits;
    size_t Stride;
};
TSectionBits SectionBitsOf(HBITMAP bitmap);

// A memory device context with one bitmap (and palette) selected for as long as it lives; the bitmap is
// put back out on destruction. When the bitmap is already selected in its canvas's context, that
// context is used as it is.
class TSelectedBitmap {
public:
    TSelectedBitmap(HBITMAP bitmap, HPALETTE palette, HDC existing = nullptr);
    ~TSelectedBitmap();
    TSelectedBitmap(const TSelectedBitmap&) = delete;
    TSelectedBitmap& operator=(const TSelectedBitmap&) = delete;
    HDC DC() const { return FDC; }

private:
    HDC FDC = nullptr;
    bool FOwned = false;
    HGDIOBJ FOldBitmap = nullptr;
    HPALETTE FOldPalette = nullptr;
};
