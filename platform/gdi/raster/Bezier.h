// Cubic Bezier curves flattened into points, subdivided until every piece is within half a pixel of
// its chord.
#pragma once
#include "platform/gdi/raster/Geometry.h"
#include <vector>

namespace raster {

// Appends the points of the curve p0..p3 after p0 (p3 included) to `out`. A piece whose control points
// all lie outside `visible` cannot show there (a curve stays within their hull) and becomes one chord.
void FlattenBezier(Point64 p0, Point64 p1, Point64 p2, Point64 p3, const Box64& visible, std::vector<Point64>& out);

}  // namespace raster
