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
Box64 DiscBox(Point64 centre, int64_t width) {
    const int64_t reach = width / 2;
    return {centre.X - reach, centre.Y - reach, centre.X - reach + width, centre.Y - reach + width};
}

bool DiscCovers(const Box64& bounds, const Box64& box) {
    // Most discs do not even hold the box's corners in their bounds; that costs four comparisons.
    if (bounds.X0 > box.X0 || bounds.Y0 > box.Y0 || bounds.X1 < box.X1 || bounds.Y1 < box.Y1) return false;
    const RoundedBox disc = RoundedBox::Ellipse(bounds);
    auto covers = [&](int64_t x, int64_t y) {
        const auto run = disc.RunAt(y);
        return run && run->X0 <= x && x <= run->X1;
    };
    return covers(box.X0, box.Y0) && covers(box.X1 - 1, box.Y0) && covers(box.X0, box.Y1 - 1) &&
           covers(box.X1 - 1, box.Y1 - 1);
}

// Whether no pixel of `box` lies within `radius` of `centre`: a disc whose bounds reach into the box
// may still pass it by at a corner, and rows of a disc far larger than the bitmap are costly.
bool OutOfReach(Point64 centre, long double radius, const Box64& box) {
    auto gap = [](int64_t v, int64_t lo, int64_t hi) -> long double {
        return v < lo ? (long double)(lo - v) : v > hi ? (long double)(v - hi) : 0.0L;
    };
    const long double dx = gap(centre.X, box.X0, box.X1 - 1), dy = gap(centre.Y, box.Y0, box.Y1 - 1);
    return dx * dx + dy * dy > radius * radius;
}

void AddDisc(SpanCollector& spans, Point64 centre, int64_t width) {
    const Box64 box = DiscBox(centre, width);
    const Box64& clip = spans.Clip();
    if (box.Intersect(clip).Empty() || OutOfReach(centre, (long double)width / 2 + 2, clip)) return;
    const RoundedBox disc = RoundedBox::Ellipse(box);
    const int64_t first = std::max(box.Y0, clip.Y0), end = std::min(box.Y1, clip.Y1);
    for (int64_t y = first; y < end; ++y)
        if (const auto run = disc.RunAt(y)) spans.Add(y, run->X0, run->X1 + 1);
}

// The band of the pen's width along a segment, as a convex quadrilateral sampled at pixel points,
// half-open on its right and lower sides. Two rules make it the band that the device draws:
// - across a slanted segment the band is the pen's width scaled by the segment's length as the
//   device estimates it (the longer side plus half the shorter) over its true length, in whole
//   sixteenths, so it is wider the nearer the segment is to a diagonal and keeps the pen's width
//   along nearly horizontal and vertical segments;
// - a pen of odd width is centred on a pixel, not between pixels as an even one is, so along a
//   slanted segment its band lies half a pixel off the segment, towards its side that faces the
//   bitmap's right edge whichever way it runs.
// Horizontal and vertical segments are untouched by either.
void AddBand(SpanCollector& spans, Point64 a, Point64 b, int64_t width) {
    const Box64& clip = spans.Clip();
    const double reach = StrokeReach(width);
    if (double(std::max(a.X, b.X)) + reach < double(clip.X0) || double(std::min(a.X, b.X)) - reach > double(clip.X1) ||
        double(std::max(a.Y, b.Y)) + reach < double(clip.Y0) || double(std::min(a.Y, b.Y)) - reach > double(clip.Y1))
        return;
    const double dx = double(b.X - a.X), dy = double(b.Y - a.Y);
    const double length = std::hypot(dx, dy);
    if (length == 0) return;
    const double longer = std::max(std::fabs(dx), std::fabs(dy)), shorter = std::min(std::fabs(dx), std::fabs(dy));
    const double widening = std::round(16 * (longer + shorter / 2) / length) / 16;
    const double half = double(width) / 2.0 * widening;
    const double nx = -dy / length * half, ny = dx / length * half;
    PointF shift{0, 0};
    if (width % 2 == 1 && dx != 0 && dy != 0) {
        const double downwards = dy < 0 ? -1.0 : 1.0;
        shift = {downwards * dy / length / 2, -downwards * dx / length / 2};
    }
    auto corner = [&](Point64 end, double side) { return PointF{end.X + side * nx + shift.X, end.Y + side * ny + shift.Y}; };
    const PointF corners[4] = {corner(a, 1), corner(b, 1), corner(b, -1), corner(a, -1)};
    double top = corners[0].Y, bottom = corners[0].Y, left = corners[0].X, right = corners[0].X;
    for (const PointF& c : corners) {
        top = std::min(top, c.Y);
        bottom = std::max(bottom, c.Y);
        left = std::min(left, c.X);
        right = std::max(right, c.X);
    }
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

double StrokeReach(int64_t width) {
    // The widening of a band peaks at a slope of one half, (1 + 1/4) / sqrt(1 + 1/4) = 1.118, which
    // rounds to 18 sixteenths; an odd pen's band lies half a pixel off, and sampling adds one more.
    constexpr double MaxWidening = 18.0 / 16.0;
    return double(width) / 2 * MaxWidening + 1.5;
}

bool DiscCoversBox(Point64 centre, int64_t width, const Box64& box) {
    if (box.Empty()) return false;
    return DiscCovers(DiscBox(centre, width), box);
}

void AddWideStroke(SpanCollector& spans, std::span<const Point64> points, bool closed, int64_t width) {
    if (points.empty()) return;
    // A pen wider than the bitmap around a point near it covers everything at once, which ends the
    // work before any of the stroke's other pieces is computed.
    for (const Point64& p : points)
        if (DiscCoversBox(p, width, spans.Clip())) {
            spans.AddWholeClip();
            return;
        }
    for (const Point64& p : points) AddDisc(spans, p, width);
    for (size_t i = 0; i + 1 < points.size(); ++i) AddBand(spans, points[i], points[i + 1], width);
    if (closed && points.size() > 2) AddBand(spans, points.back(), points.front(), width);
}

}  // namespace raster
