#include "platform/gdi/raster/Bezier.h"
#include <algorithm>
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

bool HullMisses(PointF p0, PointF p1, PointF p2, PointF p3, const Box64& visible) {
    const double left = std::min({p0.X, p1.X, p2.X, p3.X}), right = std::max({p0.X, p1.X, p2.X, p3.X});
    const double top = std::min({p0.Y, p1.Y, p2.Y, p3.Y}), bottom = std::max({p0.Y, p1.Y, p2.Y, p3.Y});
    return right < double(visible.X0) || left > double(visible.X1) || bottom < double(visible.Y0) ||
           top > double(visible.Y1);
}

void Subdivide(PointF p0, PointF p1, PointF p2, PointF p3, int depth, const Box64& visible,
               std::vector<Point64>& out) {
    if (depth >= MaxDepth || HullMisses(p0, p1, p2, p3, visible) || (DistanceToChord(p1, p0, p3) <= 0.5 && DistanceToChord(p2, p0, p3) <= 0.5)) {
        const Point64 end{int64_t(std::llround(p3.X)), int64_t(std::llround(p3.Y))};
        if (out.empty() || !(out.back() == end)) out.push_back(end);
        return;
    }
    const PointF a = Mid(p0, p1), b = Mid(p1, p2), c = Mid(p2, p3);
    const PointF d = Mid(a, b), e = Mid(b, c), m = Mid(d, e);
    Subdivide(p0, a, d, m, depth + 1, visible, out);
    Subdivide(m, e, c, p3, depth + 1, visible, out);
}

PointF ToF(Point64 p) { return {double(p.X), double(p.Y)}; }

}  // namespace

void FlattenBezier(Point64 p0, Point64 p1, Point64 p2, Point64 p3, const Box64& visible, std::vector<Point64>& out) {
    Subdivide(ToF(p0), ToF(p1), ToF(p2), ToF(p3), 0, visible, out);
    // The curve ends exactly on its end point whatever the rounding of the pieces.
    if (out.empty() || !(out.back() == p3)) out.push_back(p3);
}

}  // namespace raster
