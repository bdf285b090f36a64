// Text on bitmaps of every depth: the text colour's stored value inside the cell, nothing outside.
#include "TextFixture.h"

namespace texttest {
namespace {

// Draws one string on a bitmap of each tested depth and compares the stored pixel values with the
// ground and the text colour. MakeBitmap supplies the bitmap and, up to 8 bits, its colour table.
// The test fills it with green, keeps a copy of the bytes, draws in magenta past the right edge,
// and then checks both the pixels and the row padding.
GdiBitmap MakeBitmap(int bitsPerPixel, int32_t width, int32_t height) {
    GdiBitmap bitmap;
    bitmap.Width = width;
    bitmap.Height = height;
    bitmap.BitsPerPixel = bitsPerPixel;
    bitmap.IsDIBSection = true;
    if (bitsPerPixel <= 8) {
        const int entries = 1 << bitsPerPixel;
        for (int i = 0; i < entries; ++i) {
            const BYTE level = BYTE(i * 255 / (entries - 1));
            // RGBQUAD starts with blue, then green and red. Level 0 therefore gives pure green and
            // level 255 magenta, so both test colours are in the table even at 1 bit, where it has
            // just these two entries.
            bitmap.ColorTable.push_back(RGBQUAD{level, BYTE(255 - level), level, 0});
        }
    }
    bitmap.Pixels.assign(bitmap.Stride() * size_t(height), 0);
    return bitmap;
}

class BitmapDepths : public ::testing::TestWithParam<int> {};

TEST_P(BitmapDepths, TextWritesTheStoredValueOfItsColourInsideItsCell) {
    GdiBitmap bitmap = MakeBitmap(GetParam(), 203, 41);   // odd width: rows end in padding
    const uint32_t ground = bitmap.ValueOf(RGB(0, 255, 0));
    for (int32_t y = 0; y < bitmap.Height; ++y)
        for (int32_t x = 0; x < bitmap.Width; ++x) bitmap.SetValue(x, y, ground);
    const std::vector<uint8_t> before = bitmap.Pixels;
    std::unique_ptr<GdiFont> font = MakeFont({.Height = -18});
    DeviceContext dc;
    dc.Bitmap = &bitmap;
    dc.Font = font.get();
    dc.BkMode = TRANSPARENT;
    dc.TextColor = RGB(255, 0, 255);
    const uint32_t ink = bitmap.ValueOf(dc.TextColor);
    // With equal values, ink could not be told from ground below.
    ASSERT_NE(ink, ground);

    const std::string text = "Depth test";
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32(&dc, text.data(), int(text.size()), &extent));
    ASSERT_TRUE(TextOut(&dc, 150, 5, text.data(), int(text.size())));   // runs off the right edge

    size_t inked = 0;
    for (int32_t y = 0; y < bitmap.Height; ++y)
        for (int32_t x = 0; x < bitmap.Width; ++x) {
            const uint32_t value = bitmap.GetValue(x, y);
            if (value == ground) continue;
            ++inked;
            ASSERT_EQ(value, ink) << x << "," << y;
            // One pixel of overhang to the left of x 150 is allowed.
            ASSERT_GE(x, 149);
            ASSERT_GE(y, 5);
            ASSERT_LT(y, 5 + extent.cy);
        }
    EXPECT_GT(inked, 0u);
    // The padding at the end of each row is left alone.
    const size_t usedBytes = (size_t(bitmap.Width) * size_t(bitmap.BitsPerPixel) + 7) / 8;
    const size_t usedBits = size_t(bitmap.Width) * size_t(bitmap.BitsPerPixel);
    for (int32_t y = 0; y < bitmap.Height; ++y) {
        const uint8_t* row = bitmap.Row(y);
        const uint8_t* old = before.data() + size_t(y) * bitmap.Stride();
        for (size_t i = usedBytes; i < bitmap.Stride(); ++i) ASSERT_EQ(row[i], old[i]);
        if (usedBits % 8 != 0) {
            // Spare bits share the last used byte with pixels. At 1 bit, 203 pixels fill 25 bytes
            // and 3 bits, so the mask is 0xFF >> 3 = 0x1F.
            const uint8_t spare = uint8_t(0xFF >> (usedBits % 8));
            ASSERT_EQ(row[usedBytes - 1] & spare, old[usedBytes - 1] & spare);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapDepths, ::testing::Values(1, 4, 8, 16, 24, 32));

}  // namespace
}  // namespace texttest
