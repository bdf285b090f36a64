// Coordinates anywhere in the 32-bit range, huge pen widths and long point lists: every primitive
// finishes, clipped to the bitmap, without touching memory outside it.
#include "SceneRunner.h"
#include <gtest/gtest.h>
#include <climits>

namespace {

using rastertest::Canvas;

// Runs the primitives with coordinates at the limits of int, huge pens and very long point lists.
// The corner and point-list tests assert nothing and pass by finishing; the other two also check
// pixels.
const int Extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 7, INT_MAX - 1, INT_MAX};

// Reuses four numbers in every role, as corners, radii, arc ends, sizes and curve points, so an
// extreme value reaches each kind of argument.
void DrawEverything(Canvas& c, int a, int b, int d, int e) {
    HDC dc = &c.Dc;
    Rectangle(dc, a, b, d, e);
    Ellipse(dc, a, b, d, e);
    RoundRect(dc, a, b, d, e, d, a);
    Arc(dc, a, b, d, e, d, b, a, e);
    Chord(dc, a, b, d, e, a, a, e, e);
    Pie(dc, a, b, d, e, b, d, a, e);
    const RECT r{a, b, d, e};
    FillRect(dc, &r, c.Dc.Brush);
    FrameRect(dc, &r, c.Dc.Brush);
    PatBlt(dc, a, b, d, e, PATCOPY);
    MoveToEx(dc, a, b, nullptr);
    LineTo(dc, d, e);
    const POINT p[4] = {{a, b}, {d, e}, {b, d}, {e, a}};
    Polyline(dc, p, 4);
    Polygon(dc, p, 4);
    PolyBezier(dc, p, 4);
    PolyBezierTo(dc, p + 1, 3);
}

TEST(HostileInput, ExtremeCornersWithEveryPenKind) {
    const int widths[] = {0, 1, 5, 1 << 20, INT_MAX};
    for (int bits : {24, 8}) {
        for (int width : widths)
            for (int a : Extremes)
                for (int e : Extremes) {
                    Canvas c(16, 12, bits);
                    // Widths 0 and 1 get a dashed pen, so pattern stepping also meets enormous
                    // lengths; wider pens are solid.
                    c.UsePen(width > 1 ? PS_SOLID : PS_DASHDOT, width, RGB(1, 2, 3));
                    c.UseHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0));
                    c.Dc.Rop2 = R2_XORPEN;
                    // The three calls put the extremes on x alone, on y alone, then on both.
                    DrawEverything(c, a, 3, e, 9);
                    DrawEverything(c, 2, a, 14, e);
                    DrawEverything(c, a, a, e, e);
                }
    }
}

TEST(HostileInput, AHugePenOverTheWholeBitmapPaintsEveryPixel) {
    Canvas c(8, 8);
    c.UsePen(PS_SOLID, INT_MAX, RGB(0, 0, 0));
    MoveToEx(&c.Dc, 4, 4, nullptr);
    LineTo(&c.Dc, 5, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(c.Rgb(x, y), 0u);
}

TEST(HostileInput, LongPointListsFarOutsideTheBitmap) {
    std::vector<POINT> points;
    // Points jump between the far left and far right: INT_MIN, INT_MAX - 1, INT_MIN + 2. The
    // count, 300001, is 3 * 100000 + 1, so PolyBezier accepts the list too.
    for (int i = 0; i < 300001; ++i) points.push_back({(i % 2) ? INT_MAX - i : INT_MIN + i, (i % 3) ? i : -i});
    Canvas c(32, 32);
    c.UsePen(PS_DOT, 1, 0);
    Polyline(&c.Dc, points.data(), int(points.size()));
    Polygon(&c.Dc, points.data(), int(points.size()));
    PolyBezier(&c.Dc, points.data(), DWORD(points.size()));
    c.UsePen(PS_SOLID, 9, 0);
    Polyline(&c.Dc, points.data(), int(points.size()));
}

TEST(HostileInput, ALineAcrossTheWholePlaneStillHitsTheRightPixels) {
    Canvas c(10, 10);
    // The span on each axis is 4294967295, more than an int can hold, so the slope must be worked
    // out in a wider type.
    MoveToEx(&c.Dc, INT_MIN, INT_MIN, nullptr);
    LineTo(&c.Dc, INT_MAX, INT_MAX);
    // The diagonal x == y passes through the bitmap.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.Rgb(i, i), 0u) << i;
    EXPECT_EQ(c.Rgb(1, 0), 0xFFFFFFu);
}

}  // namespace
