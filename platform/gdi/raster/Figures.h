// Closed figures of the device context's pen and brush: rectangles, rounded rectangles, ellipses, and
// the parts of an ellipse (arc, chord, pie). The brush fills the inside through the mix mode, then the
// pen draws the outline centred on the figure's edge pixels.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/raster/Geometry.h"

namespace raster {

enum class ArcPart { Whole, Arc, Chord, Pie };

// `box` is already ordered. Corners of 0 give a rectangle, of the box's size an ellipse.
void DrawRoundedFigure(DeviceContext& dc, const Box64& box, int64_t cornerWidth, int64_t cornerHeight);

// The part of the ellipse in `box` between the rays through `startRay` and `endRay`.
void DrawEllipsePart(DeviceContext& dc, const Box64& box, Point64 startRay, Point64 endRay, ArcPart part);

}  // namespace raster
