/*
 * Expands a pen style's run lengths into a bit mask over one period, which On then indexes by
 * position.
 */
#include "platform/gdi/raster/DashPattern.h"
#include <array>
#include <span>

namespace raster {

DashPattern::DashPattern(UINT penStyle) {
    static constexpr std::array<int, 2> dash{18, 6}, dot{3, 3};
    static constexpr std::array<int, 4> dashDot{9, 6, 3, 6};
    static constexpr std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
    std::span<const int> lengths;   // alternately on and off
    switch (penStyle) {
    case PS_DASH: lengths = dash; break;
    case PS_DOT: lengths = dot; break;
    case PS_DASHDOT: lengths = dashDot; break;
    case PS_DASHDOTDOT: lengths = dashDotDot; break;
    // Other styles keep period 0, which counts as solid.
    default: return;
    }
    bool on = true;
    for (int length : lengths) {
        // period_ runs on across the lengths: PS_DOT sets bits 0 to 2 and ends at 6.
        for (int i = 0; i < length; ++i, ++period_)
            if (on) onMask_ |= uint64_t(1) << period_;
        on = !on;
    }
}

bool DashPattern::On(int64_t position) const {
    if (period_ == 0) return true;
    int64_t index = position % int64_t(period_);
    // The remainder of a negative position is negative: -1 in a period of 6 becomes 5, a gap.
    if (index < 0) index += period_;
    return (onMask_ >> index) & 1;
}

}  // namespace raster
