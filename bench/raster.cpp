// The raster engine beside libgd on the same 1000 x 1000 true-colour canvas and the same figures:
// one-pixel lines in all directions, filled rectangles, ellipses and polygons, wide and dashed lines.
#include "platform/gdi/GdiObjects.h"
#include <benchmark/benchmark.h>
#include <gd.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int Side = 1000;
constexpr int FanLines = 64;

// End points of 64 lines, evenly spaced on a circle of radius 450 around (500, 500). The casts cut
// off fractions: i = 8, at 45 degrees, gives 818.19 and so (818, 818). Coordinates stay within 50
// to 950, which leaves room for the wide lines on the canvas.
struct Fan {
    std::vector<POINT> Ends;
    Fan() {
        for (int i = 0; i < FanLines; ++i) {
            const double a = 2 * std::numbers::pi * i / FanLines;
            Ends.push_back({LONG(500 + 450 * std::cos(a)), LONG(500 + 450 * std::sin(a))});
        }
    }
};
// Built once before main runs and shared by both canvases, so both engines draw identical lines.
const Fan TheFan;

// Even points lie at radius 450 and odd ones at 200: point 0 is (950, 500) and, with 10 points,
// point 1 is (661, 617). The count should be even, or the first and last points would both be
// outer ones. The outline never crosses itself, so the polygon fill rule does not affect the
// result.
std::vector<POINT> Star(int points) {
    std::vector<POINT> star;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * std::numbers::pi * i / points;
        const double r = (i % 2) ? 200 : 450;
        star.push_back({LONG(500 + r * std::cos(a)), LONG(500 + r * std::sin(a))});
    }
    return star;
}

// Our canvas: a 24-bit bitmap with a DC, a pen and a brush.
struct OurCanvas {
    GdiBitmap Bitmap;
    GdiPen Pen;
    GdiBrush Brush;
    DeviceContext Dc;
    explicit OurCanvas(UINT penStyle = PS_SOLID, int penWidth = 1) {
        Bitmap.Width = Side;
        Bitmap.Height = Side;
        Bitmap.BitsPerPixel = 24;
        Bitmap.IsDIBSection = true;
        // Stride depends on the width and depth set above. The fill makes 3,000,000 bytes of
        // white.
        Bitmap.Pixels.assign(Bitmap.Stride() * Side, 0xFF);
        Pen.Style = penStyle;
        Pen.Width = penWidth;
        Pen.Color = RGB(20, 40, 200);
        Brush.Color = RGB(200, 40, 20);
        Dc.Bitmap = &Bitmap;
        Dc.Pen = &Pen;
        Dc.Brush = &Brush;
        // Leaves the gaps of a dashed pen unpainted, to match the transparent entries of gd's line
        // style.
        Dc.BkMode = TRANSPARENT;
    }
    void DrawFan() {
        for (const POINT& end : TheFan.Ends) {
            // LineTo moves the current position to the line's end, so each line has to go back to
            // the centre first.
            MoveToEx(&Dc, 500, 500, nullptr);
            LineTo(&Dc, end.x, end.y);
        }
    }
};

struct GdCanvas {
    gdImagePtr Image = gdImageCreateTrueColor(Side, Side);
    int Pen = gdTrueColor(20, 40, 200);
    int Brush = gdTrueColor(200, 40, 20);
    // A new true-colour image is black; this makes it white like the other canvas. gd includes
    // both corners, hence Side - 1.
    GdCanvas() { gdImageFilledRectangle(Image, 0, 0, Side - 1, Side - 1, gdTrueColor(255, 255, 255)); }
    ~GdCanvas() { gdImageDestroy(Image); }
    void DrawFan(int colour) {
        for (const POINT& end : TheFan.Ends) gdImageLine(Image, 500, 500, end.x, end.y, colour);
    }
};

void OursThinLines(benchmark::State& state) {
    OurCanvas c;
    for (auto _ : state) c.DrawFan();
}
void LibgdThinLines(benchmark::State& state) {
    GdCanvas c;
    for (auto _ : state) c.DrawFan(c.Pen);
}

void OursWideLines(benchmark::State& state) {
    OurCanvas c(PS_SOLID, 8);
    for (auto _ : state) c.DrawFan();
}
void LibgdWideLines(benchmark::State& state) {
    GdCanvas c;
    // Thickness is a setting of the image and applies to each line drawn after it.
    gdImageSetThickness(c.Image, 8);
    for (auto _ : state) c.DrawFan(c.Pen);
}

void OursDashedLines(benchmark::State& state) {
    OurCanvas c(PS_DASH, 1);
    for (auto _ : state) c.DrawFan();
}
void LibgdDashedLines(benchmark::State& state) {
    GdCanvas c;
    // One entry per pixel along the line, repeated: 18 in the pen's colour, then 6 left unpainted.
    // Passing gdStyled as the colour selects this pattern.
    std::vector<int> style(24, gdTransparent);
    for (int i = 0; i < 18; ++i) style[size_t(i)] = c.Pen;
    gdImageSetStyle(c.Image, style.data(), int(style.size()));
    for (auto _ : state) c.DrawFan(gdStyled);
}

void OursFilledRectangle(benchmark::State& state) {
    OurCanvas c;
    // FillRect leaves out the right and bottom edges, so this covers pixels 100 to 899. gd
    // includes them and is given 899 for the same 800 x 800 area.
    const RECT r{100, 100, 900, 900};
    for (auto _ : state) FillRect(&c.Dc, &r, &c.Brush);
}
void LibgdFilledRectangle(benchmark::State& state) {
    GdCanvas c;
    for (auto _ : state) gdImageFilledRectangle(c.Image, 100, 100, 899, 899, c.Brush);
}

void OursFilledEllipse(benchmark::State& state) {
    // The null pen draws no outline, leaving the fill alone to be timed, as in gd's filled
    // ellipse.
    OurCanvas c(PS_NULL);
    for (auto _ : state) Ellipse(&c.Dc, 100, 100, 901, 901);
}
void LibgdFilledEllipse(benchmark::State& state) {
    GdCanvas c;
    // gd takes a centre and two diameters: 800 around 500 reaches from about 100 to 900, the place
    // of the box used above.
    for (auto _ : state) gdImageFilledEllipse(c.Image, 500, 500, 800, 800, c.Brush);
}

void OursFilledPolygon(benchmark::State& state) {
    OurCanvas c(PS_NULL);
    const auto star = Star(int(state.range(0)));
    for (auto _ : state) Polygon(&c.Dc, star.data(), int(star.size()));
}
void LibgdFilledPolygon(benchmark::State& state) {
    GdCanvas c;
    const auto star = Star(int(state.range(0)));
    std::vector<gdPoint> points;
    // gd has its own point type, so the star is converted before the timed loop.
    for (const POINT& p : star) points.push_back({p.x, p.y});
    for (auto _ : state) gdImageFilledPolygon(c.Image, points.data(), int(points.size()), c.Brush);
}

BENCHMARK(OursThinLines);
BENCHMARK(LibgdThinLines);
BENCHMARK(OursWideLines);
BENCHMARK(LibgdWideLines);
BENCHMARK(OursDashedLines);
BENCHMARK(LibgdDashedLines);
BENCHMARK(OursFilledRectangle);
BENCHMARK(LibgdFilledRectangle);
BENCHMARK(OursFilledEllipse);
BENCHMARK(LibgdFilledEllipse);
BENCHMARK(OursFilledPolygon)->Arg(10)->Arg(100);
BENCHMARK(LibgdFilledPolygon)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
