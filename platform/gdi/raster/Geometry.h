// Points and boxes of the raster engine in 64-bit coordinates, so that any 32-bit input and any
// offset derived from it (a pen's half width, a box's centre) is exact.
#pragma once
#include <algorithm>
#include <cstdint>

namespace raster {

struct Point64 {
    int64_t X = 0, Y = 0;
    bool operator==(const Point64&) const = default;
};

// Half-open pixel box: X0 <= x < X1, Y0 <= y < Y1.
struct Box64 {
    int64_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool Empty() const { return X0 >= X1 || Y0 >= Y1; }
    bool Contains(int64_t x, int64_t y) const { return x >= X0 && x < X1 && y >= Y0 && y < Y1; }
    Box64 Intersect(const Box64& o) const {
        return {std::max(X0, o.X0), std::max(Y0, o.Y0), std::min(X1, o.X1), std::min(Y1, o.Y1)};
    }
};

// The box of a figure given by two corners in either order, covering the lower corner up to, and
// not including, the higher one.
inline Box64 OrderedBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

inline int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace raster
