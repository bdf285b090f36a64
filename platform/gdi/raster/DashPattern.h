// The on/off patterns of cosmetic pens, in pixels along the line. A polyline carries its position in
// the pattern from one segment to the next.
#pragma once
#include "platform/gdi/Gdi.h"
#include <cstdint>

namespace raster {

class DashPattern {
public:
    explicit DashPattern(UINT penStyle);
    bool Solid() const { return period_ == 0; }
    // Whether the pixel at this position of the pattern is a dash (true) or a gap.
    bool On(int64_t position) const;

private:
    uint32_t period_ = 0;
    uint64_t onMask_ = 0;   // bit i: position i of the period is on (periods are at most 24)
};

}  // namespace raster
