/*
 * Turns boxes, convex quadrilaterals and 1-bit glyph images into horizontal spans on a bitmap
 * surface. The constructor cuts the clip box to the bitmap, and each drawing method limits its
 * rows and columns to that box before it paints, so callers may pass shapes that lie partly or
 * wholly outside. Coverage is decided at pixel centres for quadrilaterals and by image bits for
 * glyphs.
 */
#include "platform/gdi/text/TextCanvas.h"
#include <algorithm>
#include <cmath>

namespace text {
namespace {

// For x = 10 this reads byte 1 and shifts by 5, which is the third bit from the left.
bool CoverageAt(const uint8_t* row, int32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// The first pixel whose centre is at or right of `edge`, limited to the clip box so that the value fits.
int64_t FirstPixelFrom(double edge, int64_t low, int64_t high) {
    // Pixel n has its centre at n + 0.5: an edge at 2.5 gives 2, an edge at 2.6 gives 3. The
    // comparisons come before the cast because converting an out-of-range double to an integer is
    // undefined.
    const double first = std::ceil(edge - 0.5);
    if (!(first > double(low))) return low;   // also catches NaN
    if (first > double(high)) return high;
    return int64_t(first);
}

}  // namespace

ClipBox ClipBox::Intersect(const ClipBox& other) const {
    return {std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
            std::min(Bottom, other.Bottom)};
}

TextCanvas::TextCanvas(GdiBitmap& bitmap, const ClipBox& clip)
    : surface_(bitmap), clip_(clip.Intersect({0, 0, bitmap.Width, bitmap.Height})) {}

raster::Ink TextCanvas::InkOf(COLORREF color) const {
    return raster::Ink::Solid(surface_.Masks(R2_COPYPEN, color));
}

void TextCanvas::Fill(const ClipBox& box, COLORREF color) {
    const ClipBox area = box.Intersect(clip_);
    if (area.IsEmpty()) return;
    const raster::Ink ink = InkOf(color);
    for (int64_t y = area.Top; y < area.Bottom; ++y) surface_.PaintSpan(y, area.Left, area.Right, ink);
}

// Scan conversion: each row is cut at its centre line, and the span between the outermost
// crossings is painted. Start and end use the same rounding, so two shapes sharing an edge neither
// overlap nor leave a gap.
void TextCanvas::Fill(const Quad& quad, COLORREF color) {
    double top = quad[0].Y, bottom = quad[0].Y;
    for (const PointF& corner : quad) {
        top = std::min(top, corner.Y);
        bottom = std::max(bottom, corner.Y);
    }
    const int64_t firstRow = FirstPixelFrom(top, clip_.Top, clip_.Bottom);
    const int64_t endRow = FirstPixelFrom(bottom, clip_.Top, clip_.Bottom);
    const raster::Ink ink = InkOf(color);
    for (int64_t y = firstRow; y < endRow; ++y) {
        const double centre = double(y) + 0.5;
        double left = INFINITY, right = -INFINITY;
        for (size_t i = 0; i < quad.size(); ++i) {
            const PointF& a = quad[i];
            const PointF& b = quad[(i + 1) % quad.size()];
            // A corner exactly on the centre line counts as above it for both of its edges.
            // Horizontal edges are always skipped here, so the division below never has a zero
            // divisor.
            if ((a.Y <= centre) == (b.Y <= centre)) continue;   // the edge does not cross this row
            const double x = a.X + (centre - a.Y) * (b.X - a.X) / (b.Y - a.Y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // Without a crossing, `left` is still +infinity and `right` -infinity, so the row is
        // skipped.
        if (!(left < right)) continue;
        surface_.PaintSpan(y, FirstPixelFrom(left, clip_.Left, clip_.Right),
                           FirstPixelFrom(right, clip_.Left, clip_.Right), ink);
    }
}

void TextCanvas::Draw(const GlyphImage& glyph, int64_t originX, int64_t originY, COLORREF color) {
    // With Left 2, Top 10 and origin (100, 50) the image starts at (102, 40); a clip top of 45
    // then makes row 5 the first one read.
    const int64_t left = originX + glyph.Left;
    const int64_t top = originY - glyph.Top;
    // Only the rows and columns of the image that fall inside the clip box are looked at.
    const int64_t firstRow = std::max<int64_t>(0, clip_.Top - top);
    const int64_t endRow = std::min<int64_t>(glyph.Rows, clip_.Bottom - top);
    const int64_t firstColumn = std::max<int64_t>(0, clip_.Left - left);
    const int64_t endColumn = std::min<int64_t>(glyph.Width, clip_.Right - left);
    if (firstRow >= endRow || firstColumn >= endColumn) return;
    const raster::Ink ink = InkOf(color);
    for (int64_t r = firstRow; r < endRow; ++r) {
        const uint8_t* row = glyph.Bits.data() + size_t(r) * size_t(glyph.Pitch);
        int32_t x = int32_t(firstColumn);
        // Neighbouring set bits are gathered into one run, so the surface gets one span per run
        // instead of one per pixel.
        while (x < endColumn) {
            if (!CoverageAt(row, x)) {
                ++x;
                continue;
            }
            const int32_t runStart = x;
            while (x < endColumn && CoverageAt(row, x)) ++x;
            surface_.PaintSpan(top + r, left + runStart, left + x, ink);
        }
    }
}

}  // namespace text
