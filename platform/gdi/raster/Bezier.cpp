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

struct Hull {
    double Left, Top, Right, Bottom;
};

Hull HullOf(PointF p0, PointF p1, PointF p2, PointF p3) {
    return {std::min({p0.X, p1.X, p2.X, p3.X}), std::min({p0.Y, p1.Y, p2.Y, p3.Y}),
            std::max({p0.X, p1.X, p2.X, p3.X}), std::max({p0.Y, p1.Y, p2.Y, p3.Y})};
}

double Gap(double lo, double hi, double from, double to) {
    return hi < from ? from - hi : lo > to ? lo - to : 0.0;
}

// Whether the hull stays farther than the pen can paint from every pixel centre of the bitmap.
bool BeyondReach(const Hull& h, const CurveView& view) {
    const double dx = Gap(h.Left, h.Right, double(view.Bitmap.X0), double(view.Bitmap.X1 - 1));
    const double dy = Gap(h.Top, h.Bottom, double(view.Bitmap.Y0), double(view.Bitmap.Y1 - 1));
    return dx * dx + dy * dy > view.PenReach * view.PenReach;
}

// Whether every point of the hull lies within `CoverReach` of every pixel centre of the bitmap.
bool CoversBitmap(const Hull& h, const CurveView& view) {
    if (view.CoverReach <= 0) return false;
    const double dx = std::max(h.Right - double(view.Bitmap.X0), double(view.Bitmap.X1 - 1) - h.Left);
    const double dy = std::max(h.Bottom - double(view.Bitmap.Y0), double(view.Bitmap.Y1 - 1) - h.Top);
    return dx * dx + dy * dy <= view.CoverReach * view.CoverReach;
}

void Subdivide(PointF p0, PointF p1, PointF p2, PointF p3, int depth, const CurveView& view,
               std::vector<Point64>& out) {
    const Hull hull = HullOf(p0, p1, p2, p3);
    if (depth >= MaxDepth || BeyondReach(hull, view) || CoversBitmap(hull, view) ||
        (DistanceToChord(p1, p0, p3) <= 0.5 && DistanceToChord(p2, p0, p3) <= 0.5)) {
        const Point64 end{int64_t(std::llround(p3.X)), int64_t(std::llround(p3.Y))};
        if (out.empty() || !(out.back() == end)) out.push_back(end);
        return;
    }
    const PointF a = Mid(p0, p1), b = Mid(p1, p2), c = Mid(p2, p3);
    const PointF d = Mid(a, b), e = Mid(b, c), m = Mid(d, e);
    Subdivide(p0, a, d, m, depth + 1, view, out);
    Subdivide(m, e, c, p3, depth + 1, view, out);
}

PointF ToF(Point64 p) { return {double(p.X), double(p.Y)}; }

}  // namespace

void FlattenBezier(Point64 p0, Point64 p1, Point64 p2, Point64 p3, const CurveView& view, std::vector<Point64>& out) {
    Subdivide(ToF(p0), ToF(p1), ToF(p2), ToF(p3), 0, view, out);
    // The curve ends exactly on its end point whatever the rounding of the pieces.
    if (out.empty() || !(out.back() == p3)) out.push_back(p3);
}

}  // namespace raster
