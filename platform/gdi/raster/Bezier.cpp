#include "platform/gdi/raster/Bezier.h"
#include <cmath>

namespace raster {
namespace {

struct PointF {
    double X, Y;
};

PointF Mid(PointF a, PointF b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

double DistanceToChord(PointF p, PointF a, PointF b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return std::hypot(p.X - a.X, p.Y - a.Y);
    return std::fabs((p.X - a.X) * dy - (p.Y - a.Y) * dx) / length;
}

// Each halving quarters the distance to the chord, so even a curve across the whole 32-bit plane is
// within half a pixel after about 18; the bound keeps the point count finite for any input.
constexpr int MaxDepth = 20;

void Subdivide(PointF p0, PointF p1, PointF p2, PointF p3, int depth, std::vector<Point64>& out) {
    if (depth >= MaxDepth || (DistanceToChord(p1, p0, p3) <= 0.5 && DistanceToChord(p2, p0, p3) <= 0.5)) {
        const Point64 end{int64_t(std::llround(p3.X)), int64_t(std::llround(p3.Y))};
        if (out.empty() || !(out.back() == end)) out.push_back(end);
        return;
    }
    const PointF a = Mid(p0, p1), b = Mid(p1, p2), c = Mid(p2, p3);
    const PointF d = Mid(a, b), e = Mid(b, c), m = Mid(d, e);
    Subdivide(p0, a, d, m, depth + 1, out);
    Subdivide(m, e, c, p3, depth + 1, out);
}

PointF ToF(Point64 p) { return {double(p.X), double(p.Y)}; }

}  // namespace

void FlattenBezier(Point64 p0, Point64 p1, Point64 p2, Point64 p3, std::vector<Point64>& out) {
    Subdivide(ToF(p0), ToF(p1), ToF(p2), ToF(p3), 0, out);
    // The curve ends exactly on its end point whatever the rounding of the pieces.
    if (out.empty() || !(out.back() == p3)) out.push_back(p3);
}

}  // namespace raster
