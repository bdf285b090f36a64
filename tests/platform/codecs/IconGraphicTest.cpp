// The icon graphic drawn on bitmaps: the screen ANDed with the mask, then XORed with the colour image.
#include "platform/vcl/Icon.h"
#include "tests/platform/codecs/IconFixture.h"
#include "tests/platform/codecs/StreamFixture.h"
#include <gtest/gtest.h>

namespace {

// A 6 x 4 icon: the left half transparent, the right half blue; one inverting pixel (transparent in
// the mask with a white colour) at (0, 0), which the system's drawing turns into the screen's inverse.
TIconFixtureEntry HalfBlue(uint16_t bits) {
    TIconFixtureEntry e;
    e.Width = 6;
    e.Height = 4;
    e.BitsPerPixel = bits;
    if (bits <= 8) {
        e.Colors.assign(size_t(1) << bits, RGBQUAD{0, 0, 0, 0});
        e.Colors[1] = RGBQUAD{255, 0, 0, 0};       // blue
        e.Colors[0] = RGBQUAD{0, 0, 0, 0};         // black: leaves the screen under the mask
        if (bits > 1) e.Colors[2] = RGBQUAD{255, 255, 255, 0};
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool right = x >= 3;
            const bool inverting = x == 0 && y == 0 && bits > 1;
            e.Transparent.push_back(uint8_t(!right));
            if (bits <= 8) e.Pixels.push_back(right ? 1u : inverting ? 2u : 0u);
            else e.Pixels.push_back(right ? 0x7F0000FFu : inverting ? 0x00FFFFFFu : 0u);   // alpha ignored
        }
    return e;
}

class IconDrawing : public ::testing::TestWithParam<uint16_t> {};

TEST_P(IconDrawing, TransparentPixelsKeepWhatLiesBeneath) {
    TIcon icon;
    icon.LoadFromStream(*StreamOf(BuildIconFile({HalfBlue(GetParam())})));
    ASSERT_EQ(icon.Width(), 6);
    ASSERT_EQ(icon.Height(), 4);
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
    bitmap.Canvas().Draw(2, 3, icon);
    TCanvas& canvas = bitmap.Canvas();
    EXPECT_EQ(canvas.Pixels(2 + 1, 3 + 1), clRed);    // transparent: the red beneath
    EXPECT_EQ(canvas.Pixels(2 + 4, 3 + 2), clBlue);   // opaque: the icon's colour
    EXPECT_EQ(canvas.Pixels(1, 1), clRed);            // outside the icon
    EXPECT_EQ(canvas.Pixels(2 + 6, 3), clRed);
    if (GetParam() > 1) {
        EXPECT_EQ(canvas.Pixels(2, 3), clAqua);   // red inverted
    }
    EXPECT_EQ(canvas.CopyMode(), cmSrcCopy);           // the canvas's copy mode is put back
}

INSTANTIATE_TEST_SUITE_P(Icon, IconDrawing, ::testing::Values(1, 4, 8, 24, 32));

TEST(IconGraphic, FailsForAnythingButAnIconAndKeepsWhatItHad) {
    TIcon icon;
    icon.LoadFromStream(*StreamOf(BuildIconFile({HalfBlue(8)})));
    TIconFixtureEntry png = HalfBlue(32);
    png.Png = true;
    for (const auto& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{0, 0, 1, 0}, BuildIconFile({png})}) {
        try {
            icon.LoadFromStream(*StreamOf(bytes));
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Icon image is not valid");
        }
        EXPECT_EQ(icon.Width(), 6);
    }
}

TEST(IconGraphic, SavesTheFileItLoadedAndCopies) {
    const auto file = BuildIconFile({HalfBlue(4)});
    TIcon icon;
    icon.LoadFromStream(*StreamOf(file));
    TMemoryStream out;
    icon.SaveToStream(out);
    EXPECT_EQ(BytesOf(out), file);
    TIcon copy;
    copy.Assign(&icon);
    EXPECT_EQ(copy.Width(), 6);
    EXPECT_THROW(copy.SetWidth(3), EInvalidGraphicOperation);
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
}

}  // namespace
