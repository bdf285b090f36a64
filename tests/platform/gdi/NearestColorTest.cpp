// Which colour a pixel gets when its format cannot hold the one asked for.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct NearestCase {
    const char* name;
    int bitsPerPixel;
    DWORD compression;
    DWORD masks[3];
    std::vector<RGBQUAD> colors;
    COLORREF asked;
    COLORREF set;
};

class SetPixelNearest : public ::testing::TestWithParam<NearestCase> {};

// SetPixel stores the nearest colour the format holds and returns it; GetPixel then reads it back.
TEST_P(SetPixelNearest, ReturnsTheColourActuallySet) {
    const NearestCase& row = GetParam();
    BITMAPINFO info = DibInfo(2, 2, row.bitsPerPixel, row.colors, row.compression);
    if (row.compression == BI_BITFIELDS)
        SetMasks(info, row.masks[0], row.masks[1], row.masks[2]);
    void* bits = nullptr;
    SelectedBitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_NE(section.Bitmap, nullptr);
    EXPECT_EQ(SetPixel(section.Dc, 1, 1, row.asked), row.set);
    EXPECT_EQ(GetPixel(section.Dc, 1, 1), row.set);
}

const RGBQUAD red = {0, 0, 200, 0}, green = {0, 200, 0, 0}, blue = {200, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Table, SetPixelNearest,
    ::testing::Values(
        NearestCase{"ExactTableColour", 8, BI_RGB, {}, {red, green, blue}, RGB(0, 200, 0), RGB(0, 200, 0)},
        NearestCase{"ClosestBySquaredDistance", 8, BI_RGB, {}, {red, green, blue}, RGB(150, 60, 40), RGB(200, 0, 0)},
        // (100, 100, 0) is as far from red as from green: the first entry wins.
        NearestCase{"TieGoesToFirstEntry", 8, BI_RGB, {}, {red, green, blue}, RGB(100, 100, 0), RGB(200, 0, 0)},
        NearestCase{"TieGoesToFirstEntryReversed", 8, BI_RGB, {}, {green, red, blue}, RGB(100, 100, 0), RGB(0, 200, 0)},
        // Squared distance, not the sum of differences: from black, (60, 0, 0) is nearer by sum (60
        // against 70) but (35, 35, 0) by square (2450 against 3600).
        NearestCase{"SquaredNotAbsolute", 4, BI_RGB, {}, {Quad(RGB(60, 0, 0)), Quad(RGB(35, 35, 0))},
                    RGB(0, 0, 0), RGB(35, 35, 0)},
        NearestCase{"MonochromeTable", 1, BI_RGB, {}, {Quad(0), Quad(RGB(255, 255, 255))}, RGB(200, 10, 200),
                    RGB(255, 255, 255)},
        // 5-bit levels stand for 0, 8, 16, ... with the low bits repeated: 6 is nearest 8; 4 lies
        // halfway between 0 and 8 and takes the lower.
        NearestCase{"FiveBitRoundsToNearestLevel", 16, BI_RGB, {}, {}, RGB(6, 4, 255), RGB(8, 0, 255)},
        // The top levels stand for 247 and 255: 251 is halfway and takes the lower.
        NearestCase{"FiveBitTopLevels", 16, BI_RGB, {}, {}, RGB(250, 251, 252), RGB(247, 247, 255)},
        NearestCase{"SixBitGreen", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {}, RGB(6, 6, 6), RGB(8, 4, 8)},
        NearestCase{"TrueColourIsExact", 24, BI_RGB, {}, {}, RGB(1, 2, 3), RGB(1, 2, 3)},
        NearestCase{"ThirtyTwoIsExact", 32, BI_RGB, {}, {}, RGB(254, 1, 128), RGB(254, 1, 128)}),
    [](const auto& info) { return std::string(info.param.name); });

// Conversions into an indexed format go to the nearest colour of its table too.
TEST(ConversionNearest, TwentyFourToFourBitsUsesTheVgaColours) {
    SelectedBitmap screen(CreateCompatibleBitmap(nullptr, 4, 1));
    const COLORREF asked[4] = {RGB(250, 5, 5), RGB(100, 100, 100), RGB(180, 190, 200), RGB(0, 0, 90)};
    for (int x = 0; x < 4; ++x)
        SetPixel(screen.Dc, x, 0, asked[x]);
    BITMAPINFO info = DibInfo(4, 1, 4);
    uint8_t rows[4] = {};
    ASSERT_EQ(GetDIBits(screen.Dc, screen.Bitmap, 0, 1, rows, &info, DIB_RGB_COLORS), 1);
    // VGA order: 9 red, 8 grey, 7 silver, 4 navy.
    EXPECT_EQ(rows[0], 0x98);
    EXPECT_EQ(rows[1], 0x74);
}

// Rows given in true colour land in an indexed section as its nearest entries, first on ties.
TEST(ConversionNearest, TrueColourRowsIntoAnIndexedSection) {
    BITMAPINFO info = DibInfo(4, 1, 4, {Quad(RGB(200, 0, 0)), Quad(RGB(0, 200, 0)), Quad(RGB(0, 0, 200))});
    uint8_t* bits = nullptr;
    SelectedBitmap section(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
    const uint8_t rows[12] = {0, 0, 255, /**/ 10, 190, 20, /**/ 100, 100, 0, /**/ 250, 0, 0};   // B,G,R
    BITMAPINFO in24 = DibInfo(4, 1, 24);
    ASSERT_EQ(SetDIBits(section.Dc, section.Bitmap, 0, 1, rows, &in24, DIB_RGB_COLORS), 1);
    EXPECT_EQ(bits[0], 0x01);   // red, green
    EXPECT_EQ(bits[1], 0x12);   // green and blue tie: green comes first; blue
}

// The cache of nearest answers must not mix up colours that share a slot: every colour of a long
// row gets its own answer.
TEST(ConversionNearest, ManyDistinctColoursIntoEightBits) {
    constexpr int width = 4096;
    SelectedBitmap screen(CreateCompatibleBitmap(nullptr, width, 1));
    BITMAPINFO in24 = DibInfo(width, 1, 24);
    std::vector<uint8_t> colors(DibStride(width, 24));
    for (int x = 0; x < width; ++x) {
        colors[3 * x] = uint8_t(x * 7);
        colors[3 * x + 1] = uint8_t(x >> 4);
        colors[3 * x + 2] = uint8_t(x * 13);
    }
    ASSERT_EQ(SetDIBits(screen.Dc, screen.Bitmap, 0, 1, colors.data(), &in24, DIB_RGB_COLORS), 1);
    BITMAPINFO info = DibInfo(width, 1, 8);
    std::vector<uint8_t> indices(DibStride(width, 8));
    ASSERT_EQ(GetDIBits(screen.Dc, screen.Bitmap, 0, 1, indices.data(), &info, DIB_RGB_COLORS), 1);
    for (int x = 0; x < width; x += 37) {
        const int r = uint8_t(x * 13), g = uint8_t(x >> 4), b = uint8_t(x * 7);
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& q = info.bmiColors[i];
            const int d = (q.rgbRed - r) * (q.rgbRed - r) + (q.rgbGreen - g) * (q.rgbGreen - g) +
                          (q.rgbBlue - b) * (q.rgbBlue - b);
            if (d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        EXPECT_EQ(indices[x], best) << "column " << x;
    }
}

}  // namespace
