// BitBlt, StretchBlt and MaskBlt: raster operations, format conversions, clipping, scaling, masks.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>
#include <climits>
#include <functional>

namespace {

// A screen-format bitmap of the given size with colours given row by row.
HBITMAP Painted(int width, int height, const std::vector<COLORREF>& colors) {
    // The caller gets the bitmap and must see that it is deleted. The colours must number at least
    // width * height, since they are indexed without a check.
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, width, height);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(dc, x, y, colors[size_t(y * width + x)]);
    // The bitmap is taken out of the DC before the DC goes, so it can be selected into another
    // one.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

// Reads back in the order Painted takes, row by row from the top, so the lists compare directly.
std::vector<COLORREF> Colors(HDC dc, int width, int height) {
    std::vector<COLORREF> colors;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colors.push_back(GetPixel(dc, x, y));
    return colors;
}

constexpr COLORREF K = RGB(0, 0, 0), Wh = RGB(255, 255, 255), R = RGB(255, 0, 0), G = RGB(0, 255, 0),
                   B = RGB(0, 0, 255);

// --- Raster operations, bit by bit ----------------------------------------------------------------

struct RopCase {
    const char* name;
    DWORD rop;
    // Computes the expected byte of one channel from destination, source and pattern, in that
    // order.
    std::function<uint8_t(uint8_t d, uint8_t s, uint8_t p)> channel;
};

class RasterOps : public ::testing::TestWithParam<RopCase> {};

// Every channel of every pixel is the operation on the destination, source and brush bits.
TEST_P(RasterOps, CombineDestinationSourceAndPatternBitExactly) {
    const RopCase& row = GetParam();
    // The last two pixels set pure black against white and white against mixed bits; the first two
    // have different values in each channel, so swapped channels would show.
    const std::vector<COLORREF> dest = {RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA), K, Wh};
    const std::vector<COLORREF> source = {RGB(0x65, 0x43, 0x21), RGB(0xFF, 0x00, 0x55), Wh, RGB(0x80, 0x01, 0x7E)};
    const COLORREF pattern = RGB(0x3C, 0xC3, 0x99);
    SelectedBitmap to(Painted(4, 1, dest));
    SelectedBitmap from(Painted(4, 1, source));
    HBRUSH brush = CreateSolidBrush(pattern);
    // The pattern of a raster operation is the brush selected in the destination DC.
    HGDIOBJ previousBrush = SelectObject(to.Dc, brush);
    ASSERT_TRUE(BitBlt(to.Dc, 0, 0, 4, 1, from.Dc, 0, 0, row.rop));
    for (int x = 0; x < 4; ++x) {
        // Taken from the lists and not from the bitmaps, because the destination has been
        // overwritten by now. For SRCINVERT the red of pixel 0 is 0x12 ^ 0x65 = 0x77.
        const COLORREF d = dest[size_t(x)], s = source[size_t(x)];
        const COLORREF expected = RGB(row.channel(GetRValue(d), GetRValue(s), GetRValue(pattern)),
                                      row.channel(GetGValue(d), GetGValue(s), GetGValue(pattern)),
                                      row.channel(GetBValue(d), GetBValue(s), GetBValue(pattern)));
        EXPECT_EQ(GetPixel(to.Dc, x, 0), expected) << "pixel " << x;
    }
    // The old brush goes back first; a brush shouldn't be deleted while a DC still uses it.
    SelectObject(to.Dc, previousBrush);
    DeleteObject(brush);
}

using U = uint8_t;
// The third byte of an operation code is its truth table, indexed by 4 * pattern + 2 * source +
// destination. 0xCA has bits 1, 3, 6 and 7 set: with pattern 0 the result follows the destination,
// with pattern 1 the source. 0xAA has all the odd bits set and therefore is the destination
// itself.
INSTANTIATE_TEST_SUITE_P(
    Table, RasterOps,
    ::testing::Values(
        RopCase{"SRCCOPY", SRCCOPY, [](U, U s, U) { return s; }},
        RopCase{"SRCPAINT", SRCPAINT, [](U d, U s, U) { return U(s | d); }},
        RopCase{"SRCAND", SRCAND, [](U d, U s, U) { return U(s & d); }},
        RopCase{"SRCINVERT", SRCINVERT, [](U d, U s, U) { return U(s ^ d); }},
        RopCase{"SRCERASE", SRCERASE, [](U d, U s, U) { return U(s & ~d); }},
        RopCase{"NOTSRCCOPY", NOTSRCCOPY, [](U, U s, U) { return U(~s); }},
        RopCase{"NOTSRCERASE", NOTSRCERASE, [](U d, U s, U) { return U(~(s | d)); }},
        RopCase{"MERGECOPY", MERGECOPY, [](U, U s, U p) { return U(p & s); }},
        RopCase{"MERGEPAINT", MERGEPAINT, [](U d, U s, U) { return U(~s | d); }},
        RopCase{"PATCOPY", PATCOPY, [](U, U, U p) { return p; }},
        RopCase{"PATPAINT", PATPAINT, [](U d, U s, U p) { return U(p | ~s | d); }},
        RopCase{"PATINVERT", PATINVERT, [](U d, U, U p) { return U(p ^ d); }},
        RopCase{"DSTINVERT", DSTINVERT, [](U d, U, U) { return U(~d); }},
        RopCase{"BLACKNESS", BLACKNESS, [](U, U, U) { return U(0); }},
        RopCase{"WHITENESS", WHITENESS, [](U, U, U) { return U(0xFF); }},
        // An operation without a name here: the pattern's bits choose between source and destination.
        RopCase{"PickByPattern", 0x00CA0749, [](U d, U s, U p) { return U((p & s) | (~p & d)); }},
        RopCase{"DestinationUnchanged", 0x00AA0029, [](U d, U, U) { return d; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Raster operations work on the stored values: on a monochrome bitmap they flip bits.
TEST(RasterOpsOnValues, DstInvertOnMonochromeFlipsBits) {
    const uint8_t rows[] = {0b10100000, 0};
    SelectedBitmap mono(CreateBitmap(3, 1, 1, 1, rows));
    // The source DC may be null because the operation doesn't use a source. Bits 101 become 010.
    ASSERT_TRUE(BitBlt(mono.Dc, 0, 0, 3, 1, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(Colors(mono.Dc, 3, 1), (std::vector<COLORREF>{K, Wh, K}));
}

// On an indexed bitmap the operation combines table indices, and the pattern is the brush colour's
// nearest index.
TEST(RasterOpsOnValues, IndexedDestinationCombinesIndices) {
    // Eight colours for a depth that can address sixteen, so indices 8 to 15 have no entry.
    const std::vector<RGBQUAD> colors = {Quad(K), Quad(R), Quad(G), Quad(B), Quad(Wh), Quad(RGB(1, 1, 1)),
                                         Quad(RGB(2, 2, 2)), Quad(RGB(3, 3, 3))};
    BITMAPINFO info = DibInfo(2, 1, 4, colors);
    uint8_t* bits = nullptr;
    SelectedBitmap section(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
    // The high half of the byte is the left pixel.
    bits[0] = 0x36;   // indices 3 and 6
    HBRUSH brush = CreateSolidBrush(RGB(250, 5, 5));   // nearest: index 1
    SelectObject(section.Dc, brush);
    ASSERT_TRUE(BitBlt(section.Dc, 0, 0, 2, 1, nullptr, 0, 0, PATINVERT));
    // The pattern counts as index 1: 3 ^ 1 = 2 and 6 ^ 1 = 7. Combining the colours instead would
    // give other indices.
    EXPECT_EQ(bits[0], 0x27);
    ASSERT_TRUE(BitBlt(section.Dc, 0, 0, 2, 1, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(bits[0], 0xD8);   // all four bits flip; index 13 lies past the table and reads as black
    EXPECT_EQ(GetPixel(section.Dc, 0, 0), K);
    // A stock brush takes its place so that the brush can be deleted.
    SelectObject(section.Dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(RasterOpsOnValues, HollowBrushPaintsNothing) {
    SelectedBitmap to(Painted(2, 1, {R, G}));
    SelectObject(to.Dc, GetStockObject(NULL_BRUSH));
    // The call succeeds although nothing is drawn: a hollow brush is no error.
    EXPECT_TRUE(BitBlt(to.Dc, 0, 0, 2, 1, nullptr, 0, 0, PATCOPY));
    EXPECT_EQ(Colors(to.Dc, 2, 1), (std::vector<COLORREF>{R, G}));
    SelectObject(to.Dc, GetStockObject(WHITE_BRUSH));
}

// A missing source fails only when the operation needs one, which is why BLACKNESS succeeds with
// the same arguments. A null destination fails too.
TEST(RasterOpsOnValues, SourceOperationWithoutSourceFails) {
    SelectedBitmap to(Painted(2, 1, {R, G}));
    EXPECT_FALSE(BitBlt(to.Dc, 0, 0, 2, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 1, to.Dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(to.Dc, 0, 0, 2, 1, nullptr, 0, 0, BLACKNESS));
}

// --- Between formats ----------------------------------------------------------------------------

// A monochrome source stands for the destination DC's colours: 0 bits the text colour, 1 bits the
// background colour.
TEST(BlitFormats, MonochromeSourceTakesTextAndBackgroundColours) {
    const uint8_t rows[] = {0b01000000, 0};
    SelectedBitmap mono(CreateBitmap(3, 1, 1, 1, rows));
    SelectedBitmap to(Painted(3, 1, {K, K, K}));
    // The colours are set on the destination DC, which is the one consulted when one bit is
    // widened to a colour. Bits 010 give text, background, text.
    SetTextColor(to.Dc, R);
    SetBkColor(to.Dc, B);
    ASSERT_TRUE(BitBlt(to.Dc, 0, 0, 3, 1, mono.Dc, 0, 0, SRCCOPY));
    EXPECT_EQ(Colors(to.Dc, 3, 1), (std::vector<COLORREF>{R, B, R}));
}

// Into a monochrome bitmap, pixels of the source DC's background colour become 1 and all others 0.
TEST(BlitFormats, ColourToMonochromeByBackgroundColour) {
    // The last pixel is one step away from the background colour and must become 0: the match is
    // exact, not the nearest colour.
    SelectedBitmap from(Painted(4, 1, {G, Wh, G, RGB(0, 254, 0)}));
    SelectedBitmap mono(CreateBitmap(4, 1, 1, 1, nullptr));
    SetBkColor(from.Dc, G);
    ASSERT_TRUE(BitBlt(mono.Dc, 0, 0, 4, 1, from.Dc, 0, 0, SRCCOPY));
    // Four pixels fill only the high half of the byte, so the shift drops the unused bits.
    EXPECT_EQ(mono.Bitmap->Row(0)[0] >> 4, 0b1010);
}

TEST(BlitFormats, IndexedSourceAndLowDepthDestinationGoToNearestColours) {
    BITMAPINFO info8 = DibInfo(3, 1, 8, {Quad(R), Quad(RGB(6, 130, 250)), Quad(RGB(1, 2, 3))});
    void* bits8 = nullptr;
    SelectedBitmap indexed(CreateDIBSection(nullptr, &info8, DIB_RGB_COLORS, &bits8, nullptr, 0));
    // The indices run backwards, so a copy that followed the order of the table would be caught.
    static_cast<uint8_t*>(bits8)[0] = 2;
    static_cast<uint8_t*>(bits8)[1] = 1;
    static_cast<uint8_t*>(bits8)[2] = 0;
    SelectedBitmap screen(Painted(3, 1, {K, K, K}));
    ASSERT_TRUE(BitBlt(screen.Dc, 0, 0, 3, 1, indexed.Dc, 0, 0, SRCCOPY));
    EXPECT_EQ(Colors(screen.Dc, 3, 1), (std::vector<COLORREF>{RGB(1, 2, 3), RGB(6, 130, 250), R}));

    BITMAPINFO info16 = DibInfo(3, 1, 16);
    void* bits16 = nullptr;
    SelectedBitmap sixteen(CreateDIBSection(nullptr, &info16, DIB_RGB_COLORS, &bits16, nullptr, 0));
    ASSERT_TRUE(BitBlt(sixteen.Dc, 0, 0, 3, 1, screen.Dc, 0, 0, SRCCOPY));
    // Each channel has 5 bits and is rounded, not cut: 6 * 31 / 255 = 0.7 becomes 1, which reads
    // back as 8. Likewise 130 gives 16 and reads as 132, and 250 gives 30 and reads as 247. The
    // values 1, 2 and 3 all round to 0, hence black.
    EXPECT_EQ(Colors(sixteen.Dc, 3, 1), (std::vector<COLORREF>{K, RGB(8, 132, 247), R}));
}

// --- Clipping -----------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    // The destination rectangle, then the source's origin. A plain blit has one size for both.
    int x, y, width, height, sx, sy;
    std::vector<COLORREF> expected;   // the 3 x 2 destination afterwards
};

class BlitClipping : public ::testing::TestWithParam<ClipCase> {};

// Only pixels inside both bitmaps change; the rest of the destination stays as it was.
TEST_P(BlitClipping, CopiesOnlyTheOverlap) {
    const ClipCase& row = GetParam();
    SelectedBitmap from(Painted(2, 2, {R, G, B, Wh}));
    SelectedBitmap to(Painted(3, 2, {K, K, K, K, K, K}));
    // Expected to succeed in every row of the table, even when nothing overlaps.
    EXPECT_TRUE(BitBlt(to.Dc, row.x, row.y, row.width, row.height, from.Dc, row.sx, row.sy, SRCCOPY));
    EXPECT_EQ(Colors(to.Dc, 3, 2), row.expected);
}

// Clipping one side must move the other by the same amount. With the destination at -1, -1 only
// source pixel 1, 1 is left, and it lands at 0, 0, hence the single white. With the source
// starting at -1, its column 0 lands in destination column 1. A size of -2 from origin 2 covers
// columns 0 and 1 on both sides, so the picture isn't mirrored.
INSTANTIATE_TEST_SUITE_P(
    Table, BlitClipping,
    ::testing::Values(
        ClipCase{"Whole", 0, 0, 2, 2, 0, 0, {R, G, K, B, Wh, K}},
        ClipCase{"RightEdge", 2, 0, 2, 2, 0, 0, {K, K, R, K, K, B}},
        ClipCase{"LeftOfTheDestination", -1, -1, 2, 2, 0, 0, {Wh, K, K, K, K, K}},
        ClipCase{"SourceOutsideOnTheRight", 0, 0, 3, 2, 1, 0, {G, K, K, Wh, K, K}},
        ClipCase{"SourceBeforeTheStart", 0, 0, 2, 2, -1, 0, {K, R, K, K, B, K}},
        ClipCase{"NegativeSizeCountsBackwards", 2, 2, -2, -2, 2, 2, {R, G, K, B, Wh, K}},
        ClipCase{"NoOverlap", 5, 0, 2, 2, 0, 0, {K, K, K, K, K, K}},
        ClipCase{"SourceFarAway", 0, 0, 2, 2, 100, 100, {K, K, K, K, K, K}},
        ClipCase{"ZeroSize", 0, 0, 0, 2, 0, 0, {K, K, K, K, K, K}},
        // Sizes that would overflow 32 bits in the arithmetic, clipped to what exists.
        ClipCase{"HugeSize", 0, 0, INT_MAX, INT_MAX, 0, 0, {R, G, K, B, Wh, K}},
        ClipCase{"FarNegative", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, {K, K, K, K, K, K}}),
    [](const auto& info) { return std::string(info.param.name); });

// Copying a bitmap onto itself reads what was there before the copy began.
TEST(BlitOverlap, ShiftWithinOneBitmap) {
    SelectedBitmap canvas(Painted(4, 1, {R, G, B, Wh}));
    // A copy from left to right in place would read pixels it had just written and spread the
    // first red over the whole row.
    ASSERT_TRUE(BitBlt(canvas.Dc, 1, 0, 3, 1, canvas.Dc, 0, 0, SRCCOPY));
    EXPECT_EQ(Colors(canvas.Dc, 4, 1), (std::vector<COLORREF>{R, R, G, B}));
    // The opposite direction, so no fixed order of copying passes both. Each pixel is combined
    // with its right neighbour's old value: R ^ R is black, then R ^ G and G ^ B; the last pixel
    // lies outside the destination rectangle.
    ASSERT_TRUE(BitBlt(canvas.Dc, 0, 0, 3, 1, canvas.Dc, 1, 0, SRCINVERT));
    EXPECT_EQ(Colors(canvas.Dc, 4, 1), (std::vector<COLORREF>{K, R ^ G, G ^ B, B}));
}

// --- Stretching ---------------------------------------------------------------------------------

struct StretchCase {
    const char* name;
    // Source and destination have separate sizes, and either may be negative; the picture is
    // mirrored when just one of the two is.
    int x, y, width, height, sx, sy, swidth, sheight;
    int destWidth, destHeight;
    std::vector<COLORREF> expected;
};

class Stretching : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretching, NearestNeighbour) {
    const StretchCase& row = GetParam();
    SelectedBitmap from(Painted(2, 2, {R, G, B, Wh}));
    // The destination starts black, so pixels without a source pixel can be told from copied ones.
    SelectedBitmap to(Painted(row.destWidth, row.destHeight,
                              std::vector<COLORREF>(size_t(row.destWidth * row.destHeight), K)));
    EXPECT_TRUE(StretchBlt(to.Dc, row.x, row.y, row.width, row.height, from.Dc, row.sx, row.sy, row.swidth,
                           row.sheight, SRCCOPY));
    EXPECT_EQ(Colors(to.Dc, row.destWidth, row.destHeight), row.expected);
}

// HalfSize takes the pixel under the centre at 1.0, 1.0, which is white. In SourcePartlyOutside
// each source column covers two destination columns; source column 2 doesn't exist, so the last
// two stay black. With INT_MAX pixels drawn from two, the visible corner shows only the first
// source pixel. ExtremeMirror runs from -1 to INT_MAX - 1 in reverse, so the visible left end
// shows the right source column, G over white.
INSTANTIATE_TEST_SUITE_P(
    Table, Stretching,
    ::testing::Values(
        StretchCase{"DoubleSize", 0, 0, 4, 4, 0, 0, 2, 2, 4, 4,
                    {R, R, G, G, R, R, G, G, B, B, Wh, Wh, B, B, Wh, Wh}},
        // Each destination pixel shows the source pixel under its centre: 0.33, 1.0 and 1.67.
        StretchCase{"ThreeWideFromTwo", 0, 0, 3, 1, 0, 0, 2, 1, 3, 1, {R, G, G}},
        StretchCase{"HalfSize", 0, 0, 1, 1, 0, 0, 2, 2, 1, 1, {Wh}},
        StretchCase{"MirroredByDestination", 2, 0, -2, 1, 0, 0, 2, 1, 2, 1, {G, R}},
        StretchCase{"MirroredBySource", 0, 0, 2, 1, 2, 0, -2, 1, 2, 1, {G, R}},
        StretchCase{"MirroredBoth", 2, 0, -2, 1, 2, 0, -2, 1, 2, 1, {R, G}},
        StretchCase{"FlippedVertically", 0, 2, 2, -2, 0, 0, 2, 2, 2, 2, {B, Wh, R, G}},
        StretchCase{"SourcePartlyOutside", 0, 0, 4, 1, 1, 0, 2, 1, 4, 1, {G, G, K, K}},
        StretchCase{"HugeDestinationClipped", 0, 0, INT_MAX, INT_MAX, 0, 0, 2, 2, 2, 2, {R, R, R, R}},
        // Extreme negative sizes run to 2^32 pixels; the arithmetic must not overflow.
        StretchCase{"ExtremeNegativeSizes", INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                    INT_MIN, 2, 2, {K, K, K, K}},
        StretchCase{"ExtremeMirror", INT_MAX, 0, INT_MIN, 2, 0, 0, 2, 2, 2, 2, {G, G, Wh, Wh}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Masks --------------------------------------------------------------------------------------

constexpr DWORD MakeRop4(DWORD fore, DWORD back) { return ((back << 8) & 0xFF000000) | fore; }

// The transparent copy of a frame: where the mask is 1 the destination stays, where it is 0 the
// source is copied.
TEST(MaskBlit, TransparentCopy) {
    SelectedBitmap from(Painted(3, 2, {R, G, B, R, G, B}));
    SelectedBitmap to(Painted(3, 2, {Wh, Wh, Wh, Wh, Wh, Wh}));
    // Row 0 is 101 and row 1 is 010; the second byte of each row is padding.
    const uint8_t maskRows[] = {0b10100000, 0, 0b01000000, 0};
    HBITMAP mask = CreateBitmap(3, 2, 1, 1, maskRows);
    // MakeRop4 moves the truth table of the background operation into the top byte: 0x00CC0020
    // shifted left by 8 and masked is 0xCC000000, and with the foreground the code becomes
    // 0xCCAA0029. The foreground applies where the mask is 1, the background where it is 0.
    ASSERT_TRUE(MaskBlt(to.Dc, 0, 0, 3, 2, from.Dc, 0, 0, mask, 0, 0, MakeRop4(0x00AA0029, SRCCOPY)));
    EXPECT_EQ(Colors(to.Dc, 3, 2), (std::vector<COLORREF>{Wh, G, Wh, R, Wh, B}));
    DeleteObject(mask);
}

TEST(MaskBlit, MaskOffsetAndClippedDestination) {
    SelectedBitmap from(Painted(2, 1, {R, G}));
    SelectedBitmap to(Painted(2, 1, {Wh, Wh}));
    const uint8_t maskRows[] = {0b01000000, 0};   // 0 1 0
    HBITMAP mask = CreateBitmap(3, 1, 1, 1, maskRows);
    // Mask columns 1..2 (1, 0) over destination columns 1..2; column 2 lies outside the bitmap.
    ASSERT_TRUE(MaskBlt(to.Dc, 1, 0, 2, 1, from.Dc, 0, 0, mask, 1, 0, MakeRop4(0x00AA0029, SRCCOPY)));
    // Destination column 1 meets a mask bit of 1 and stays white. The 0 bit that would copy
    // belongs to the column clipped away.
    EXPECT_EQ(Colors(to.Dc, 2, 1), (std::vector<COLORREF>{Wh, Wh}));
    ASSERT_TRUE(MaskBlt(to.Dc, 0, 0, 2, 1, from.Dc, 0, 0, mask, 1, 0, MakeRop4(0x00AA0029, SRCCOPY)));
    // Now the same two mask columns fall on columns 0 and 1, so the second pixel is copied. A mask
    // read from its column 0 would have copied the first one instead.
    EXPECT_EQ(Colors(to.Dc, 2, 1), (std::vector<COLORREF>{Wh, G}));
    DeleteObject(mask);
}

// A mask must be monochrome and must cover the whole rectangle from its offset on; the three
// refused calls break the depth, the size and the offset.
TEST(MaskBlit, RefusesMasksThatCannotServe) {
    SelectedBitmap from(Painted(2, 1, {R, G}));
    SelectedBitmap to(Painted(2, 1, {Wh, Wh}));
    HBITMAP colourMask = CreateCompatibleBitmap(nullptr, 2, 1);
    HBITMAP small = CreateBitmap(1, 1, 1, 1, nullptr);
    const DWORD rop = MakeRop4(0x00AA0029, SRCCOPY);
    EXPECT_FALSE(MaskBlt(to.Dc, 0, 0, 2, 1, from.Dc, 0, 0, colourMask, 0, 0, rop));
    EXPECT_FALSE(MaskBlt(to.Dc, 0, 0, 2, 1, from.Dc, 0, 0, small, 0, 0, rop));
    EXPECT_FALSE(MaskBlt(to.Dc, 0, 0, 2, 1, from.Dc, 0, 0, small, -1, 0, rop));
    // A refused call must not have drawn part of the picture.
    EXPECT_EQ(Colors(to.Dc, 2, 1), (std::vector<COLORREF>{Wh, Wh}));
    // Without a mask the foreground operation applies everywhere.
    EXPECT_TRUE(MaskBlt(to.Dc, 0, 0, 2, 1, from.Dc, 0, 0, nullptr, 0, 0, MakeRop4(SRCCOPY, 0x00AA0029)));
    EXPECT_EQ(Colors(to.Dc, 2, 1), (std::vector<COLORREF>{R, G}));
    DeleteObject(colourMask);
    DeleteObject(small);
}

// The five-operation road of scaled transparent frames: mask into K inverted, K into M, source AND
// into M, mask AND onto the destination, M OR onto it.
TEST(MaskBlit, EmulatedTransparentStretch) {
    // The stretched copy must end as the masked copy would: red where the mask is 0, the blue
    // background where it is 1, each pixel enlarged to 2 x 2.
    SelectedBitmap frame(Painted(2, 1, {R, G}));
    const uint8_t maskRows[] = {0b01000000, 0};   // pixel 1 transparent
    SelectedBitmap mask(CreateBitmap(2, 1, 1, 1, maskRows));
    SelectedBitmap dest(Painted(4, 2, std::vector<COLORREF>(8, B)));
    SelectedBitmap m(CreateCompatibleBitmap(nullptr, 2, 1));
    SelectedBitmap k(CreateBitmap(2, 1, 1, 1, nullptr));
    // The mask bits 0, 1 become 1, 0 in k, so a set bit now means opaque.
    ASSERT_TRUE(BitBlt(k.Dc, 0, 0, 2, 1, mask.Dc, 0, 0, NOTSRCCOPY));
    // Widened with the DC's default colours, black text on white, which makes m white, black.
    ASSERT_TRUE(BitBlt(m.Dc, 0, 0, 2, 1, k.Dc, 0, 0, SRCCOPY));
    // White keeps the frame's red and black removes its green, so m is red, black. Transparent
    // pixels have to be black here, or the final OR would add their colour to the destination.
    ASSERT_TRUE(BitBlt(m.Dc, 0, 0, 2, 1, frame.Dc, 0, 0, SRCAND));
    // Mask bit 0 must turn to black and bit 1 to white, so that the AND clears the opaque pixels
    // and keeps the others whole. Other colours would tint the background.
    SetTextColor(dest.Dc, K);
    SetBkColor(dest.Dc, Wh);
    // Leaves black, black, blue, blue in each row: a hole for the frame.
    ASSERT_TRUE(StretchBlt(dest.Dc, 0, 0, 4, 2, mask.Dc, 0, 0, 2, 1, SRCAND));
    // Fills the hole: black OR red is red, and blue OR black stays blue. Both stretches use the
    // same rectangles, so the hole and the picture match pixel for pixel.
    ASSERT_TRUE(StretchBlt(dest.Dc, 0, 0, 4, 2, m.Dc, 0, 0, 2, 1, SRCPAINT));
    EXPECT_EQ(Colors(dest.Dc, 4, 2), (std::vector<COLORREF>{R, R, B, B, R, R, B, B}));
}

}  // namespace
