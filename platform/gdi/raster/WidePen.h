// Strokes of geometric pens wider than one pixel: each segment a band of the pen's width centred on
// it, each point a disc of that diameter (round ends and joins). The pieces are gathered as one union,
// so a mix mode touches every pixel of the stroke once.
#pragma once
#include "platform/gdi/raster/Geometry.h"
#include "platform/gdi/raster/SpanCollector.h"
#include <cstdint>
#include <span>

namespace raster {

// How far from its centre line a stroke of `width` can paint, rounding included.
double StrokeReach(int64_t width);

// Whether the round end of a pen of `width` at `centre` holds every pixel of `box`.
bool DiscCoversBox(Point64 centre, int64_t width, const Box64& box);

void AddWideStroke(SpanCollector& spans, std::span<const Point64> points, bool closed, int64_t width);

}  // namespace raster
