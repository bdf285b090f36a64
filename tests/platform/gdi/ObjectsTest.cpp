// Stock objects, selection into DCs, deletion and object descriptions.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct StockCase {
    const char* name;
    // Index passed to GetStockObject.
    int which;
    // The OBJ_ type that GetObjectType must report for the object.
    UINT kind;
};

class StockObjects : public ::testing::TestWithParam<StockCase> {};

// Asking twice must give the same handle, since stock objects are shared rather than made for each
// caller. That is also why DeleteObject has to refuse them.
TEST_P(StockObjects, ExistOnceAndCannotBeDeleted) {
    const StockCase& row = GetParam();
    HGDIOBJ object = GetStockObject(row.which);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(GetStockObject(row.which), object);
    EXPECT_EQ(GetObjectType(object), row.kind);
    EXPECT_FALSE(DeleteObject(object));
    // Asked for once more after the refused delete: the object must still be there with its type
    // intact.
    EXPECT_EQ(GetObjectType(GetStockObject(row.which)), row.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StockObjects,
    ::testing::Values(StockCase{"WhiteBrush", WHITE_BRUSH, OBJ_BRUSH}, StockCase{"BlackBrush", BLACK_BRUSH, OBJ_BRUSH},
                      StockCase{"NullBrush", NULL_BRUSH, OBJ_BRUSH}, StockCase{"WhitePen", WHITE_PEN, OBJ_PEN},
                      StockCase{"BlackPen", BLACK_PEN, OBJ_PEN}, StockCase{"NullPen", NULL_PEN, OBJ_PEN},
                      StockCase{"SystemFont", SYSTEM_FONT, OBJ_FONT},
                      StockCase{"DefaultPalette", DEFAULT_PALETTE, OBJ_PAL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StockObjectsContent, DescriptionsOfPensBrushesAndFont) {
    LOGBRUSH brush{};
    // GetObject returns the number of bytes it stored, so a full-size result is asserted before
    // the fields are read.
    ASSERT_EQ(GetObject(GetStockObject(WHITE_BRUSH), sizeof(brush), &brush), int(sizeof(LOGBRUSH)));
    EXPECT_EQ(brush.lbStyle, BS_SOLID);
    EXPECT_EQ(brush.lbColor, RGB(255, 255, 255));
    ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof(brush), &brush), int(sizeof(LOGBRUSH)));
    EXPECT_EQ(brush.lbStyle, BS_NULL);
    LOGPEN pen{};
    ASSERT_EQ(GetObject(GetStockObject(BLACK_PEN), sizeof(pen), &pen), int(sizeof(LOGPEN)));
    EXPECT_EQ(pen.lopnStyle, PS_SOLID);
    EXPECT_EQ(pen.lopnColor, RGB(0, 0, 0));
    ASSERT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof(pen), &pen), int(sizeof(LOGPEN)));
    EXPECT_EQ(pen.lopnStyle, PS_NULL);
    LOGFONT font{};
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof(font), &font), int(sizeof(LOGFONT)));
    EXPECT_STREQ(font.lfFaceName, "System");
    // In a LOGFONT a positive height is a cell height, a negative one a character height.
    EXPECT_GT(font.lfHeight, 0);
}

TEST(StockObjectsContent, DefaultPaletteHasTheTwentyStaticColours) {
    HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    WORD count = 0;
    // For a palette GetObject gives only the entry count, as a 2-byte WORD; the colours themselves
    // come from GetPaletteEntries.
    ASSERT_EQ(GetObject(palette, sizeof(count), &count), 2);
    EXPECT_EQ(count, 20);
    PALETTEENTRY entries[20] = {};
    ASSERT_EQ(GetPaletteEntries(palette, 0, 20, entries), 20u);
    // Written as 0xRRGGBB, the reverse of the byte order in a COLORREF. Entry 1, 0x800000, is
    // therefore dark red (128, 0, 0), and the loop packs each entry the same way before comparing.
    const uint32_t expected[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                                   0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
                                   0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 20; ++i) {
        const uint32_t rgb = (uint32_t(entries[i].peRed) << 16) | (entries[i].peGreen << 8) | entries[i].peBlue;
        EXPECT_EQ(rgb, expected[i]) << "entry " << i;
    }
    // The stock palette is shared; it does not change.
    const PALETTEENTRY magenta{255, 0, 255, 0};
    EXPECT_EQ(SetPaletteEntries(palette, 0, 1, &magenta), 0u);
}

// A new memory DC already holds an object of each kind, so the first SelectObject for a kind has
// something to return. The other tests here rely on these defaults when they compare that returned
// handle.
TEST(MemoryDc, StartsWithTheDefaultObjects) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
    // The initial bitmap is a 1 by 1 monochrome placeholder. A drawing surface of any use has to
    // be selected in its place, and DeleteObject refuses the placeholder while the DC holds it.
    HGDIOBJ initial = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP description{};
    ASSERT_EQ(GetObject(initial, sizeof(description), &description), int(sizeof(BITMAP)));
    EXPECT_EQ(description.bmWidth, 1);
    EXPECT_EQ(description.bmHeight, 1);
    EXPECT_EQ(description.bmBitsPixel, 1);
    EXPECT_FALSE(DeleteObject(initial));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_TRUE(DeleteDC(dc));
}

// Follows a pen, a brush and a bitmap through selection, refused deletion, replacement and final
// deletion. The pen and bitmap are freed by selecting something else, the brush by deleting the
// DC.
TEST(Selection, ReturnsThePreviousObjectAndProtectsTheSelected) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    HGDIOBJ initialBitmap = SelectObject(dc, bitmap);
    EXPECT_EQ(GetObjectType(initialBitmap), OBJ_BITMAP);
    // SelectedCount is the number of holds DCs have on the object; DeleteObject succeeds only once
    // it is back to 0.
    EXPECT_EQ(pen->SelectedCount, 1);

    // All three are selected at this point, so each delete must fail and leave the object usable
    // for the steps below.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(bitmap));

    // Selecting another pen returns the old one and drops its count from 1 to 0, which is what
    // lets the next delete succeed.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(pen->SelectedCount, 0);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(dc, initialBitmap), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    // Deleting the DC lets go of what it still holds.
    EXPECT_TRUE(DeleteDC(dc));
    // The brush was never replaced, so this succeeds only because DeleteDC gave up its hold.
    EXPECT_TRUE(DeleteObject(brush));
}

// A pen or brush may be selected into several DCs; a bitmap into one at a time.
TEST(Selection, BitmapGoesIntoOneDcOnly) {
    HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(9, 9, 9));
    HGDIOBJ firstInitial = SelectObject(first, bitmap);
    ASSERT_NE(firstInitial, nullptr);
    // The first DC holds the bitmap, so the second refuses it with null and keeps the bitmap it
    // had.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    // The bitmap is its own predecessor here, and the count must stay at 1. Counting it twice
    // would leave it undeletable after a single replacement.
    EXPECT_EQ(SelectObject(first, bitmap), bitmap);   // again into the same DC: no change
    EXPECT_EQ(bitmap->SelectedCount, 1);
    SelectObject(first, brush);
    SelectObject(second, brush);
    // A brush is counted once for each DC that holds it.
    EXPECT_EQ(brush->SelectedCount, 2);

    // Putting the initial bitmap back releases the shared one, so the second DC can now take it.
    SelectObject(first, firstInitial);
    HGDIOBJ secondInitial = SelectObject(second, bitmap);
    EXPECT_NE(secondInitial, nullptr);
    SelectObject(second, secondInitial);
    // Both DCs still hold the brush. Deleting them takes its count from 2 to 0, so it can be
    // deleted afterwards.
    DeleteDC(first);
    DeleteDC(second);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(brush));
}

// Saves two states and returns to the first in one step. The pen must survive while only a saved
// state refers to it, and become deletable once no state does.
TEST(SaveRestore, RestoresObjectsAndSettingsAndKeepsSavedObjectsAlive) {
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(dc, red);
    SetBkColor(dc, RGB(1, 1, 1));
    // SaveDC returns the depth of the stack of saved states, so the first save gives 1 and the
    // next 2.
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SetBkColor(dc, RGB(2, 2, 2));
    SetBkMode(dc, TRANSPARENT);
    EXPECT_FALSE(DeleteObject(red));   // still held by the saved state
    EXPECT_EQ(SaveDC(dc), 2);

    // A negative level counts back from the newest state. With two saved, -2 means the first;
    // restoring it drops the second as well, which had the white pen, colour (2, 2, 2) and the
    // transparent mode.
    EXPECT_TRUE(RestoreDC(dc, -2));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), red);
    EXPECT_EQ(GetBkColor(dc), RGB(1, 1, 1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_FALSE(RestoreDC(dc, 1));   // nothing saved any more
    // The saved state's hold is gone along with the state; the one left is the current selection.
    EXPECT_EQ(red->SelectedCount, 1);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(red));
    DeleteDC(dc);
}

// A DC deleted with states still saved lets go of their objects too.
TEST(SaveRestore, DeleteDcReleasesSavedStates) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 1, 1);
    HBRUSH brush = CreateSolidBrush(RGB(3, 3, 3));
    HGDIOBJ initial = SelectObject(dc, bitmap);
    SelectObject(dc, brush);
    SaveDC(dc);
    // Bitmap and brush are both replaced in the current state, so from here only the saved state
    // holds them.
    SelectObject(dc, initial);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    EXPECT_FALSE(DeleteObject(bitmap));
    // The saved bitmap still belongs to this DC: no other DC may take it meanwhile.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    DeleteDC(other);
    // Deleting the DC with a state still on its stack must release that state's objects, or the
    // two deletes below would fail.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(brush));
}

// With nothing saved, even -1 is refused. After one save only 1 and -1 name a state, so 0, 2 and
// -2 are refused too. The refusals must not use up the saved state, which is why restoring level 1
// still works at the end.
TEST(SaveRestore, BadLevelsAreRefused) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(RestoreDC(dc, -1));
    SaveDC(dc);
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_FALSE(RestoreDC(dc, 2));
    EXPECT_FALSE(RestoreDC(dc, -2));
    EXPECT_TRUE(RestoreDC(dc, 1));
    DeleteDC(dc);
}

TEST(Creation, PensAndBrushesDescribeThemselves) {
    HPEN pen = CreatePen(PS_DOT, 4, RGB(10, 20, 30));
    LOGPEN logPen{};
    ASSERT_EQ(GetObject(pen, sizeof(logPen), &logPen), int(sizeof(LOGPEN)));
    EXPECT_EQ(logPen.lopnStyle, PS_DOT);
    EXPECT_EQ(logPen.lopnWidth.x, 4);
    EXPECT_EQ(logPen.lopnColor, RGB(10, 20, 30));
    // The description read from a pen is enough to make an equal one, so the LOGPEN goes straight
    // back in.
    HPEN copy = CreatePenIndirect(&logPen);
    EXPECT_EQ(copy->Width, 4);
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, RGB(7, 8, 9));
    LOGBRUSH logBrush{};
    ASSERT_EQ(GetObject(hatch, sizeof(logBrush), &logBrush), int(sizeof(LOGBRUSH)));
    EXPECT_EQ(logBrush.lbStyle, BS_HATCHED);
    EXPECT_EQ(logBrush.lbHatch, uintptr_t(HS_BDIAGONAL));
    // A buffer one byte too small gets 0 rather than a partial description. A null buffer asks for
    // the size needed, whatever size is passed with it here.
    EXPECT_EQ(GetObject(hatch, sizeof(logBrush) - 1, &logBrush), 0);
    EXPECT_EQ(GetObject(hatch, 0, nullptr), int(sizeof(LOGBRUSH)));
    for (HGDIOBJ object : {HGDIOBJ(pen), HGDIOBJ(copy), HGDIOBJ(hatch)})
        EXPECT_TRUE(DeleteObject(object));
}

// Hatch styles run from 0 to 5, so 6 and -1 lie just outside at either end. Each refused creation
// returns null, which leaves nothing to delete.
TEST(Creation, UnknownStylesAreRefused) {
    EXPECT_EQ(CreatePen(99, 1, 0), nullptr);
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
    EXPECT_EQ(CreateHatchBrush(-1, 0), nullptr);
    const LOGBRUSH pattern{3, 0, 0};
    EXPECT_EQ(CreateBrushIndirect(&pattern), nullptr);
    EXPECT_EQ(GetStockObject(3), nullptr);
}

TEST(ScreenDc, IsReleasedNotDeletedAndDescribesTheDisplay) {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // The display has 24 bits per pixel in a single plane, so it is true colour. The palette
    // values further down agree with that: no RC_PALETTE, a palette size of 0, and -1 for a colour
    // count too large to state.
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 24);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 768);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(ReleaseDC(nullptr, memory), 0);   // a memory DC is deleted, not released
    // The refused release must leave the memory DC working, with the depth of the screen it was
    // made from.
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 24);
    DeleteDC(memory);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(Settings, SettersReturnThePreviousValueAndRefuseUnknownModes) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
    // Mix modes run from 1 to 16, so 0 and 17 are the nearest bad values. A refused setter returns
    // 0 and leaves the mode as it was, which GetROP2 confirms.
    EXPECT_EQ(SetROP2(dc, 0), 0);
    EXPECT_EQ(SetROP2(dc, 17), 0);
    EXPECT_EQ(GetROP2(dc), R2_XORPEN);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
    EXPECT_EQ(SetPolyFillMode(dc, 7), 0);
    EXPECT_EQ(GetPolyFillMode(dc), WINDING);
    // Only success is checked: the previous mode comes back as a nonzero value, and 0 would mean
    // refusal.
    EXPECT_NE(SetStretchBltMode(dc, 3), 0);
    // Starts at -1 so that the 0 read below shows the function really wrote the old origin.
    POINT previous{-1, -1};
    EXPECT_TRUE(SetBrushOrgEx(dc, 4, 5, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_TRUE(SetBrushOrgEx(dc, 0, 0, &previous));
    EXPECT_EQ(previous.y, 5);
    DeleteDC(dc);
}

TEST(SysColors, ClassicScheme) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(14), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(24), RGB(255, 255, 225));
    // Indices outside the table give 0. That is also black, the true value of COLOR_WINDOWTEXT, so
    // a caller cannot tell a bad index from the result.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(31), 0u);
}

}  // namespace
