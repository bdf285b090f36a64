// The drawing primitives of the device context, over the raster engine.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/raster/Bezier.h"
#include "platform/gdi/raster/DeviceInks.h"
#include "platform/gdi/raster/Figures.h"
#include "platform/gdi/raster/Paths.h"
#include "platform/gdi/raster/Surface.h"
#include "platform/gdi/raster/WidePen.h"
#include <algorithm>
#include <vector>

using raster::Box64;
using raster::Point64;

namespace {

// Guards the calls that touch pixels. Those that just read or set the current position need a DC
// but no bitmap.
bool CanDraw(HDC dc) { return dc != nullptr && dc->Bitmap != nullptr; }

std::vector<Point64> ToPoints(const POINT* points, size_t count) {
    std::vector<Point64> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) out.push_back({points[i].x, points[i].y});
    return out;
}

// The curves of `points` after `start`: each group of three is two control points and an end point.
// Only the part of a curve near the bitmap (within the pen's width) needs its exact shape.
std::vector<Point64> FlattenCurves(HDC dc, Point64 start, const POINT* points, size_t groups) {
    const Box64 bitmap{0, 0, dc->Bitmap->Width, dc->Bitmap->Height};
    const int64_t penWidth = dc->Pen != nullptr ? std::max<int64_t>(dc->Pen->Width, 1) : 1;
    // A wide pen whose round end at one of the curves' own points holds the whole bitmap paints all
    // of it, whatever the curves' shape: their points alone say so, without flattening.
    auto coversBitmap = [&](Point64 p) { return penWidth > 1 && raster::DiscCoversBox(p, penWidth, bitmap); };
    // The doubled point is a path of no length that stands in for all the curves. The callers take
    // the new current position from their own points, so this shortcut does not affect it.
    if (coversBitmap(start)) return {start, start};
    for (size_t g = 0; g < groups; ++g)
        if (const Point64 end{points[3 * g + 2].x, points[3 * g + 2].y}; coversBitmap(end)) return {end, end};
    const raster::CurveView view{bitmap, raster::StrokeReach(penWidth) + 2, penWidth > 1 ? double(penWidth) / 2 - 3 : 0.0};
    std::vector<Point64> path{start};
    // Each curve starts where the path ends so far, so the groups must be flattened in order and
    // each must leave its end point last.
    for (size_t g = 0; g < groups; ++g) {
        const POINT* p = points + 3 * g;
        raster::FlattenBezier(path.back(), {p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, view, path);
    }
    return path;
}

Box64 Ordered(int left, int top, int right, int bottom) { return raster::OrderedBox(left, top, right, bottom); }

// Fills a box already normalised with the brush, through the copy mix mode.
void PaintBox(HDC dc, const Box64& box, HBRUSH brush) {
    // The box is half-open: X1 and Y1 are not painted. Clipping it before the loop bounds the work
    // by the bitmap's size, however large the box is.
    raster::Surface surface(*dc->Bitmap);
    const raster::Ink ink = raster::BrushInk(*dc, surface, brush, R2_COPYPEN);
    const Box64 visible = box.Intersect({0, 0, surface.Width(), surface.Height()});
    if (visible.Empty()) return;
    for (int64_t y = visible.Y0; y < visible.Y1; ++y) surface.PaintSpan(y, visible.X0, visible.X1, ink);
}

}  // namespace

// The old position is handed out before it is overwritten.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    if (dc == nullptr) return 0;
    if (previous != nullptr) *previous = dc->Position;
    dc->Position = {x, y};
    return 1;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position) {
    if (dc == nullptr || position == nullptr) return 0;
    *position = dc->Position;
    return 1;
}

// The line starts at the current position, which therefore moves after the stroke.
BOOL LineTo(HDC dc, int x, int y) {
    if (!CanDraw(dc)) return 0;
    const Point64 path[2] = {{dc->Position.x, dc->Position.y}, {x, y}};
    raster::StrokePath(*dc, path, false);
    dc->Position = {x, y};
    return 1;
}

// Neither reads nor moves the current position, unlike PolylineTo.
BOOL Polyline(HDC dc, const POINT* points, int count) {
    if (!CanDraw(dc) || points == nullptr || count < 2) return 0;
    raster::StrokePath(*dc, ToPoints(points, size_t(count)), false);
    return 1;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
    if (!CanDraw(dc) || points == nullptr) return 0;
    // No points is a success that draws nothing; leaving here also keeps points[count - 1] below
    // from indexing before the array.
    if (count == 0) return 1;
    std::vector<Point64> path{{dc->Position.x, dc->Position.y}};
    const auto rest = ToPoints(points, count);
    path.insert(path.end(), rest.begin(), rest.end());
    raster::StrokePath(*dc, path, false);
    dc->Position = points[count - 1];
    return 1;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    if (!CanDraw(dc) || points == nullptr || count < 2) return 0;
    const auto path = ToPoints(points, size_t(count));
    // The interior goes first so that the outline lies on top of it. The outline is stroked
    // closed, so callers need not repeat the first point.
    raster::FillPath(*dc, path);
    raster::StrokePath(*dc, path, true);
    return 1;
}

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count) {
    // One start point plus three for each curve: 4, 7, 10 and so on. The test for fewer than 4
    // comes first, as count - 1 would wrap around for 0.
    if (!CanDraw(dc) || points == nullptr || count < 4 || (count - 1) % 3 != 0) return 0;
    raster::StrokePath(*dc, FlattenCurves(dc, {points[0].x, points[0].y}, points + 1, (count - 1) / 3), false);
    return 1;
}

// The current position serves as the start point, so the count is a plain multiple of three: 6
// points make two curves. The last end point becomes the new position.
BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count) {
    if (!CanDraw(dc) || points == nullptr || count == 0 || count % 3 != 0) return 0;
    raster::StrokePath(*dc, FlattenCurves(dc, {dc->Position.x, dc->Position.y}, points, count / 3), false);
    dc->Position = points[count - 1];
    return 1;
}

// Rectangle, RoundRect and Ellipse share one routine and differ in the corner size they pass: zero
// here gives square corners.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    if (!CanDraw(dc)) return 0;
    raster::DrawRoundedFigure(*dc, Ordered(left, top, right, bottom), 0, 0);
    return 1;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    if (!CanDraw(dc)) return 0;
    const Box64 box = Ordered(left, top, right, bottom);
    // Negative corner sizes count by their magnitude. Widening before llabs matters for INT_MIN,
    // whose magnitude does not fit in an int.
    raster::DrawRoundedFigure(*dc, box, std::llabs(int64_t(width)), std::llabs(int64_t(height)));
    return 1;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    if (!CanDraw(dc)) return 0;
    const Box64 box = Ordered(left, top, right, bottom);
    // Corners as wide and high as the whole box leave no straight edges between them, which makes
    // the figure an ellipse.
    raster::DrawRoundedFigure(*dc, box, box.X1 - box.X0, box.Y1 - box.Y0);
    return 1;
}

namespace {

// Shared body of Arc, Chord and Pie. The first two points are opposite corners of the ellipse's
// box and may come in any order; the last two mark where the arc starts and ends, so they are
// passed on unsorted.
BOOL EllipsePart(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, raster::ArcPart part) {
    if (!CanDraw(dc)) return 0;
    raster::DrawEllipsePart(*dc, Ordered(x1, y1, x2, y2), {x3, y3}, {x4, y4}, part);
    return 1;
}

}  // namespace

BOOL Arc(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return EllipsePart(dc, x1, y1, x2, y2, x3, y3, x4, y4, raster::ArcPart::Arc);
}

BOOL Chord(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return EllipsePart(dc, x1, y1, x2, y2, x3, y3, x4, y4, raster::ArcPart::Chord);
}

BOOL Pie(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return EllipsePart(dc, x1, y1, x2, y2, x3, y3, x4, y4, raster::ArcPart::Pie);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!CanDraw(dc) || rect == nullptr || brush == nullptr) return 0;
    // Reversed corners fill from the lower one plus one up to and including the higher one.
    int64_t x0 = rect->left, x1 = rect->right, y0 = rect->top, y1 = rect->bottom;
    // Left 10 and right 4 become 5 and 11, which paints columns 5 to 10. The 64-bit copies leave
    // room for the added one. Equal edges stay equal and paint nothing, yet the call succeeds.
    if (x0 > x1) { std::swap(x0, x1); ++x0; ++x1; }
    if (y0 > y1) { std::swap(y0, y1); ++y0; ++y1; }
    PaintBox(dc, {x0, y0, x1, y1}, brush);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    if (!CanDraw(dc) || rect == nullptr || brush == nullptr) return 0;
    const int64_t x0 = rect->left, y0 = rect->top, x1 = rect->right, y1 = rect->bottom;
    // Reversed or empty rectangles draw nothing here and still succeed; FillRect instead turns
    // reversed ones round.
    if (x1 <= x0 || y1 <= y0) return 1;
    PaintBox(dc, {x0, y0, x1, y0 + 1}, brush);
    // The sides are one pixel thick and never overlap; the size tests drop those that would
    // coincide. For 0, 0, 5, 3 the top is row 0, the bottom row 2, and the left and right sides
    // are row 1 at columns 0 and 4.
    if (y1 - y0 > 1) PaintBox(dc, {x0, y1 - 1, x1, y1}, brush);
    if (y1 - y0 > 2) {
        PaintBox(dc, {x0, y0 + 1, x0 + 1, y1 - 1}, brush);
        if (x1 - x0 > 1) PaintBox(dc, {x1 - 1, y0 + 1, x1, y1 - 1}, brush);
    }
    return 1;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (!CanDraw(dc)) return 0;
    raster::Surface surface(*dc->Bitmap);
    // A negative size extends to the left or upwards without FillRect's shift by one: x 10 with
    // width -4 covers columns 6 to 9. The sums are made in 64 bits so that they cannot overflow.
    int64_t x0 = x, y0 = y, x1 = int64_t(x) + width, y1 = int64_t(y) + height;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    const Box64 visible = Box64{x0, y0, x1, y1}.Intersect({0, 0, surface.Width(), surface.Height()});
    // An area wholly off the bitmap succeeds before the operation code is looked at.
    if (visible.Empty()) return 1;
    // The pattern operations that the class library uses, as the pen mix mode of the same rule.
    int rop2;
    switch (rop) {
    case PATCOPY: rop2 = R2_COPYPEN; break;
    case PATINVERT: rop2 = R2_XORPEN; break;
    case DSTINVERT: rop2 = R2_NOT; break;
    case BLACKNESS: rop2 = R2_BLACK; break;
    case WHITENESS: rop2 = R2_WHITE; break;
    default: return 0;
    }
    // Operations that ignore the pattern do not depend on the brush, not even on having one.
    const bool usesBrush = rop == PATCOPY || rop == PATINVERT;
    // Inverting, black and white give the same result for every pen value, so 0 serves as the
    // colour and dc->Brush is left unread.
    const raster::Ink ink = usesBrush ? raster::BrushInk(*dc, surface, dc->Brush, rop2)
                                      : raster::Ink::Solid(surface.Masks(rop2, 0));
    for (int64_t row = visible.Y0; row < visible.Y1; ++row) surface.PaintSpan(row, visible.X0, visible.X1, ink);
    return 1;
}
