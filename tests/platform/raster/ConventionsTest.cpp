// The documented conventions of the primitives: bounding boxes, reversed corners, the pen position,
// clear pens and brushes, unusable point counts.
#include "SceneRunner.h"
#include <gtest/gtest.h>

namespace {

using rastertest::Canvas;
// Draws primitives on small white canvases and compares single pixels, or the bounding box of
// everything painted, with the expected result. Each test sets up the pen, brush and modes on its
// own canvas before drawing, so no drawing state passes between tests. Drawn condenses a canvas
// into an Extent for the tests about boxes and about blank results. Colours read back through Rgb
// have the form 0xRRGGBB.
constexpr uint32_t White = 0xFFFFFF, Black = 0x000000, Red = 0xFF0000;

// The box of pixels that differ from white; empty (x0 > x1) when none do.
struct Extent {
    // The bounds start inverted, so the first painted pixel replaces all four through min and max:
    // a lone pixel at (3,4) gives 3, 4, 3, 4. With nothing painted X1 stays -1, which is what
    // Empty tests.
    int X0 = 1 << 30, Y0 = 1 << 30, X1 = -1, Y1 = -1;
    bool Empty() const { return X1 < 0; }
};
// Scans the whole bitmap and returns inclusive bounds. Paint that is itself white goes unnoticed,
// so callers need a pen or brush of another colour.
Extent Drawn(const Canvas& c) {
    Extent e;
    for (int y = 0; y < c.Bitmap.Height; ++y)
        for (int x = 0; x < c.Bitmap.Width; ++x)
            if (c.Rgb(x, y) != White) {
                e.X0 = std::min(e.X0, x);
                e.Y0 = std::min(e.Y0, y);
                e.X1 = std::max(e.X1, x);
                e.Y1 = std::max(e.Y1, y);
            }
    return e;
}

TEST(CurrentPosition, LineToDrawsUpToButNotIncludingItsEndAndMovesThere) {
    Canvas c(60, 20);
    MoveToEx(&c.Dc, 10, 10, nullptr);
    // Paints x 10 to 49. Leaving out the end lets a following LineTo start at 50 without painting
    // the joint twice, yet the position still becomes (50,10).
    LineTo(&c.Dc, 50, 10);
    EXPECT_EQ(c.Rgb(10, 10), Black);
    EXPECT_EQ(c.Rgb(49, 10), Black);
    EXPECT_EQ(c.Rgb(50, 10), White);
    POINT p{};
    GetCurrentPositionEx(&c.Dc, &p);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 10);
}

TEST(CurrentPosition, OnlyTheToPrimitivesMoveIt) {
    Canvas c(40, 40);
    const POINT curve[3] = {{5, 30}, {20, 30}, {25, 5}};
    const POINT line[2] = {{1, 1}, {30, 2}};
    MoveToEx(&c.Dc, 3, 4, nullptr);
    // The four calls from here run between setting the position and reading it, so finding (3,4)
    // afterwards clears all of them at once.
    Polyline(&c.Dc, line, 2);
    Polygon(&c.Dc, curve, 3);
    Rectangle(&c.Dc, 1, 1, 9, 9);
    Ellipse(&c.Dc, 1, 1, 9, 9);
    POINT p{};
    GetCurrentPositionEx(&c.Dc, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    // Three points suffice because the current position serves as the curve's start. The position
    // then becomes the last point, (25,5), from which PolylineTo carries on.
    PolyBezierTo(&c.Dc, curve, 3);
    GetCurrentPositionEx(&c.Dc, &p);
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, 5);
    PolylineTo(&c.Dc, line, 2);
    GetCurrentPositionEx(&c.Dc, &p);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 2);
    POINT previous{};
    // The old position comes back through the last argument; 30 is the x where PolylineTo stopped.
    MoveToEx(&c.Dc, 7, 8, &previous);
    EXPECT_EQ(previous.x, 30);
}

struct BoxCase {
    const char* Name;
    int X1, Y1, X2, Y2;
};

class FigureBox : public testing::TestWithParam<BoxCase> {};

TEST_P(FigureBox, RectangleAndEllipseCoverTheBoxWithoutItsRightAndBottomEdges) {
    const BoxCase& b = GetParam();
    // Both functions share one signature, so a single loop can call them through pointers. The
    // corners may come in either order: 20,5 to 3,30 must paint x 3 to 19 and y 5 to 29, the
    // higher coordinate being left out on each axis.
    for (auto draw : {&Rectangle, &Ellipse}) {
        Canvas c(40, 40);
        draw(&c.Dc, b.X1, b.Y1, b.X2, b.Y2);
        const Extent e = Drawn(c);
        EXPECT_EQ(e.X0, std::min(b.X1, b.X2)) << b.Name;
        EXPECT_EQ(e.Y0, std::min(b.Y1, b.Y2)) << b.Name;
        EXPECT_EQ(e.X1, std::max(b.X1, b.X2) - 1) << b.Name;
        EXPECT_EQ(e.Y1, std::max(b.Y1, b.Y2) - 1) << b.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, FigureBox,
                         testing::Values(BoxCase{"TopLeftFirst", 10, 10, 20, 20}, BoxCase{"BottomRightFirst", 20, 20, 10, 10},
                                         BoxCase{"TopRightFirst", 20, 5, 3, 30}, BoxCase{"BottomLeftFirst", 3, 30, 20, 5}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Rectangle, DefaultPenOutlinesAndBrushFills) {
    Canvas c(30, 30);
    c.UseSolidBrush(RGB(255, 0, 0));
    // The box covers pixels 10 to 19. The outline takes 10 and 19, which leaves 11 to 18 for the
    // brush.
    Rectangle(&c.Dc, 10, 10, 20, 20);
    EXPECT_EQ(c.Rgb(10, 10), Black);
    EXPECT_EQ(c.Rgb(19, 19), Black);
    EXPECT_EQ(c.Rgb(15, 10), Black);
    EXPECT_EQ(c.Rgb(11, 11), Red);
    EXPECT_EQ(c.Rgb(18, 18), Red);
    EXPECT_EQ(c.Rgb(20, 20), White);
}

TEST(Rectangle, AClearPenDrawsNoOutlineAndFillsOnePixelLess) {
    Canvas c(30, 30);
    c.UsePen(PS_NULL, 1, 0);
    c.UseSolidBrush(RGB(255, 0, 0));
    // With a pen this box would reach pixel 19. Without one the fill ends at 18 on the right and
    // bottom, but still starts at 10.
    Rectangle(&c.Dc, 10, 10, 20, 20);
    const Extent e = Drawn(c);
    EXPECT_EQ(e.X0, 10);
    EXPECT_EQ(e.Y0, 10);
    EXPECT_EQ(e.X1, 18);
    EXPECT_EQ(e.Y1, 18);
    EXPECT_EQ(c.Rgb(10, 10), Red);
}

TEST(Figures, AClearBrushLeavesTheInsideAlone) {
    Canvas c(30, 30);
    c.UseNullBrush();
    // Marks the centre pixel by changing its first byte, which is blue, at three bytes per pixel.
    // On a plain white background a wrongly applied white fill would go unseen; here it would turn
    // 0xFFFF12 back into 0xFFFFFF.
    c.Bitmap.Row(15)[3 * 15] = 0x12;
    Ellipse(&c.Dc, 5, 5, 25, 25);
    EXPECT_EQ(c.Rgb(15, 15), 0xFFFF12u);
    EXPECT_EQ(c.Rgb(5, 15), Black);
}

struct FillRectCase {
    const char* Name;
    RECT Box;
    Extent Painted;   // inclusive
};

class FillRectExtent : public ::testing::TestWithParam<FillRectCase> {};

TEST_P(FillRectExtent, PaintsTheBoxInTheBrushColour) {
    Canvas c(30, 30);
    c.UseSolidBrush(RGB(0, 0, 255));
    FillRect(&c.Dc, &GetParam().Box, c.Dc.Brush);
    const Extent e = Drawn(c);
    const Extent& want = GetParam().Painted;
    EXPECT_EQ(e.X0, want.X0);
    EXPECT_EQ(e.X1, want.X1);
    EXPECT_EQ(e.Y0, want.Y0);
    EXPECT_EQ(e.Y1, want.Y1);
}

// Reversed corners fill from the lower one plus one to the higher one, inclusive.
INSTANTIATE_TEST_SUITE_P(Corners, FillRectExtent,
                         ::testing::Values(FillRectCase{"InOrder", {10, 10, 20, 20}, {.X0 = 10, .Y0 = 10, .X1 = 19, .Y1 = 19}},
                                           FillRectCase{"Reversed", {20, 20, 10, 10}, {.X0 = 11, .Y0 = 11, .X1 = 20, .Y1 = 20}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FrameRect, DrawsAOnePixelBorderWithTheBrushAndNothingWhenReversed) {
    Canvas c(30, 30);
    c.UseSolidBrush(RGB(0, 0, 255));
    const RECT r{10, 10, 20, 20};
    FrameRect(&c.Dc, &r, c.Dc.Brush);
    EXPECT_EQ(c.Rgb(10, 15), 0x0000FFu);
    EXPECT_EQ(c.Rgb(19, 15), 0x0000FFu);
    EXPECT_EQ(c.Rgb(15, 19), 0x0000FFu);
    EXPECT_EQ(c.Rgb(15, 15), White);
    // Each rectangle is reversed on one axis only, so either reversal alone has to suppress the
    // frame.
    for (const RECT reversed : {RECT{20, 10, 10, 20}, RECT{10, 20, 20, 10}}) {
        Canvas d(30, 30);
        d.UseSolidBrush(RGB(0, 0, 255));
        FrameRect(&d.Dc, &reversed, d.Dc.Brush);
        EXPECT_TRUE(Drawn(d).Empty());
    }
}

TEST(PointLists, UnusableCountsDrawNothing) {
    const POINT p[5] = {{1, 1}, {20, 5}, {5, 20}, {25, 25}, {2, 28}};
    Canvas c(30, 30);
    // A Bezier list needs a start plus three points per curve, so 5 and 0 are refused.
    // PolyBezierTo takes its start from the current position and needs a multiple of three, so 4
    // is refused there. The final call with 4 points shows that the canvas stayed blank because of
    // the counts.
    EXPECT_FALSE(PolyBezier(&c.Dc, p, 5));
    EXPECT_FALSE(PolyBezier(&c.Dc, p, 0));
    EXPECT_FALSE(PolyBezierTo(&c.Dc, p, 4));
    Polyline(&c.Dc, p, 1);
    Polygon(&c.Dc, p, 0);
    EXPECT_TRUE(Drawn(c).Empty());
    EXPECT_TRUE(PolyBezier(&c.Dc, p, 4));
    EXPECT_FALSE(Drawn(c).Empty());
}

TEST(Polygon, AlternateLeavesTheStarsCentreAndWindingFillsIt) {
    // From (20,22) a ray to the right crosses two edges, near x 26 and x 28, both running
    // downwards. Two crossings are even, so ALTERNATE treats the centre as outside, while the
    // winding number of 2 is non-zero, so WINDING fills it. The tip at (20,8) is enclosed once and
    // is filled in both modes.
    const POINT star[5] = {{20, 2}, {31, 38}, {2, 14}, {38, 14}, {9, 38}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(40, 40);
        c.UseSolidBrush(RGB(255, 0, 0));
        c.Dc.PolyFillMode = mode;
        Polygon(&c.Dc, star, 5);
        EXPECT_EQ(c.Rgb(20, 22), mode == WINDING ? Red : White) << mode;
        EXPECT_EQ(c.Rgb(20, 8), Red);
    }
}

TEST(Hatches, GapsTakeTheBackgroundWhenOpaqueAndStayWhenTransparent) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(16, 16);
        c.UseHatchBrush(HS_HORIZONTAL, RGB(0, 0, 255));
        c.Dc.BkMode = mode;
        c.Dc.BkColor = RGB(0, 255, 0);
        const RECT r{0, 0, 16, 16};
        FillRect(&c.Dc, &r, c.Dc.Brush);
        // Rows 3 and 11 both carry a line because the hatch repeats every 8 rows. Row 4 lies in a
        // gap, where the background mode decides the colour.
        EXPECT_EQ(c.Rgb(5, 3), 0x0000FFu);
        EXPECT_EQ(c.Rgb(5, 11), 0x0000FFu);
        EXPECT_EQ(c.Rgb(5, 4), mode == OPAQUE ? 0x00FF00u : White);
    }
}

TEST(Dashes, ThePatternContinuesFromOneSegmentToTheNext) {
    Canvas c(40, 20);
    c.UsePen(PS_DASH, 1, 0);
    c.Dc.BkMode = TRANSPARENT;
    // The first segment uses 10 pixels, x 0 to 9, so (10,y) is pixel number 10 + y of the pattern.
    // The 18-pixel dash therefore ends at y 8, the gap covers y 9 to 14, and the next dash starts
    // at y 15.
    const POINT p[3] = {{0, 1}, {10, 1}, {10, 19}};
    Polyline(&c.Dc, p, 3);
    EXPECT_EQ(c.Rgb(10, 8), Black);    // the dash's 18th pixel, on the second segment
    EXPECT_EQ(c.Rgb(10, 9), White);    // then the gap of 6
    EXPECT_EQ(c.Rgb(10, 14), White);
    EXPECT_EQ(c.Rgb(10, 15), Black);
}

}  // namespace

namespace {

TEST(PatBlt, OperationsWithoutAPatternNeedNoBrush) {
    struct Case {
        DWORD Rop;
        uint32_t Before, After;
    };
    for (const Case k : {Case{BLACKNESS, 0x123456, 0x000000}, Case{WHITENESS, 0x123456, 0xFFFFFF},
                         Case{DSTINVERT, 0x123456, 0xEDCBA9}}) {
        rastertest::Canvas c(4, 4);
        c.UseNullBrush();
        // Pixels are stored blue first, so these bytes read back as 0x123456. A row of 4 pixels
        // fills 12 bytes, a multiple of four, so stepping by three stays aligned with the pixels.
        for (size_t i = 0; i < c.Bitmap.Pixels.size(); i += 3) {
            c.Bitmap.Pixels[i] = 0x56;
            c.Bitmap.Pixels[i + 1] = 0x34;
            c.Bitmap.Pixels[i + 2] = 0x12;
        }
        // Covers pixels 1 and 2 on both axes, so (0,0) must keep its old value. DSTINVERT flips
        // each bit: 0x12 becomes 0xED.
        EXPECT_TRUE(PatBlt(&c.Dc, 1, 1, 2, 2, k.Rop));
        EXPECT_EQ(c.Rgb(1, 1), k.After) << k.Rop;
        EXPECT_EQ(c.Rgb(0, 0), k.Before) << k.Rop;
    }
}

TEST(PatBlt, PatternOperationsUseTheBrushAndNegativeSizesExtendLeftAndUp) {
    rastertest::Canvas c(10, 10);
    c.UseSolidBrush(RGB(0, 0, 255));
    PatBlt(&c.Dc, 6, 6, -3, -2, PATCOPY);   // x 3..5, y 4..5
    EXPECT_EQ(c.Rgb(3, 4), 0x0000FFu);
    EXPECT_EQ(c.Rgb(5, 5), 0x0000FFu);
    EXPECT_EQ(c.Rgb(6, 6), 0xFFFFFFu);
    EXPECT_EQ(c.Rgb(2, 4), 0xFFFFFFu);
    // PATINVERT XORs the brush into the bitmap: blue over blue gives 0, and blue over white gives
    // 0xFFFF00.
    PatBlt(&c.Dc, 0, 0, 10, 10, PATINVERT);
    EXPECT_EQ(c.Rgb(3, 4), 0x000000u);
    EXPECT_EQ(c.Rgb(0, 0), 0xFFFF00u);
}

}  // namespace
