// One bit per pixel of a box: which pixels a figure's pen covers, so that its fill can stay inside.
#pragma once
#include "platform/gdi/raster/Geometry.h"
#include <cstdint>
#include <vector>

namespace raster {

class PixelMask {
public:
    explicit PixelMask(const Box64& box)
        : box_(box), width_(box.Empty() ? 0 : box.X1 - box.X0),
          bits_(box.Empty() ? 0 : size_t(width_) * size_t(box.Y1 - box.Y0), false) {}
    // Pixels x0 .. x1 - 1 of row y, the part inside the box.
    void Set(int64_t y, int64_t x0, int64_t x1) {
        if (y < box_.Y0 || y >= box_.Y1) return;
        for (int64_t x = std::max(x0, box_.X0); x < std::min(x1, box_.X1); ++x) bits_[Index(x, y)] = true;
    }
    void Clear(int64_t x, int64_t y) {
        if (box_.Contains(x, y)) bits_[Index(x, y)] = false;
    }
    bool Has(int64_t x, int64_t y) const { return box_.Contains(x, y) && bits_[Index(x, y)]; }

private:
    size_t Index(int64_t x, int64_t y) const { return size_t(y - box_.Y0) * size_t(width_) + size_t(x - box_.X0); }
    Box64 box_;
    int64_t width_;
    std::vector<bool> bits_;
};

}  // namespace raster
