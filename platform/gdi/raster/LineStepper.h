// The pixels of a one-pixel line from A to B, B itself excluded. Along the major axis each step moves
// one pixel; the minor coordinate is the exact one rounded to the nearest pixel, a tie going to the
// smaller coordinate. Only the steps whose pixels lie in the clip box are visited, so a line far
// outside the bitmap costs nothing per pixel.
#pragma once
#include "platform/gdi/raster/Geometry.h"
#include <cstdint>

namespace raster {

struct LineSteps {
    int64_t Count = 0;          // steps of the whole line (the end point excluded)
    int64_t First = 0;          // first visible step
    int64_t Last = 0;           // one past the last visible step
};

class LineStepper {
public:
    LineStepper(Point64 a, Point64 b, const Box64& clip);

    const LineSteps& Steps() const { return steps_; }

    // Calls visit(step, x, y) for every visible step, in order.
    template <class Visit>
    void ForEachPixel(Visit&& visit) const {
        if (steps_.First >= steps_.Last) return;
        int64_t major = majorStart_ + majorDir_ * steps_.First;
        int64_t minor = minorStart_ + minorDir_ * minorOffset_;
        int64_t error = error_;
        for (int64_t k = steps_.First; k < steps_.Last; ++k) {
            if (xMajor_)
                visit(k, major, minor);
            else
                visit(k, minor, major);
            major += majorDir_;
            error += 2 * minorLength_;
            if (error >= 2 * majorLength_) {
                error -= 2 * majorLength_;
                minor += minorDir_;
            }
        }
    }

    // x-major lines put consecutive steps on the same row, which callers fill as spans.
    bool XMajor() const { return xMajor_; }

private:
    int64_t MinorOffsetAt(int64_t step) const;
    void ClipToBox(const Box64& clip);

    bool xMajor_ = true;
    int64_t majorStart_ = 0, minorStart_ = 0;
    int64_t majorDir_ = 1, minorDir_ = 1;
    int64_t majorLength_ = 0, minorLength_ = 0;
    int64_t bias_ = 0;
    LineSteps steps_;
    int64_t minorOffset_ = 0;   // minor offset at steps_.First
    int64_t error_ = 0;         // Bresenham remainder at steps_.First
};

}  // namespace raster
