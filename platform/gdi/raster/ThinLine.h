// One-pixel lines of a cosmetic pen, solid or styled.
#pragma once
#include "platform/gdi/raster/Geometry.h"
#include "platform/gdi/raster/PenInk.h"
#include "platform/gdi/raster/Surface.h"
#include <cstdint>
#include <span>

namespace raster {

// The line from a to b without b. `patternPosition` is where in the dash pattern the line starts; it is
// advanced by the line's length so that the next segment of a polyline continues the pattern.
void DrawThinLine(Surface& surface, Point64 a, Point64 b, const PenInk& pen, int64_t& patternPosition);

// Segments joining the points in order, and the closing one when `closed`.
void DrawThinPolyline(Surface& surface, std::span<const Point64> points, bool closed, const PenInk& pen);

}  // namespace raster
