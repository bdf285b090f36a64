// The inks of a device context's current pen and brush on its bitmap.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/raster/Ink.h"
#include "platform/gdi/raster/PenInk.h"
#include "platform/gdi/raster/Surface.h"

namespace raster {

// A brush through the mix mode `rop2` (R2_COPYPEN for FillRect, FrameRect and PatBlt). Hatch gaps
// take the background colour when the background mode is opaque.
Ink BrushInk(const DeviceContext& dc, const Surface& surface, const GdiBrush* brush, int rop2);
// The DC's pen through its mix mode.
PenInk CurrentPenInk(const DeviceContext& dc, const Surface& surface);

}  // namespace raster
