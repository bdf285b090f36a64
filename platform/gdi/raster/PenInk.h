// How a pen paints: its mixed colour for dashes, the mixed background colour for the gaps of a styled
// cosmetic pen (when the background mode is opaque), and its geometry.
#pragma once
#include "platform/gdi/raster/DashPattern.h"
#include "platform/gdi/raster/MixMode.h"
#include <cstdint>

namespace raster {

struct PenInk {
    bool Visible = true;        // false for PS_NULL and for R2_NOP
    MixMasks Fore;
    bool PaintsGaps = false;
    MixMasks Back;
    DashPattern Pattern{PS_SOLID};
    int64_t Width = 1;          // 1 for cosmetic pens (width 0 or 1)
    bool InsideFrame = false;
    bool Wide() const { return Width > 1; }
};

}  // namespace raster
