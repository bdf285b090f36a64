// Open and closed point paths stroked with the device context's pen: one-pixel lines for cosmetic
// pens, a round-ended union for wide ones.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/raster/Geometry.h"
#include <span>

namespace raster {

void StrokePath(DeviceContext& dc, std::span<const Point64> points, bool closed);
// The polygon's inside with the brush through the mix mode, by the DC's fill mode.
void FillPath(DeviceContext& dc, std::span<const Point64> points);

}  // namespace raster
