// Scan conversion of a closed polygon: a pixel is inside when its top-left corner point is inside the
// figure, left and top edges included and right and bottom ones excluded, so that polygons sharing an
// edge never overlap. Rows outside the clip box are never visited.
#pragma once
#include "platform/gdi/raster/Geometry.h"
#include <cstdint>
#include <functional>
#include <span>

namespace raster {

enum class FillRule { EvenOdd, Winding };

// Calls span(y, x0, x1) for the pixels x0 .. x1 - 1 of each row inside the polygon and the clip box.
void ScanPolygon(std::span<const Point64> points, FillRule rule, const Box64& clip,
                 const std::function<void(int64_t, int64_t, int64_t)>& span);

}  // namespace raster
