// Turned text runs along its baseline from the reference point, the top left of its first cell.
#include "TextFixture.h"

namespace texttest {
namespace {

struct TurnCase {
    const char* Name;
    LONG Escapement;
    // The cell box relative to the reference point, in units of the unrotated width (w) and height (h):
    // each corner is a * w + b * h.
    int LeftW, LeftH, TopW, TopH, RightW, RightH, BottomW, BottomH;
};

class TurnedText : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedText, LandsInTheTurnedCell) {
    const TurnCase& c = GetParam();
    Page page(300, 300, White, {.Height = -20, .Escapement = c.Escapement});
    const std::string text = "Turned";
    const SIZE extent = page.Extent(text);
    const int x = 150, y = 150;
    ASSERT_TRUE(page.Draw(x, y, text));
    const auto at = [&](int w, int h) { return w * extent.cx + h * extent.cy; };
    const Box cell{x + at(c.LeftW, c.LeftH), y + at(c.TopW, c.TopH), x + at(c.RightW, c.RightH),
                   y + at(c.BottomW, c.BottomH)};
    const Box slack{cell.Left - 1, cell.Top - 1, cell.Right + 1, cell.Bottom + 1};
    const Box ink = BoxOf(page, Black);
    ASSERT_FALSE(ink.Empty());
    EXPECT_TRUE(ink.Inside(slack)) << ink << " not inside " << cell;
    // The ink runs the length of the text along the turned baseline.
    const bool upright = c.Escapement % 1800 != 0;
    EXPECT_GT(upright ? ink.Height() : ink.Width(), extent.cx * 3 / 4);
    EXPECT_LT(upright ? ink.Width() : ink.Height(), extent.cy + 2);
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnedText,
                         ::testing::Values(TurnCase{"Zero", 0, 0, 0, 0, 0, 1, 0, 0, 1},
                                           TurnCase{"Up", 900, 0, 0, -1, 0, 0, 1, 0, 0},
                                           TurnCase{"UpsideDown", 1800, -1, 0, 0, -1, 0, 0, 0, 0},
                                           TurnCase{"Down", 2700, 0, -1, 0, 0, 0, 0, 1, 0},
                                           TurnCase{"FullTurnIsZero", 3600, 0, 0, 0, 0, 1, 0, 0, 1},
                                           TurnCase{"NegativeQuarterIsDown", -900, 0, -1, 0, 0, 0, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TurnedText, ExtentIsTheUnrotatedOne) {
    Page flat(10, 10, White, {.Height = -20});
    const SIZE reference = flat.Extent("Measure me");
    for (LONG escapement : {1, 450, 900, 1234, 1800, 2700, -450}) {
        Page turned(10, 10, White, {.Height = -20, .Escapement = escapement});
        const SIZE extent = turned.Extent("Measure me");
        EXPECT_EQ(extent.cx, reference.cx) << escapement;
        EXPECT_EQ(extent.cy, reference.cy) << escapement;
    }
}

TEST(TurnedText, HalfTurnMirrorsTheInkThroughTheReferencePoint) {
    // Turning by 180 degrees maps the cell [x, x + w) x [y, y + h) onto (x - w, x] x (y - h, y]: the ink
    // box of the turned text is the flat one mirrored through the reference point, give or take a pixel
    // of rounding.
    Page flat(300, 200, White, {.Height = -24});
    Page turned(300, 200, White, {.Height = -24, .Escapement = 1800});
    const int x = 150, y = 100;
    ASSERT_TRUE(flat.Draw(x, y, "Mirror"));
    ASSERT_TRUE(turned.Draw(x, y, "Mirror"));
    const Box a = BoxOf(flat, Black), b = BoxOf(turned, Black);
    EXPECT_NEAR(b.Left, 2 * x - a.Right, 2);
    EXPECT_NEAR(b.Right, 2 * x - a.Left, 2);
    EXPECT_NEAR(b.Top, 2 * y - a.Bottom, 2);
    EXPECT_NEAR(b.Bottom, 2 * y - a.Top, 2);
}

TEST(TurnedText, OpaqueBackgroundTurnsWithTheText) {
    Page page(200, 200, Red, {.Height = -16, .Escapement = 900});
    page.Dc.BkMode = OPAQUE;
    page.Dc.BkColor = Blue;
    const SIZE extent = page.Extent("Up");
    ASSERT_TRUE(page.Draw(100, 150, "Up"));
    const Box painted = BoxOf(page, Red, /*other=*/true);
    EXPECT_EQ(painted.Left, 100);
    EXPECT_EQ(painted.Right, 100 + extent.cy);
    EXPECT_EQ(painted.Top, 150 - extent.cx);
    EXPECT_EQ(painted.Bottom, 150);
}

}  // namespace
}  // namespace texttest
