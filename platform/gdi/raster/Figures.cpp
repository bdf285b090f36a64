#include "platform/gdi/raster/Figures.h"
#include "platform/gdi/raster/ArcGeometry.h"
#include "platform/gdi/raster/DeviceInks.h"
#include "platform/gdi/raster/EllipseGeometry.h"
#include "platform/gdi/raster/LineStepper.h"
#include "platform/gdi/raster/PixelMask.h"
#include "platform/gdi/raster/SpanCollector.h"
#include "platform/gdi/raster/ThinLine.h"
#include "platform/gdi/raster/WidePen.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace raster {
namespace {

struct Outline {
    RoundedBox Outer;   // the pen's outer edge
    RoundedBox Inner;   // the pen's inner edge; its interior is the brush's
};

// A pen of width w centred on the edge pixels reaches w / 2 outwards on the left and top and
// (w - 1) / 2 on the right and bottom, which for w = 1 is the edge itself.
Outline OutlineOf(const Box64& box, int64_t cornerWidth, int64_t cornerHeight, int64_t penWidth,
                  bool sameAsBox) {
    const int64_t out = penWidth / 2, in = (penWidth - 1) / 2;
    const Box64 outer{box.X0 - out, box.Y0 - out, box.X1 + in, box.Y1 + in};
    const Box64 inner{box.X0 + in, box.Y0 + in, box.X1 - out, box.Y1 - out};
    const int64_t grow = out + in;
    auto corner = [&](int64_t c, int64_t d, const Box64& b, bool x) {
        if (sameAsBox) return x ? b.X1 - b.X0 : b.Y1 - b.Y0;
        return c == 0 ? 0 : std::max<int64_t>(0, c + d);
    };
    return {RoundedBox(outer, corner(cornerWidth, grow, outer, true), corner(cornerHeight, grow, outer, false)),
            RoundedBox(inner, corner(cornerWidth, -grow, inner, true), corner(cornerHeight, -grow, inner, false))};
}

Box64 BitmapBox(const Surface& surface) { return {0, 0, surface.Width(), surface.Height()}; }

// Visible rows of a figure.
void ForEachRow(const Box64& figure, const Box64& clip, const auto& body) {
    const int64_t first = std::max(figure.Y0, clip.Y0), end = std::min(figure.Y1, clip.Y1);
    for (int64_t y = first; y < end; ++y) body(y);
}

// The pixels of [a, b] that are not in `hole`, as at most two inclusive runs.
template <class Emit>
void RunMinusHole(const RowRun& run, const std::optional<RowRun>& hole, const Emit& emit) {
    if (!hole || hole->X0 > run.X1 || hole->X1 < run.X0) {
        emit(run.X0, run.X1);
        return;
    }
    if (run.X0 < hole->X0) emit(run.X0, hole->X0 - 1);
    if (hole->X1 < run.X1) emit(hole->X1 + 1, run.X1);
}

struct Figure {
    Surface surface;
    Box64 clip;
    PenInk pen;
    Ink brush;
    bool nullPen;
    Figure(DeviceContext& dc)
        : surface(*dc.Bitmap),
          clip(BitmapBox(surface)),
          pen(CurrentPenInk(dc, surface)),
          brush(BrushInk(dc, surface, dc.Brush, dc.Rop2)),
          nullPen(dc.Pen == nullptr || dc.Pen->Style == PS_NULL) {}
};

// The box that a figure's pen is centred on: an inside-frame pen keeps its whole width in the box.
Box64 PenCentreBox(const Box64& box, const PenInk& pen) {
    if (!pen.InsideFrame || !pen.Wide()) return box;
    const int64_t out = pen.Width / 2, in = (pen.Width - 1) / 2;
    return {box.X0 + out, box.Y0 + out, box.X1 - in, box.Y1 - in};
}

// Paints styled outline pixels in order around the centre, so that the dash pattern runs along it.
void PaintStyledOutline(Surface& surface, std::vector<Point64>& pixels, const PenInk& pen, double startAngle,
                        Point64 centre2) {
    auto angleOf = [&](const Point64& p) {
        double a = std::atan2(-double(2 * p.Y - centre2.Y), double(2 * p.X - centre2.X)) - startAngle;
        while (a < 0) a += 2 * std::numbers::pi;
        return a;
    };
    std::vector<std::pair<double, Point64>> ordered;
    ordered.reserve(pixels.size());
    for (const Point64& p : pixels) ordered.push_back({angleOf(p), p});
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < ordered.size(); ++i) {
        if (pen.Pattern.On(int64_t(i)))
            surface.PaintPixel(ordered[i].second.X, ordered[i].second.Y, pen.Fore);
        else if (pen.PaintsGaps)
            surface.PaintPixel(ordered[i].second.X, ordered[i].second.Y, pen.Back);
    }
}

// Points on an ellipse's curve through the centres of its box's edge pixels, in order, close enough
// together that the path between them stays within a pixel of the curve for figures of useful size.
std::vector<Point64> EllipsePath(const Box64& box) {
    const double a2 = double(box.X1 - box.X0 - 1), b2 = double(box.Y1 - box.Y0 - 1);
    const double cx2 = double(box.X0 + box.X1 - 1), cy2 = double(box.Y0 + box.Y1 - 1);
    const int64_t count = std::clamp<int64_t>(int64_t(2 * std::max(a2, b2)), 8, 20000);
    std::vector<Point64> path;
    path.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * double(i) / double(count);
        const Point64 p{int64_t(std::floor((cx2 + a2 * std::cos(angle)) / 2 + 0.5)),
                        int64_t(std::floor((cy2 - b2 * std::sin(angle)) / 2 + 0.5))};
        if (path.empty() || !(path.back() == p)) path.push_back(p);
    }
    return path;
}

// A rectangle or an ellipse with a wide pen: the brush, then the pen's round-ended stroke along the
// figure's one-pixel outline, joins rounded as every wide stroke's.
void DrawWideOutlined(Figure& f, const Box64& centre, bool ellipse) {
    if (ellipse) {
        const RoundedBox shape = RoundedBox::Ellipse(centre);
        ForEachRow(centre, f.clip, [&](int64_t y) {
            if (auto run = shape.RunAt(y)) f.surface.PaintSpan(y, run->X0, run->X1 + 1, f.brush);
        });
    } else {
        const Box64 inside{centre.X0 + 1, centre.Y0 + 1, centre.X1 - 1, centre.Y1 - 1};
        ForEachRow(inside, f.clip, [&](int64_t y) { f.surface.PaintSpan(y, inside.X0, inside.X1, f.brush); });
    }
    if (!f.pen.Visible) return;
    std::vector<Point64> path;
    if (ellipse)
        path = EllipsePath(centre);
    else
        path = {{centre.X0, centre.Y0}, {centre.X1 - 1, centre.Y0}, {centre.X1 - 1, centre.Y1 - 1}, {centre.X0, centre.Y1 - 1}};
    SpanCollector spans(f.clip);
    AddWideStroke(spans, path, true, f.pen.Width);
    spans.Paint(f.surface, Ink::Solid(f.pen.Fore));
}

}  // namespace

void DrawRoundedFigure(DeviceContext& dc, const Box64& box, int64_t cornerWidth, int64_t cornerHeight) {
    if (box.Empty() || dc.Bitmap == nullptr) return;
    Figure f(dc);
    const bool ellipse = cornerWidth == box.X1 - box.X0 && cornerHeight == box.Y1 - box.Y0;
    if (f.nullPen) {
        // Without a pen a rectangle, rounded or not, is one pixel smaller in width and height; an
        // ellipse keeps its size.
        const Box64 smaller = ellipse ? box : Box64{box.X0, box.Y0, box.X1 - 1, box.Y1 - 1};
        if (smaller.Empty()) return;
        const RoundedBox shape = ellipse ? RoundedBox::Ellipse(smaller) : RoundedBox(smaller, cornerWidth, cornerHeight);
        ForEachRow(smaller, f.clip, [&](int64_t y) {
            if (auto run = shape.RunAt(y)) f.surface.PaintSpan(y, run->X0, run->X1 + 1, f.brush);
        });
        return;
    }
    const Box64 centre = PenCentreBox(box, f.pen);
    if (centre.Empty()) return;
    if (f.pen.Wide() && (ellipse || cornerWidth == 0 || cornerHeight == 0)) {
        DrawWideOutlined(f, centre, ellipse);
        return;
    }
    const Outline outline = OutlineOf(centre, cornerWidth, cornerHeight, f.pen.Width, ellipse);
    // A curved figure's brush also covers its outline's pixels, which the pen then mixes again.
    const bool fillUnderPen = ellipse;
    ForEachRow(outline.Inner.Bounds(), f.clip, [&](int64_t y) {
        const auto inside = fillUnderPen ? outline.Inner.RunAt(y) : outline.Inner.InteriorAt(y);
        if (inside) f.surface.PaintSpan(y, inside->X0, inside->X1 + 1, f.brush);
    });
    if (!f.pen.Visible) return;
    if (!f.pen.Pattern.Solid()) {
        if (!ellipse) {
            const Point64 corners[4] = {{centre.X0, centre.Y0}, {centre.X1 - 1, centre.Y0},
                                        {centre.X1 - 1, centre.Y1 - 1}, {centre.X0, centre.Y1 - 1}};
            if (cornerWidth == 0 || cornerHeight == 0) {
                DrawThinPolyline(f.surface, corners, true, f.pen);
                return;
            }
        }
        std::vector<Point64> pixels;
        ForEachRow(outline.Outer.Bounds(), f.clip, [&](int64_t y) {
            if (auto run = outline.Outer.RunAt(y))
                RunMinusHole(*run, outline.Inner.InteriorAt(y), [&](int64_t a, int64_t b) {
                    for (int64_t x = std::max(a, f.clip.X0); x <= std::min(b, f.clip.X1 - 1); ++x) pixels.push_back({x, y});
                });
        });
        PaintStyledOutline(f.surface, pixels, f.pen, 0, {outline.Outer.CentreX2(), outline.Outer.CentreY2()});
        return;
    }
    const Ink penInk = Ink::Solid(f.pen.Fore);
    ForEachRow(outline.Outer.Bounds(), f.clip, [&](int64_t y) {
        if (auto run = outline.Outer.RunAt(y))
            RunMinusHole(*run, outline.Inner.InteriorAt(y),
                         [&](int64_t a, int64_t b) { f.surface.PaintSpan(y, a, b + 1, penInk); });
    });
}

void DrawEllipsePart(DeviceContext& dc, const Box64& box, Point64 startRay, Point64 endRay, ArcPart part) {
    if (box.Empty() || dc.Bitmap == nullptr) return;
    Figure f(dc);
    const bool filled = part == ArcPart::Chord || part == ArcPart::Pie;
    const bool drawsPen = !f.nullPen && f.pen.Visible;
    const Box64 centreBox = f.nullPen ? box : PenCentreBox(box, f.pen);
    if (centreBox.Empty()) return;
    const Outline outline = OutlineOf(centreBox, 0, 0, f.nullPen ? 1 : f.pen.Width, true);
    const ArcRange arc(outline.Inner, startRay, endRay);
    const ArcRange outerArc(outline.Outer, startRay, endRay);
    std::vector<Point64> joins;
    if (part == ArcPart::Chord) joins = {arc.StartPoint(), arc.EndPoint()};
    if (part == ArcPart::Pie) joins = {arc.StartPoint(), arc.Centre(), arc.EndPoint()};

    // The pen's pixels: the arc's part of the ring, and the straight lines that close the figure.
    // A pie's radii are drawn as lines, so the ring stops short of them; a chord's ring keeps every
    // pixel on the arc's side of its closing line.
    auto onArc = [&](int64_t x, int64_t y) {
        if (part == ArcPart::Pie) return outerArc.ContainsStrictly(x, y);
        return outerArc.Contains(x, y) || (part == ArcPart::Chord && arc.BeyondChord(x, y));
    };
    std::vector<Point64> arcPixels;
    SpanCollector penSpans(f.clip);
    const bool collapsed = !f.nullPen && !f.pen.Wide() && centreBox.X1 - centreBox.X0 == 1;
    if (!f.nullPen) {
        ForEachRow(outline.Outer.Bounds(), f.clip, [&](int64_t y) {
            if (auto run = outline.Outer.RunAt(y))
                RunMinusHole(*run, outline.Inner.InteriorAt(y), [&](int64_t a, int64_t b) {
                    for (int64_t x = std::max(a, f.clip.X0); x <= std::min(b, f.clip.X1 - 1); ++x)
                        if (onArc(x, y)) {
                            arcPixels.push_back({x, y});
                            penSpans.Add(y, x, x + 1);
                        }
                });
        });
        auto rebuildPenSpans = [&] {
            penSpans = SpanCollector(f.clip);
            for (const Point64& p : arcPixels) penSpans.Add(p.Y, p.X, p.X + 1);
        };
        // A thin arc runs from its start point up to, not including, its end point, as a line does.
        if (part == ArcPart::Arc && !f.pen.Wide() && arc.StartPoint() != arc.EndPoint()) {
            std::erase(arcPixels, arc.EndPoint());
            rebuildPenSpans();
        }
        // A one-pixel-wide box has no width to sweep through: the thin figure collapses onto the
        // centre. An odd height meets it in a single point, drawn as nothing, as an empty line is; an
        // even height in a one-pixel step between the two middle rows, which an arc takes down to,
        // not including, its end, and which a chord's or pie's closing line takes back up.
        if (collapsed) {
            const int64_t height = centreBox.Y1 - centreBox.Y0;
            arcPixels.clear();
            joins.clear();
            if (height % 2 == 0) {
                const int64_t upper = centreBox.Y0 + height / 2 - 1;
                arcPixels.push_back({centreBox.X0, upper});
                if (part != ArcPart::Arc) arcPixels.push_back({centreBox.X0, upper + 1});
            }
            std::erase_if(arcPixels, [&](const Point64& p) { return !f.clip.Contains(p.X, p.Y); });
            rebuildPenSpans();
        }
        if (f.pen.Wide()) {
            AddWideStroke(penSpans, joins, false, f.pen.Width);
        } else {
            for (size_t i = 0; i + 1 < joins.size(); ++i) {
                const LineStepper line(joins[i], joins[i + 1], f.clip);
                line.ForEachPixel([&](int64_t, int64_t x, int64_t y) { penSpans.Add(y, x, x + 1); });
            }
        }
    }

    if (filled && f.brush.Visible && !collapsed) {
        const RoundedBox& shape = outline.Inner;
        const Box64 area = shape.Bounds().Intersect(f.clip);
        PixelMask pen(area);
        penSpans.ForEachSpan([&](int64_t y, int64_t x0, int64_t x1) { pen.Set(y, x0, x1); });
        auto inFill = [&](int64_t x, int64_t y) {
            const auto inside = f.nullPen ? shape.RunAt(y) : shape.InteriorAt(y);
            if (!inside || x < inside->X0 || x > inside->X1) return false;
            return part == ArcPart::Pie ? arc.Contains(x, y) : arc.BeyondChord(x, y);
        };
        PixelMask fill(area);
        ForEachRow(area, f.clip, [&](int64_t y) {
            for (int64_t x = area.X0; x < area.X1; ++x)
                if (!pen.Has(x, y) && inFill(x, y)) fill.Set(y, x, x + 1);
        });
        // Where the pen leaves the fill open (the ends of a short chord meet the ring by rounding),
        // the fill's pixel at the opening joins the pen, so no fill touches the outside.
        if (!f.nullPen) {
            std::vector<Point64> openings;
            for (int64_t y = area.Y0; y < area.Y1; ++y)
                for (int64_t x = area.X0; x < area.X1; ++x) {
                    if (!fill.Has(x, y)) continue;
                    const int64_t near[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                    for (const auto& q : near)
                        if (f.clip.Contains(q[0], q[1]) && !fill.Has(q[0], q[1]) && !pen.Has(q[0], q[1])) {
                            openings.push_back({x, y});
                            break;
                        }
                }
            for (const Point64& p : openings) {
                fill.Clear(p.X, p.Y);
                if (drawsPen) penSpans.Add(p.Y, p.X, p.X + 1);
            }
        }
        ForEachRow(area, f.clip, [&](int64_t y) {
            int64_t runStart = -1;
            for (int64_t x = area.X0; x <= area.X1; ++x) {
                const bool in = x < area.X1 && fill.Has(x, y);
                if (in && runStart < 0) runStart = x;
                if (!in && runStart >= 0) {
                    f.surface.PaintSpan(y, runStart, x, f.brush);
                    runStart = -1;
                }
            }
        });
    }
    if (!drawsPen) return;
    if (!f.pen.Pattern.Solid()) {
        PaintStyledOutline(f.surface, arcPixels, f.pen, 0, {outline.Outer.CentreX2(), outline.Outer.CentreY2()});
        if (!joins.empty()) DrawThinPolyline(f.surface, joins, false, f.pen);
        return;
    }
    penSpans.Paint(f.surface, Ink::Solid(f.pen.Fore));
}

}  // namespace raster
