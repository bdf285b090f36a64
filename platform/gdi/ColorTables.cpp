/*
 * Builds the fixed colour sets from two constant tables. The halftone palette is assembled from
 * the static colours, a colour cube and extra greys, and in turn supplies the standard table for
 * 8-bit bitmaps, so a change to the static colours reaches both.
 */
#include "platform/gdi/ColorTables.h"

namespace {

// Takes red from the high byte, the reverse of COLORREF's order: 0xA6CAF0 gives red 0xA6, green
// 0xCA, blue 0xF0.
constexpr PALETTEENTRY Entry(uint32_t rgb) {
    return PALETTEENTRY{BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb), 0};
}

// The order matters: MakeHalftone splits the list after the tenth entry, and the 1-bit table takes
// the first and last entries as its black and white.
constexpr std::array<PALETTEENTRY, 20> staticColors = {
    Entry(0x000000), Entry(0x800000), Entry(0x008000), Entry(0x808000), Entry(0x000080),
    Entry(0x800080), Entry(0x008080), Entry(0xC0C0C0), Entry(0xC0DCC0), Entry(0xA6CAF0),
    Entry(0xFFFBF0), Entry(0xA0A0A4), Entry(0x808080), Entry(0xFF0000), Entry(0x00FF00),
    Entry(0xFFFF00), Entry(0x0000FF), Entry(0xFF00FF), Entry(0x00FFFF), Entry(0xFFFFFF),
};

// The VGA colours in their own order (the order of 4-bit colour tables).
constexpr std::array<PALETTEENTRY, 16> vgaColors = {
    Entry(0x000000), Entry(0x800000), Entry(0x008000), Entry(0x808000), Entry(0x000080),
    Entry(0x800080), Entry(0x008080), Entry(0xC0C0C0), Entry(0x808080), Entry(0xFF0000),
    Entry(0x00FF00), Entry(0xFFFF00), Entry(0x0000FF), Entry(0xFF00FF), Entry(0x00FFFF),
    Entry(0xFFFFFF),
};

std::vector<PALETTEENTRY> MakeHalftone() {
    std::vector<PALETTEENTRY> entries;
    entries.reserve(256);
    entries.insert(entries.end(), staticColors.begin(), staticColors.begin() + 10);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                entries.push_back(PALETTEENTRY{BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0});
    // Greys that fall between the cube's six, so that grey pictures keep some shading.
    for (int k = 1; k <= 20; ++k) {
        // Adding 10 before dividing by 21 rounds to the nearest level: k = 1 gives 265 / 21 = 12
        // and k = 20 gives 5110 / 21 = 243. No result equals a multiple of 51, so no grey of the
        // cube is repeated.
        const BYTE level = BYTE((k * 255 + 10) / 21);
        entries.push_back(PALETTEENTRY{level, level, level, 0});
    }
    entries.insert(entries.end(), staticColors.begin() + 10, staticColors.end());
    return entries;
}

}  // namespace

const std::array<PALETTEENTRY, 20>& DefaultPaletteEntries() { return staticColors; }

const std::vector<PALETTEENTRY>& HalftonePaletteEntries() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<PALETTEENTRY> entries = MakeHalftone();
    return entries;
}

std::vector<RGBQUAD> StandardColorTable(int bitsPerPixel) {
    std::vector<RGBQUAD> table;
    switch (bitsPerPixel) {
    case 1:
        table = {QuadOf(staticColors.front()), QuadOf(staticColors.back())};
        break;
    case 4:
        for (const PALETTEENTRY& entry : vgaColors)
            table.push_back(QuadOf(entry));
        break;
    case 8:
        for (const PALETTEENTRY& entry : HalftonePaletteEntries())
            table.push_back(QuadOf(entry));
        break;
    default:
        break;
    }
    return table;
}
