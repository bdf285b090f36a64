// Properties that hold whatever the exact pixels: figures stay in their boxes, circles are symmetric,
// outlines enclose their fills, wide pens stay within half their width of the outline.
#include "SceneRunner.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

using rastertest::Canvas;
// Sweeps figures over many box sizes and pen widths and tests general properties of the painted
// pixels, not exact images. The figure tests run once per entry of Figures, whose wrappers hide
// each primitive's extra arguments so that a test passes only a box. Boxes sit inside a white
// border, so paint that strays outside them lands on the canvas and can be seen. Circles and lines
// have properties of their own and are tested apart.
constexpr uint32_t White = 0xFFFFFF, Red = 0xFF0000;
// Must exceed the furthest reach being tested. The widest pen, 10, may extend 5 pixels, so 12
// leaves room for a stray pixel to show up.
constexpr int Margin = 12;

using Figure = std::function<void(HDC, int, int, int, int)>;
struct NamedFigure {
    const char* Name;
    Figure Draw;
};

// The extra arguments are derived from the box, so they scale with it. RoundRect adds 1 to its
// corner height, which keeps it above zero for boxes less than 3 pixels high.
const NamedFigure Figures[] = {
    {"Rectangle", [](HDC dc, int l, int t, int r, int b) { Rectangle(dc, l, t, r, b); }},
    {"Ellipse", [](HDC dc, int l, int t, int r, int b) { Ellipse(dc, l, t, r, b); }},
    {"RoundRect", [](HDC dc, int l, int t, int r, int b) { RoundRect(dc, l, t, r, b, (r - l) / 2, (b - t) / 3 + 1); }},
    {"Arc", [](HDC dc, int l, int t, int r, int b) { Arc(dc, l, t, r, b, r, t, l, b); }},
    {"Chord", [](HDC dc, int l, int t, int r, int b) { Chord(dc, l, t, r, b, r, (t + b) / 2, l, t); }},
    {"Pie", [](HDC dc, int l, int t, int r, int b) { Pie(dc, l, t, r, b, l, t, r, (t + b) / 2); }},
};

class FigureInvariant : public testing::TestWithParam<NamedFigure> {};

// The box of non-white pixels lies within [l - grow, r - 1 + grow] x [t - grow, b - 1 + grow].
void ExpectWithin(const Canvas& c, int l, int t, int r, int b, int grow, const std::string& what) {
    for (int y = 0; y < c.Bitmap.Height; ++y)
        for (int x = 0; x < c.Bitmap.Width; ++x)
            if (c.Rgb(x, y) != White) {
                // The right and bottom edges are exclusive, hence the - 1: a box from 12 to 20
                // with grow 2 allows x 10 to 21. A failed ASSERT leaves only this helper, so the
                // caller goes on to its next size and each canvas reports at most one pixel.
                ASSERT_TRUE(x >= l - grow && x <= r - 1 + grow && y >= t - grow && y <= b - 1 + grow)
                    << what << " pixel (" << x << "," << y << ")";
            }
}

TEST_P(FigureInvariant, ThinPensAndFillsNeverLeaveTheBox) {
    for (int penWidth : {0, 1})
        for (int w = 1; w <= 16; ++w)
            for (int h = 1; h <= 16; h += 3) {
                Canvas c(w + 2 * Margin, h + 2 * Margin);
                c.UsePen(PS_SOLID, penWidth, 0);
                c.UseSolidBrush(RGB(255, 0, 0));
                GetParam().Draw(&c.Dc, Margin, Margin, Margin + w, Margin + h);
                // No growth is allowed, even for a box of a single pixel, where outline and fill
                // compete for the same spot.
                ExpectWithin(c, Margin, Margin, Margin + w, Margin + h, 0,
                             std::string(GetParam().Name) + " " + std::to_string(w) + "x" + std::to_string(h));
            }
}

TEST_P(FigureInvariant, WidePensStayWithinHalfTheirWidthRoundedUp) {
    for (int penWidth = 2; penWidth <= 10; ++penWidth)
        for (int size : {3, 8, 17}) {
            Canvas c(size + 2 * Margin, size + 2 * Margin);
            c.UsePen(PS_SOLID, penWidth, 0);
            GetParam().Draw(&c.Dc, Margin, Margin, Margin + size, Margin + size);
            // Half the width is rounded up, so pens of width 5 and 6 may both reach 3 pixels
            // beyond the box.
            ExpectWithin(c, Margin, Margin, Margin + size, Margin + size, (penWidth + 1) / 2,
                         std::string(GetParam().Name) + " width " + std::to_string(penWidth));
        }
}

TEST_P(FigureInvariant, InsideFramePensStayInTheBox) {
    for (int penWidth = 2; penWidth <= 10; ++penWidth) {
        Canvas c(20 + 2 * Margin, 20 + 2 * Margin);
        c.UsePen(PS_INSIDEFRAME, penWidth, 0);
        GetParam().Draw(&c.Dc, Margin, Margin, Margin + 20, Margin + 20);
        // The same widths as in the previous test, but with grow 0: PS_INSIDEFRAME has to draw the
        // whole pen width inside the box.
        ExpectWithin(c, Margin, Margin, Margin + 20, Margin + 20, 0, GetParam().Name);
    }
}

TEST_P(FigureInvariant, TheOutlineEnclosesTheFillWithoutAGap) {
    for (int w = 2; w <= 24; w += 1)
        for (int h : {2, 5, 9, 16}) {
            Canvas c(w + 4, h + 4);
            c.UseSolidBrush(RGB(255, 0, 0));
            GetParam().Draw(&c.Dc, 2, 2, 2 + w, 2 + h);
            // The outermost ring of the canvas is skipped so that all four neighbours exist. The
            // box starts at 2, so its own pixels are all still visited.
            for (int y = 1; y + 1 < c.Bitmap.Height; ++y)
                for (int x = 1; x + 1 < c.Bitmap.Width; ++x) {
                    if (c.Rgb(x, y) != Red) continue;
                    // A red pixel directly beside a white one means the outline has a hole there.
                    // Diagonal neighbours don't count, so an outline whose pixels touch only at
                    // corners passes.
                    const bool leaks = c.Rgb(x - 1, y) == White || c.Rgb(x + 1, y) == White ||
                                       c.Rgb(x, y - 1) == White || c.Rgb(x, y + 1) == White;
                    ASSERT_FALSE(leaks) << GetParam().Name << " " << w << "x" << h << " at " << x << "," << y;
                }
        }
}

INSTANTIATE_TEST_SUITE_P(Figures, FigureInvariant, testing::ValuesIn(Figures),
                         [](const auto& info) { return std::string(info.param.Name); });

// With one-pixel pens (a wider pen of even width reaches one pixel further out on the left and top
// than on the right and bottom) and for fills alone.
TEST(Circles, AreTheSameUnderMirroringAndTransposition) {
    // -1 is not a width but selects the clear pen, which tests the fill without an outline.
    for (int penWidth : {0, 1, -1})
        for (int n = 1; n <= 40; ++n) {
            Canvas c(n + 12, n + 12);
            if (penWidth < 0)
                c.UsePen(PS_NULL, 1, 0);
            else
                c.UsePen(PS_SOLID, penWidth, 0);
            c.UseSolidBrush(RGB(255, 0, 0));
            Ellipse(&c.Dc, 6, 6, 6 + n, 6 + n);
            // Mirror axes through the box's centre: column x pairs with 2 * 6 + n - 1 - x.
            const int sum = 12 + n - 1;
            for (int y = 0; y < c.Bitmap.Height; ++y)
                for (int x = 0; x < c.Bitmap.Width; ++x) {
                    const uint32_t v = c.Rgb(x, y);
                    const int mx = sum - x, my = sum - y;
                    if (mx >= 0 && mx < c.Bitmap.Width) {
                        ASSERT_EQ(v, c.Rgb(mx, y)) << n << " width " << penWidth << " mirror x " << x << "," << y;
                    }
                    if (my >= 0 && my < c.Bitmap.Height) {
                        ASSERT_EQ(v, c.Rgb(x, my)) << n << " width " << penWidth << " mirror y " << x << "," << y;
                    }
                    // Swapping x and y stays inside the bitmap only because the canvas is square.
                    ASSERT_EQ(v, c.Rgb(y, x)) << n << " width " << penWidth << " transpose " << x << "," << y;
                }
        }
}

TEST(Lines, WidePensStayWithinHalfTheirWidthOfTheSegment) {
    for (int penWidth = 2; penWidth <= 10; ++penWidth) {
        Canvas c(60, 60);
        c.UsePen(PS_SOLID, penWidth, 0);
        MoveToEx(&c.Dc, 20, 30, nullptr);
        LineTo(&c.Dc, 40, 30);
        // The allowance applies beyond the ends as well as to the sides, which leaves room for the
        // pen's end caps: width 5 may paint x 17 to 43.
        const int reach = (penWidth + 1) / 2;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (c.Rgb(x, y) != White) {
                    ASSERT_TRUE(x >= 20 - reach && x <= 40 + reach && y >= 30 - reach && y <= 30 + reach)
                        << penWidth << " at " << x << "," << y;
                }
        // The upper limit alone would accept a pen that is too thin. This requires paint half a
        // width above the middle of the line, for example at y 28 for width 5 and y 25 for width
        // 10.
        EXPECT_NE(c.Rgb(30, 30 - penWidth / 2), White) << penWidth;
    }
}

}  // namespace
