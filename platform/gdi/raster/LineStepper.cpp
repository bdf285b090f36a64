#include "platform/gdi/raster/LineStepper.h"
#include <cstdlib>

namespace raster {
namespace {

// First k in [lo, hi) with predicate true for a predicate that is false then true; hi if none.
template <class Predicate>
int64_t FirstTrue(int64_t lo, int64_t hi, Predicate&& predicate) {
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (predicate(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace

LineStepper::LineStepper(Point64 a, Point64 b, const Box64& clip) {
    const int64_t dx = b.X - a.X, dy = b.Y - a.Y;
    xMajor_ = std::llabs(dx) >= std::llabs(dy);
    majorStart_ = xMajor_ ? a.X : a.Y;
    minorStart_ = xMajor_ ? a.Y : a.X;
    const int64_t dMajor = xMajor_ ? dx : dy, dMinor = xMajor_ ? dy : dx;
    majorDir_ = dMajor < 0 ? -1 : 1;
    minorDir_ = dMinor < 0 ? -1 : 1;
    majorLength_ = std::llabs(dMajor);
    minorLength_ = std::llabs(dMinor);
    // A tie rounds to the smaller coordinate: down the minor axis when it grows, up it otherwise.
    bias_ = minorDir_ > 0 ? 1 : 0;
    steps_.Count = majorLength_;
    ClipToBox(clip);
}

int64_t LineStepper::MinorOffsetAt(int64_t step) const {
    const __int128 numerator = __int128(2) * step * minorLength_ + majorLength_ - bias_;
    return int64_t(numerator / (__int128(2) * majorLength_));
}

void LineStepper::ClipToBox(const Box64& clip) {
    steps_.First = steps_.Last = 0;
    if (steps_.Count == 0 || clip.Empty()) return;
    const int64_t majorMin = xMajor_ ? clip.X0 : clip.Y0, majorMax = xMajor_ ? clip.X1 : clip.Y1;
    const int64_t minorMin = xMajor_ ? clip.Y0 : clip.X0, minorMax = xMajor_ ? clip.Y1 : clip.X1;
    // Steps whose major coordinate lies in [majorMin, majorMax).
    int64_t first, last;
    if (majorDir_ > 0) {
        first = majorMin - majorStart_;
        last = majorMax - majorStart_;
    } else {
        first = majorStart_ - majorMax + 1;
        last = majorStart_ - majorMin + 1;
    }
    first = std::max<int64_t>(first, 0);
    last = std::min(last, steps_.Count);
    if (first >= last) return;
    // Then those whose minor offset lies in [offsetLo, offsetHi]; the offset never decreases.
    int64_t offsetLo, offsetHi;
    if (minorDir_ > 0) {
        offsetLo = minorMin - minorStart_;
        offsetHi = minorMax - 1 - minorStart_;
    } else {
        offsetLo = minorStart_ - (minorMax - 1);
        offsetHi = minorStart_ - minorMin;
    }
    first = FirstTrue(first, last, [&](int64_t k) { return MinorOffsetAt(k) >= offsetLo; });
    last = FirstTrue(first, last, [&](int64_t k) { return MinorOffsetAt(k) > offsetHi; });
    if (first >= last) return;
    steps_.First = first;
    steps_.Last = last;
    minorOffset_ = MinorOffsetAt(first);
    error_ = int64_t(__int128(2) * first * minorLength_ + majorLength_ - bias_ -
                     __int128(2) * majorLength_ * minorOffset_);
}

}  // namespace raster
