// Figures that cover one run of pixels per row: ellipses, rounded rectangles and rectangles.
//
// An ellipse's outline passes through the centres of its box's edge pixels. Each row takes the pixel
// nearest to where the curve crosses it, and each column the row nearest to where the curve crosses
// the column; their union is an unbroken outline, and the inside is what lies between its left and
// right pixels. A rounded rectangle takes its corners from the ellipse of the corner size.
#pragma once
#include "platform/gdi/raster/Geometry.h"
#include <cstdint>
#include <optional>

namespace raster {

struct RowRun {
    int64_t X0, X1;   // inclusive
};

// The outline's pixels on one row: the left run and the right run (equal on a top or bottom row).
struct RowOutline {
    RowRun Left, Right;
};

class RoundedBox {
public:
    // `cornerWidth` and `cornerHeight` are limited to the box; the box's own size gives an ellipse,
    // zero (either) a plain rectangle.
    RoundedBox(const Box64& box, int64_t cornerWidth, int64_t cornerHeight);
    static RoundedBox Ellipse(const Box64& box) { return {box, box.X1 - box.X0, box.Y1 - box.Y0}; }

    const Box64& Bounds() const { return box_; }
    std::optional<RowOutline> OutlineAt(int64_t y) const;
    // The whole row: outline and inside.
    std::optional<RowRun> RunAt(int64_t y) const;
    // The inside between the outline's pixels.
    std::optional<RowRun> InteriorAt(int64_t y) const;

    // Centre in doubled coordinates (2x - CentreX2 is the doubled offset of column x).
    int64_t CentreX2() const { return box_.X0 + box_.X1 - 1; }
    int64_t CentreY2() const { return box_.Y0 + box_.Y1 - 1; }

private:
    Box64 box_;
    int64_t cornerWidth_, cornerHeight_;
    bool drawsNothing_;
};

}  // namespace raster
