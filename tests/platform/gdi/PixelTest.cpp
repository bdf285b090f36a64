/*
 * Tests GetPixel and SetPixel on small bitmaps: positions outside, corners inside, the mix mode
 * and a missing DC. SetPixel returns the colour it stored, and both functions report failure as
 * CLR_INVALID.
 */
#include "GdiTestSupport.h"

#include <gtest/gtest.h>
#include <climits>

namespace {

struct Position {
    int x, y;
};

class OutsideTheBitmap : public ::testing::TestWithParam<Position> {};

TEST_P(OutsideTheBitmap, GetAndSetPixelRefuseWithoutTouchingAnything) {
    const Position p = GetParam();
    SelectedBitmap canvas(CreateCompatibleBitmap(nullptr, 3, 2));
    // A copy of all the pixel bytes, so that a stray write to a neighbouring row or pixel shows up
    // too.
    const std::vector<uint8_t> before = canvas.Bitmap->Pixels;
    EXPECT_EQ(SetPixel(canvas.Dc, p.x, p.y, RGB(255, 255, 255)), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.Dc, p.x, p.y), CLR_INVALID);
    EXPECT_EQ(canvas.Bitmap->Pixels, before);
}

// Valid positions are x 0 to 2 and y 0 to 1, so 3 and 2 are the first ones outside. The INT_MIN
// and INT_MAX rows need the range check to come before any offset is computed.
INSTANTIATE_TEST_SUITE_P(Table, OutsideTheBitmap,
                         ::testing::Values(Position{-1, 0}, Position{0, -1}, Position{3, 0}, Position{0, 2},
                                           Position{INT_MIN, INT_MIN}, Position{INT_MAX, 1}));

TEST(Pixels, InsideCornersWork) {
    SelectedBitmap canvas(CreateCompatibleBitmap(nullptr, 3, 2));
    EXPECT_EQ(SetPixel(canvas.Dc, 2, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(SetPixel(canvas.Dc, 0, 0, RGB(4, 5, 6)), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(canvas.Dc, 2, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.Dc, 0, 0), RGB(4, 5, 6));
    // A pixel not yet written reads as black.
    EXPECT_EQ(GetPixel(canvas.Dc, 1, 0), RGB(0, 0, 0));
}

// The pen's mix mode does not apply to single pixels.
TEST(Pixels, SetPixelIgnoresTheMixMode) {
    SelectedBitmap canvas(CreateCompatibleBitmap(nullptr, 1, 1));
    SetROP2(canvas.Dc, R2_XORPEN);
    SetPixel(canvas.Dc, 0, 0, RGB(10, 20, 30));
    // The second write is the telling one: with XOR, 10 ^ 10 would give 0 in each channel and
    // leave the pixel black.
    EXPECT_EQ(SetPixel(canvas.Dc, 0, 0, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(canvas.Dc, 0, 0), RGB(10, 20, 30));
}

TEST(Pixels, NoDcMeansInvalid) {
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(nullptr, 0, 0, 0), CLR_INVALID);
}

}  // namespace
