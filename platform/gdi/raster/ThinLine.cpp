/*
 * Draws one-pixel lines by walking the pixels that a LineStepper yields inside the bitmap. Solid
 * lines that are mainly horizontal are gathered into row spans, other solid lines go out pixel by
 * pixel, and styled lines choose between dash and gap at each step. The pattern position is handed
 * from segment to segment, so dashes run on across corners.
 */
#include "platform/gdi/raster/ThinLine.h"
#include "platform/gdi/raster/LineStepper.h"
#include <algorithm>

namespace raster {
namespace {

// Joins consecutive pixels of one row into spans, which the surface fills at once.
class RunPainter {
public:
    RunPainter(Surface& surface, const MixMasks& masks) : surface_(surface), ink_(Ink::Solid(masks)) {}
    // Paints the last run, which no further Add would push out; the surface must still exist then.
    ~RunPainter() { Flush(); }
    void Add(int64_t x, int64_t y) {
        // A run grows at either end, since a line may go leftwards: after 5 and 6, adding 4 gives
        // x0_ = 4 and a count of 3.
        if (count_ > 0 && y == y_ && (x == x0_ - 1 || x == x0_ + count_)) {
            x0_ = std::min(x0_, x);
            ++count_;
            return;
        }
        Flush();
        x0_ = x;
        y_ = y;
        count_ = 1;
    }
    void Flush() {
        if (count_ > 0) surface_.PaintSpan(y_, x0_, x0_ + count_, ink_);
        // Resetting the count keeps a run from being painted twice, which would undo an XOR mix.
        count_ = 0;
    }

private:
    Surface& surface_;
    Ink ink_;
    int64_t x0_ = 0, y_ = 0, count_ = 0;
};

Box64 BitmapBox(const Surface& surface) { return {0, 0, surface.Width(), surface.Height()}; }

}  // namespace

void DrawThinLine(Surface& surface, Point64 a, Point64 b, const PenInk& pen, int64_t& patternPosition) {
    const LineStepper stepper(a, b, BitmapBox(surface));
    const int64_t start = patternPosition;
    // Advance before the visibility test, so that an invisible pen moves the position too; `start`
    // keeps this segment's own offset.
    patternPosition += stepper.Steps().Count;
    if (!pen.Visible) return;
    if (pen.Pattern.Solid()) {
        if (stepper.XMajor()) {
            RunPainter runs(surface, pen.Fore);
            stepper.ForEachPixel([&](int64_t, int64_t x, int64_t y) { runs.Add(x, y); });
        } else {
            // The stepper visits only pixels inside the bitmap.
            surface.PaintVisiblePixels(
                [&](auto&& paint) { stepper.ForEachPixel([&](int64_t, int64_t x, int64_t y) { paint(x, y); }); },
                pen.Fore);
        }
        return;
    }
    stepper.ForEachPixel([&](int64_t step, int64_t x, int64_t y) {
        if (pen.Pattern.On(start + step))
            surface.PaintPixel(x, y, pen.Fore);
        else if (pen.PaintsGaps)
            surface.PaintPixel(x, y, pen.Back);
    });
}

void DrawThinPolyline(Surface& surface, std::span<const Point64> points, bool closed, const PenInk& pen) {
    if (points.size() < 2 || !pen.Visible) return;
    int64_t position = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) DrawThinLine(surface, points[i], points[i + 1], pen, position);
    // Each segment omits its end point, which the next one paints as its start; the closing
    // segment thus supplies the last point.
    if (closed) DrawThinLine(surface, points.back(), points.front(), pen, position);
}

}  // namespace raster
