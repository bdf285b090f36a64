#include "platform/gdi/raster/WidePen.h"
#include "platform/gdi/raster/EllipseGeometry.h"
#include <algorithm>
#include <cmath>

namespace raster {
namespace {

struct PointF {
    double X, Y;
};

// A round end or join: the ellipse of the pen's width around the point, drawn as every ellipse is,
// reaching width / 2 to the left and top and the rest to the right and bottom.
void AddDisc(SpanCollector& spans, Point64 centre, int64_t width) {
    const int64_t reach = width / 2;
    const Box64 box{centre.X - reach, centre.Y - reach, centre.X - reach + width, centre.Y - reach + width};
    const Box64& clip = spans.Clip();
    if (box.Intersect(clip).Empty()) return;
    const RoundedBox disc = RoundedBox::Ellipse(box);
    // A pen wider than the bitmap around a point inside it covers everything at once.
    auto covers = [&](int64_t x, int64_t y) {
        const auto run = disc.RunAt(y);
        return run && run->X0 <= x && x <= run->X1;
    };
    if (covers(clip.X0, clip.Y0) && covers(clip.X1 - 1, clip.Y0) && covers(clip.X0, clip.Y1 - 1) &&
        covers(clip.X1 - 1, clip.Y1 - 1)) {
        spans.AddWholeClip();
        return;
    }
    const int64_t first = std::max(box.Y0, clip.Y0), end = std::min(box.Y1, clip.Y1);
    for (int64_t y = first; y < end; ++y)
        if (const auto run = disc.RunAt(y)) spans.Add(y, run->X0, run->X1 + 1);
}

// The band of the pen's width along a segment, as a convex quadrilateral sampled at pixel points,
// half-open on its right and lower sides.
void AddBand(SpanCollector& spans, Point64 a, Point64 b, int64_t width) {
    const double dx = double(b.X - a.X), dy = double(b.Y - a.Y);
    const double length = std::hypot(dx, dy);
    if (length == 0) return;
    const double half = double(width) / 2.0;
    const double nx = -dy / length * half, ny = dx / length * half;
    const PointF corners[4] = {{a.X + nx, a.Y + ny}, {b.X + nx, b.Y + ny}, {b.X - nx, b.Y - ny}, {a.X - nx, a.Y - ny}};
    double top = corners[0].Y, bottom = corners[0].Y, left = corners[0].X, right = corners[0].X;
    for (const PointF& c : corners) {
        top = std::min(top, c.Y);
        bottom = std::max(bottom, c.Y);
        left = std::min(left, c.X);
        right = std::max(right, c.X);
    }
    const Box64& clip = spans.Clip();
    if (right < double(clip.X0) - 1 || left > double(clip.X1) + 1) return;
    const int64_t firstRow = std::max<int64_t>(clip.Y0, int64_t(std::ceil(top)));
    const int64_t endRow = std::min<int64_t>(clip.Y1, int64_t(std::ceil(bottom)));
    for (int64_t y = firstRow; y < endRow; ++y) {
        const double sample = double(y);
        double lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            const PointF p = corners[i], q = corners[(i + 1) % 4];
            if ((p.Y <= sample && sample < q.Y) || (q.Y <= sample && sample < p.Y)) {
                const double x = p.X + (sample - p.Y) * (q.X - p.X) / (q.Y - p.Y);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        if (lo < hi) spans.Add(y, int64_t(std::ceil(lo)), int64_t(std::ceil(hi)));
    }
}

}  // namespace

void AddWideStroke(SpanCollector& spans, std::span<const Point64> points, bool closed, int64_t width) {
    if (points.empty()) return;
    // Discs first: a huge pen's first disc may cover the whole bitmap, which ends the work.
    for (const Point64& p : points) {
        AddDisc(spans, p, width);
        if (spans.CoversClip()) return;
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) AddBand(spans, points[i], points[i + 1], width);
    if (closed && points.size() > 2) AddBand(spans, points.back(), points.front(), width);
}

}  // namespace raster
