// Where text paints: one bitmap, clipped to a box inside it, in copy mode whatever the pen's mix mode.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/raster/Surface.h"
#include "platform/gdi/text/FontCache.h"
#include <array>
#include <cstdint>

namespace text {

// Half-open pixel box.
struct ClipBox {
    int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
    ClipBox Intersect(const ClipBox& other) const;
};

struct PointF {
    double X = 0, Y = 0;
};
using Quad = std::array<PointF, 4>;   // a convex quadrilateral, corners in order

class TextCanvas {
public:
    TextCanvas(GdiBitmap& bitmap, const ClipBox& clip);

    const ClipBox& Clip() const { return clip_; }
    void Fill(const ClipBox& box, COLORREF color);
    // Pixels whose centres lie inside the quadrilateral.
    void Fill(const Quad& quad, COLORREF color);
    // The image's top-left pixel goes to (originX + Left, originY - Top).
    void Draw(const GlyphImage& glyph, int64_t originX, int64_t originY, COLORREF color);

private:
    raster::Ink InkOf(COLORREF color) const;

    raster::Surface surface_;
    ClipBox clip_;
};

}  // namespace text
