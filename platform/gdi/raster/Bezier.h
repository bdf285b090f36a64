// Cubic Bezier curves flattened into points, subdivided until every piece is within half a pixel of
// its chord.
#pragma once
#include "platform/gdi/raster/Geometry.h"
#include <vector>

namespace raster {

// Where a curve's pieces can show: the bitmap, and how far from the curve its pen paints.
struct CurveView {
    Box64 Bitmap;
    double PenReach;   // how far from the curve its pen can paint, with a margin for rounding
    // A wide pen that reaches every corner of the bitmap from anywhere in a piece paints all of it there.
    double CoverReach;   // at most the pen's half width less a margin; 0 for a thin pen
};

// Appends the points of the curve p0..p3 after p0 (p3 included) to `out`. A curve stays within its
// control points' hull, so a piece whose hull is beyond the pen's reach of the bitmap cannot show
// there and becomes one chord, and a piece whose hull lies wholly within `CoverReach` of the whole
// bitmap paints all of it through its end point alone.
void FlattenBezier(Point64 p0, Point64 p1, Point64 p2, Point64 p3, const CurveView& view, std::vector<Point64>& out);

}  // namespace raster
