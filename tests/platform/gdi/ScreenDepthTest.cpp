// Device-dependent bitmaps at every simulated screen depth keep the colours their format holds.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct ScreenCase {
    const char* name;
    int bitsPerPixel;
    // The number of entries is also the bitmap's width, one column per colour.
    std::vector<COLORREF> colors;   // colours the depth holds exactly
};

class ScreenDepths : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The simulated depth is shared by the whole process, so it goes back to 24 even after a
    // failed ASSERT; the hook test below expects 24.
    void TearDown() override { SetScreenBitsPerPixelForTesting(24); }
};

TEST_P(ScreenDepths, CompatibleBitmapRoundTripsThroughTwentyFourBits) {
    const ScreenCase& row = GetParam();
    SetScreenBitsPerPixelForTesting(row.bitsPerPixel);
    const int width = int(row.colors.size());
    SelectedBitmap bitmap(CreateCompatibleBitmap(nullptr, width, 2));
    ASSERT_NE(bitmap.Bitmap, nullptr);
    BITMAP description{};
    GetObject(bitmap.Bitmap, sizeof(description), &description);
    EXPECT_EQ(description.bmBitsPixel, row.bitsPerPixel);

    const size_t stride = DibStride(width, 24);
    // Row padding starts as zero here and in out, so the two buffers can be compared whole.
    std::vector<uint8_t> rows(stride * 2, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < width; ++x) {
            // The second row is shifted by one colour, so exchanged rows would not compare equal.
            const COLORREF c = row.colors[size_t((x + y) % width)];
            uint8_t* p = rows.data() + stride * size_t(y) + 3 * size_t(x);
            // A 24-bit DIB stores blue, green, red, while a COLORREF has red in its lowest byte.
            p[0] = GetBValue(c); p[1] = GetGValue(c); p[2] = GetRValue(c);
        }
    // The negative height makes the DIB top-down, so y = 0 is the top row, the one GetPixel reads
    // below.
    BITMAPINFO info = DibInfo(width, -2, 24);
    ASSERT_EQ(SetDIBits(bitmap.Dc, bitmap.Bitmap, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
    std::vector<uint8_t> out(rows.size(), 0);
    ASSERT_EQ(GetDIBits(bitmap.Dc, bitmap.Bitmap, 0, 2, out.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(out, rows);
    for (int x = 0; x < width; ++x)
        EXPECT_EQ(GetPixel(bitmap.Dc, x, 0), row.colors[size_t(x)]);
}

// Each 16-bit channel is a five-bit value with its top bits repeated: 16 gives 128 + 4 = 132, and
// 12 gives 96 + 3 = 99.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenDepths,
    ::testing::Values(
        ScreenCase{"Mono", 1, {RGB(0, 0, 0), RGB(255, 255, 255)}},
        ScreenCase{"Vga", 4, {RGB(0, 0, 0), RGB(128, 0, 0), RGB(192, 192, 192), RGB(0, 255, 255), RGB(255, 255, 255)}},
        ScreenCase{"Halftone", 8,
                   {RGB(0, 0, 0), RGB(51, 102, 153), RGB(255, 204, 0), RGB(192, 220, 192), RGB(255, 251, 240)}},
        ScreenCase{"HighColour", 16, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(132, 8, 247), RGB(66, 99, 16)}},
        ScreenCase{"TrueColour", 24, {RGB(1, 2, 3), RGB(250, 128, 7)}},
        ScreenCase{"TrueColour32", 32, {RGB(1, 2, 3), RGB(250, 128, 7)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Depths a screen cannot have are ignored by the hook.
TEST(ScreenDepthHook, IgnoresImpossibleDepths) {
    SetScreenBitsPerPixelForTesting(12);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 24);
    ReleaseDC(nullptr, screen);
}

}  // namespace
