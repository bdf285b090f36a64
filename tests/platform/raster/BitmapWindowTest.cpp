// A stroke's pixels inside a small bitmap are the pixels that the same stroke leaves in the same
// place of a larger one: the engine skips the parts of a figure that cannot reach the bitmap, and
// skipping must never change what can.
#include "SceneRunner.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using rastertest::Canvas;

constexpr int SmallWidth = 16, SmallHeight = 12;
// Where the small bitmap sits inside the large one.
constexpr int OffsetX = 150, OffsetY = 150;
constexpr int LargeSide = 316;

struct Curve {
    const char* Name;
    int Width;
    std::vector<POINT> Points;   // a start point, then groups of two control points and an end point
};

// Curves that pass the small bitmap at about their pen's half width (where skipping is decided),
// through it, and around it wholly within the pen's reach.
const Curve Curves[] = {
    {"NarrowThrough", 5, {{-40, 30}, {10, -30}, {20, 50}, {60, 0}}},
    {"PassingAtHalfWidth", 40, {{-60, 32}, {-20, 25}, {40, 25}, {80, 32}}},
    {"CornerAtHalfWidth", 70, {{-50, -5}, {-20, -20}, {-20, -20}, {-5, -50}}},
    {"LoopingAround", 150, {{-70, 0}, {-70, -90}, {90, -90}, {90, 6}, {90, 100}, {-70, 100}, {-72, 10}}},
    {"FarAndWide", 290, {{-150, -150}, {-160, 150}, {150, 160}, {150, -150}}},
};

void PrintTo(const Curve& curve, std::ostream* os) { *os << curve.Name; }

class BitmapWindow : public testing::TestWithParam<Curve> {};

std::vector<POINT> Shifted(const std::vector<POINT>& points, int dx, int dy) {
    std::vector<POINT> out;
    for (const POINT& p : points) out.push_back({p.x + dx, p.y + dy});
    return out;
}

TEST_P(BitmapWindow, WideCurvesPaintTheSamePixelsInASmallerBitmap) {
    const Curve& curve = GetParam();
    Canvas small(SmallWidth, SmallHeight), large(LargeSide, LargeSide);
    for (Canvas* c : {&small, &large}) {
        c->UsePen(PS_SOLID, curve.Width, RGB(0, 0, 0));
        c->Dc.Rop2 = R2_NOT;   // a pixel painted twice would show
    }
    PolyBezier(&small.Dc, curve.Points.data(), DWORD(curve.Points.size()));
    const auto shifted = Shifted(curve.Points, OffsetX, OffsetY);
    PolyBezier(&large.Dc, shifted.data(), DWORD(shifted.size()));
    int painted = 0;
    for (int y = 0; y < SmallHeight; ++y)
        for (int x = 0; x < SmallWidth; ++x) {
            ASSERT_EQ(small.Rgb(x, y), large.Rgb(x + OffsetX, y + OffsetY)) << "(" << x << "," << y << ")";
            painted += small.Rgb(x, y) != 0xFFFFFF;
        }
    // The curves are chosen to touch the small bitmap without always covering it.
    EXPECT_GT(painted, 0);
}

INSTANTIATE_TEST_SUITE_P(Curves, BitmapWindow, testing::ValuesIn(Curves),
                         [](const testing::TestParamInfo<Curve>& info) { return std::string(info.param.Name); });

}  // namespace
