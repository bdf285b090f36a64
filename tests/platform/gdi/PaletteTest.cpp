/*
 * Tests logical palettes: making them, reading and changing entries, finding the nearest colour,
 * and selecting and realizing them in a memory DC. Several tests build their palette from a plain
 * list of entries through one helper and delete it themselves, which works only after any DC has
 * let go of it.
 */
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// LOGPALETTE ends in an array of variable length, so it is laid out in a byte buffer with room for
// the header and all the entries. The buffer lasts only until the return; the caller owns the
// palette.
HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = WORD(entries.size());
    std::copy(entries.begin(), entries.end(), logical->palPalEntry);
    return CreatePalette(logical);
}

TEST(Palettes, EntriesReadAndChangedInRange) {
    HPALETTE palette = MakePalette({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
    ASSERT_NE(palette, nullptr);
    // Without a buffer the call returns the number of entries.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
    PALETTEENTRY out[4] = {};
    // Ten entries are asked for from index 1 but only two remain, so the count is cut to 2. A
    // start at 3, the first index past the end, gives 0.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 10, out), 2u);
    EXPECT_EQ(out[0].peRed, 4);
    EXPECT_EQ(out[1].peBlue, 9);
    EXPECT_EQ(GetPaletteEntries(palette, 3, 1, out), 0u);
    const PALETTEENTRY change[2] = {{100, 0, 0, 0}, {200, 0, 0, 0}};
    // Only index 2 exists from here on, so the first change is applied and the second dropped.
    EXPECT_EQ(SetPaletteEntries(palette, 2, 2, change), 1u);
    EXPECT_EQ(SetPaletteEntries(palette, 0, 1, nullptr), 0u);
    GetPaletteEntries(palette, 2, 1, out);
    EXPECT_EQ(out[0].peRed, 100);
    WORD count = 0;
    EXPECT_EQ(GetObject(palette, sizeof(count), &count), 2);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(DeleteObject(palette));
}

// The first two cases each break one condition: the right version without entries, then an entry
// with the wrong version.
TEST(Palettes, OnlyVersion300WithEntriesIsMade) {
    LOGPALETTE logical{0x300, 0, {}};
    EXPECT_EQ(CreatePalette(&logical), nullptr);
    logical = {0x200, 1, {{1, 1, 1, 0}}};
    EXPECT_EQ(CreatePalette(&logical), nullptr);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

TEST(Palettes, NearestIndexFirstWinsTies) {
    HPALETTE palette = MakePalette({{200, 0, 0, 0}, {0, 200, 0, 0}, {100, 100, 0, 0}});
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(100, 100, 0)), 2u);
    // Squared distances are 60000, 60000 and 40000, so the third entry wins although its blue is
    // just as far off.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(100, 100, 200)), 2u);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(90, 100, 0)), 2u);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(250, 10, 0)), 0u);
    // Without the exact match both entries are 20000 away, and the lower index is taken.
    HPALETTE twins = MakePalette({{200, 0, 0, 0}, {0, 200, 0, 0}});
    EXPECT_EQ(GetNearestPaletteIndex(twins, RGB(100, 100, 0)), 0u);
    DeleteObject(palette);
    DeleteObject(twins);
}

// 256 entries: the static colours at both ends, the 216-colour cube and 20 greys between.
TEST(Palettes, HalftoneHasCubeAndStaticColours) {
    HPALETTE halftone = CreateHalftonePalette(nullptr);
    ASSERT_NE(halftone, nullptr);
    ASSERT_EQ(GetPaletteEntries(halftone, 0, 0, nullptr), 256u);
    std::vector<PALETTEENTRY> entries(256);
    GetPaletteEntries(halftone, 0, 256, entries.data());
    EXPECT_EQ(entries[0].peRed, 0);
    EXPECT_EQ(entries[255].peRed, 255);
    EXPECT_EQ(entries[255].peBlue, 255);
    for (BYTE r : {0, 51, 102, 153, 204, 255})
        for (BYTE g : {0, 51, 153, 255})
            for (BYTE b : {0, 102, 204}) {
                const UINT index = GetNearestPaletteIndex(halftone, RGB(r, g, b));
                // Compares colours, not indices, because a colour such as black belongs to both
                // the cube and the static colours.
                EXPECT_EQ(RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue), RGB(r, g, b));
            }
    // 12 is not a multiple of 51, so this grey cannot come from the cube.
    const PALETTEENTRY& grey = entries[GetNearestPaletteIndex(halftone, RGB(12, 12, 12))];
    EXPECT_EQ(RGB(grey.peRed, grey.peGreen, grey.peBlue), RGB(12, 12, 12));
    DeleteObject(halftone);
}

TEST(Palettes, SelectAndRealizeInMemoryDc) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPALETTE palette = MakePalette({{1, 1, 1, 0}, {2, 2, 2, 0}});
    EXPECT_EQ(SelectPalette(dc, palette, false), GetStockObject(DEFAULT_PALETTE));
    // RealizePalette returns the entry count of the selected palette: 2 here, and 20 once the
    // default is back.
    EXPECT_EQ(RealizePalette(dc), 2u);
    EXPECT_FALSE(DeleteObject(palette));
    EXPECT_EQ(SelectObject(dc, palette), nullptr);   // palettes are selected with SelectPalette only
    EXPECT_EQ(SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), true), palette);
    EXPECT_EQ(RealizePalette(dc), 20u);
    EXPECT_TRUE(DeleteObject(palette));
    DeleteDC(dc);
}

}  // namespace
