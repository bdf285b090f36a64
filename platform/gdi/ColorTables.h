// The fixed colour sets of the platform: the stock default palette, the halftone palette and the
// colour tables that indexed bitmaps get when nobody gives them one.
#pragma once
#include "platform/gdi/Gdi.h"
#include <array>
#include <vector>

// The 20 static colours: 16 VGA colours and 4 extras, in the system's order.
const std::array<PALETTEENTRY, 20>& DefaultPaletteEntries();

// 256 entries: the first 10 static colours, a 6 x 6 x 6 cube (levels 0, 51, ..., 255, blue fastest),
// 20 greys between the cube's, and the last 10 static colours.
const std::vector<PALETTEENTRY>& HalftonePaletteEntries();

// The table of an indexed bitmap made without one: black and white for 1 bit, the 16 VGA colours for
// 4 bits, the halftone palette for 8 bits; empty for direct-colour depths.
std::vector<RGBQUAD> StandardColorTable(int bitsPerPixel);

constexpr RGBQUAD QuadOf(const PALETTEENTRY& entry) {
    return RGBQUAD{entry.peBlue, entry.peGreen, entry.peRed, 0};
}
constexpr RGBQUAD QuadOf(COLORREF color) {
    return RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 0};
}
constexpr COLORREF ColorOfQuad(const RGBQUAD& quad) {
    return RGB(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
}
