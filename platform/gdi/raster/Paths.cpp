/*
 * Draws a point path into the device context's bitmap, clipped to the whole surface. The pen or
 * brush is resolved first, so one that paints nothing returns before any geometry work. Fills
 * stream row spans straight to the surface, while wide strokes are gathered first.
 */
#include "platform/gdi/raster/Paths.h"
#include "platform/gdi/raster/DeviceInks.h"
#include "platform/gdi/raster/PolygonFill.h"
#include "platform/gdi/raster/SpanCollector.h"
#include "platform/gdi/raster/ThinLine.h"
#include "platform/gdi/raster/WidePen.h"

namespace raster {

void StrokePath(DeviceContext& dc, std::span<const Point64> points, bool closed) {
    if (dc.Bitmap == nullptr || points.size() < 2) return;
    Surface surface(*dc.Bitmap);
    const PenInk pen = CurrentPenInk(dc, surface);
    if (!pen.Visible) return;
    if (!pen.Wide()) {
        DrawThinPolyline(surface, points, closed, pen);
        return;
    }
    // Merging must precede painting: XOR applied twice to a pixel would restore its old value.
    SpanCollector spans({0, 0, surface.Width(), surface.Height()});
    AddWideStroke(spans, points, closed, pen.Width);
    spans.Paint(surface, Ink::Solid(pen.Fore));
}

void FillPath(DeviceContext& dc, std::span<const Point64> points) {
    if (dc.Bitmap == nullptr || points.size() < 3) return;
    Surface surface(*dc.Bitmap);
    const Ink brush = BrushInk(dc, surface, dc.Brush, dc.Rop2);
    if (!brush.Visible) return;
    // Every mode but WINDING fills as even-odd.
    const FillRule rule = dc.PolyFillMode == WINDING ? FillRule::Winding : FillRule::EvenOdd;
    ScanPolygon(points, rule, {0, 0, surface.Width(), surface.Height()},
                [&](int64_t y, int64_t x0, int64_t x1) { surface.PaintSpan(y, x0, x1, brush); });
}

}  // namespace raster
