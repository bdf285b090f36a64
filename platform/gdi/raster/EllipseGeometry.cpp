#include "platform/gdi/raster/EllipseGeometry.h"
#include <algorithm>
#include <cmath>

namespace raster {
namespace {

using I128 = __int128;
constexpr int64_t ExactLimit = int64_t(1) << 31;

// Offsets from an ellipse's centre are doubled so that the centre of an even-sized one is integral.
// With semi-axes a = w - 1 and b = h - 1 (doubled), a column's doubled offset has the parity of a and
// a row's that of b. On the curve x^2 b^2 + y^2 a^2 = a^2 b^2, each column takes the row whose square
// is nearest to the curve's y^2 there, and each row the column whose square is nearest to its x^2;
// a column's tie goes to the outer row, a row's to the inner column.
struct CornerEllipse {
    int64_t A2, B2;

    // Whether 2 x^2 b^2 > a^2 (2 b^2 - m), or >= when `orEqual`: exact in 128 bits while the sides
    // are below 2^31, in long double for the huge figures of huge pens.
    bool Beyond(int64_t x, const I128& m, bool orEqual) const {
        if (A2 < ExactLimit && B2 < ExactLimit) {
            const I128 a2 = I128(A2) * A2, b2 = I128(B2) * B2;
            const I128 lhs = 2 * I128(x) * x * b2, rhs = a2 * (2 * b2 - m);
            return orEqual ? lhs >= rhs : lhs > rhs;
        }
        const long double a2 = (long double)A2 * A2, b2 = (long double)B2 * B2;
        const long double lhs = 2 * (long double)x * x * b2, rhs = a2 * (2 * b2 - (long double)m);
        return orEqual ? lhs >= rhs : lhs > rhs;
    }
    // The first column offset in [parity, A2] where the predicate, false then true, holds; A2 + 2 if none.
    template <class Predicate>
    int64_t FirstColumn(Predicate&& holds) const {
        const int64_t parity = A2 & 1;
        int64_t lo = 0, hi = (A2 - parity) / 2 + 1;   // column index k: offset parity + 2k
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (holds(parity + 2 * mid)) hi = mid;
            else lo = mid + 1;
        }
        return parity + 2 * lo;
    }

    // The doubled offsets |X| of the outline on the row at doubled height |y|.
    RowRun RunAt(int64_t y) const {
        const int64_t parity = A2 & 1;
        if (B2 == 0) return {parity, A2};
        const I128 y2 = I128(y) * y;
        // The row's own column: the first whose square and the next one's average reach the curve's
        // x^2 = a^2 (b^2 - y^2) / b^2.
        const int64_t fromRow = std::min(A2, FirstColumn([&](int64_t x) {
            const I128 pairSum = I128(x) * x + I128(x + 2) * (x + 2);   // x^2 + (x + 2)^2 >= 2 x_curve^2
            if (A2 < ExactLimit && B2 < ExactLimit)
                return I128(B2) * B2 * pairSum >= 2 * I128(A2) * A2 * (I128(B2) * B2 - y2);
            return (long double)B2 * B2 * (long double)pairSum >=
                   2 * (long double)A2 * A2 * ((long double)B2 * B2 - (long double)y2);
        }));
        // Columns whose curve height squared is nearest to this row's: 2 y_curve^2 in
        // [(y - 2)^2 + y^2, y^2 + (y + 2)^2), a tie going to the outer row.
        const int64_t hi = y <= 1 ? A2 : FirstColumn([&](int64_t x) { return Beyond(x, y2 + I128(y - 2) * (y - 2), false); }) - 2;
        const int64_t lo = y + 2 > B2 ? parity : FirstColumn([&](int64_t x) { return Beyond(x, y2 + I128(y + 2) * (y + 2), false); });
        if (lo > hi) return {fromRow, fromRow};
        return {std::min(lo, fromRow), std::max(hi, fromRow)};
    }
};

}  // namespace

RoundedBox::RoundedBox(const Box64& box, int64_t cornerWidth, int64_t cornerHeight)
    : box_(box),
      cornerWidth_(std::clamp<int64_t>(cornerWidth, 0, std::max<int64_t>(0, box.X1 - box.X0))),
      cornerHeight_(std::clamp<int64_t>(cornerHeight, 0, std::max<int64_t>(0, box.Y1 - box.Y0))),
      // A one-pixel ellipse has no curve to draw.
      drawsNothing_(box.Empty() || (box.X1 - box.X0 == 1 && box.Y1 - box.Y0 == 1 && cornerWidth_ == 1 &&
                                    cornerHeight_ == 1)) {}

std::optional<RowOutline> RoundedBox::OutlineAt(int64_t y) const {
    if (drawsNothing_ || y < box_.Y0 || y >= box_.Y1) return std::nullopt;
    const int64_t left = box_.X0, right = box_.X1 - 1;
    const bool topOrBottom = y == box_.Y0 || y == box_.Y1 - 1;
    // Narrow tall ellipses are drawn without their flat ends: a 3-wide box 8 or more high and a 4-wide
    // box 7 or more high lose their top and bottom rows, and a 5 x 7 box keeps only their centre pixel.
    const int64_t width = box_.X1 - box_.X0, height = box_.Y1 - box_.Y0;
    if (topOrBottom && cornerWidth_ == width && cornerHeight_ == height) {
        if ((width == 3 && height >= 8) || (width == 4 && height >= 7)) return std::nullopt;
        if (width == 5 && height == 7) return RowOutline{{left + 2, left + 2}, {left + 2, left + 2}};
    }
    if (cornerWidth_ == 0 || cornerHeight_ == 0) {
        if (topOrBottom) return RowOutline{{left, right}, {left, right}};
        return RowOutline{{left, left}, {right, right}};
    }
    const CornerEllipse corner{cornerWidth_ - 1, cornerHeight_ - 1};
    // Doubled height above the top corners' centre or below the bottom ones'.
    const int64_t topCentre2 = 2 * box_.Y0 + cornerHeight_ - 1;
    const int64_t bottomCentre2 = 2 * (box_.Y1 - cornerHeight_) + cornerHeight_ - 1;
    int64_t height2;
    if (2 * y <= topCentre2 && (2 * y < topCentre2 || cornerHeight_ % 2 == 1))
        height2 = topCentre2 - 2 * y;
    else if (2 * y >= bottomCentre2)
        height2 = 2 * y - bottomCentre2;
    else
        return RowOutline{{left, left}, {right, right}};
    const RowRun offsets = corner.RunAt(height2);
    // Doubled column of the left corners' centre, and the shift to the right corners.
    const int64_t leftCentre2 = 2 * box_.X0 + cornerWidth_ - 1;
    const int64_t shift = box_.X1 - box_.X0 - cornerWidth_;
    const RowRun leftRun{(leftCentre2 - offsets.X1) / 2, (leftCentre2 - offsets.X0) / 2};
    const RowRun rightRun{(leftCentre2 + offsets.X0) / 2 + shift, (leftCentre2 + offsets.X1) / 2 + shift};
    // A run reaching the corner ellipse's centre column joins the straight edge between the corners.
    if (offsets.X0 <= 1) return RowOutline{{leftRun.X0, rightRun.X1}, {leftRun.X0, rightRun.X1}};
    return RowOutline{leftRun, rightRun};
}

std::optional<RowRun> RoundedBox::RunAt(int64_t y) const {
    const auto outline = OutlineAt(y);
    if (!outline) return std::nullopt;
    return RowRun{outline->Left.X0, outline->Right.X1};
}

std::optional<RowRun> RoundedBox::InteriorAt(int64_t y) const {
    const auto outline = OutlineAt(y);
    if (!outline || outline->Left.X1 + 1 > outline->Right.X0 - 1) return std::nullopt;
    return RowRun{outline->Left.X1 + 1, outline->Right.X0 - 1};
}

}  // namespace raster
