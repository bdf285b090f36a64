/*
 * Reduces an ellipse and two rays to a start angle and a sweep, then tests pixels against them.
 * The constructor does the set-up, including the two end points and the sign of the chord's kept
 * side, and the tests only read it. Angles come from doubled offsets from the centre, and the
 * chord test compares cross products instead.
 */
#include "platform/gdi/raster/ArcGeometry.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace raster {
namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// fmod keeps the sign of its dividend, so a negative remainder needs one more turn.
double Normalised(double angle) {
    angle = std::fmod(angle, TwoPi);
    return angle < 0 ? angle + TwoPi : angle;
}

}  // namespace

ArcRange::ArcRange(const RoundedBox& ellipse, Point64 startRay, Point64 endRay)
    : centreX2_(ellipse.CentreX2()),
      centreY2_(ellipse.CentreY2()),
      width_(ellipse.Bounds().X1 - ellipse.Bounds().X0),
      height_(ellipse.Bounds().Y1 - ellipse.Bounds().Y0) {
    // Doubled offsets from the centre keep an even-sized ellipse's centre integral.
    const double sx = double(2 * startRay.X - centreX2_), sy = double(2 * startRay.Y - centreY2_);
    const double ex = double(2 * endRay.X - centreX2_), ey = double(2 * endRay.Y - centreY2_);
    start_ = AngleOf(sx, sy);
    const double end = AngleOf(ex, ey);
    sweep_ = Normalised(end - start_);
    // Equal rays would give an empty arc; a full turn makes them the whole ellipse and lets the
    // tests return early.
    if (sweep_ == 0) sweep_ = TwoPi;
    startPoint_ = PointOnEllipse(sx, sy);
    endPoint_ = PointOnEllipse(ex, ey);
    // The arc's middle lies on the side of the chord that the figure keeps.
    const double middle = start_ + sweep_ / 2;
    const double mx = std::cos(middle) * double(width_), my = -std::sin(middle) * double(height_);
    const double px = double(2 * startPoint_.X - centreX2_), py = double(2 * startPoint_.Y - centreY2_);
    const double qx = double(2 * endPoint_.X - centreX2_), qy = double(2 * endPoint_.Y - centreY2_);
    // Cross product of the chord with the vector to the arc's middle; only its sign is kept, for
    // BeyondChord to compare with.
    const double side = (qx - px) * (my - py) - (qy - py) * (mx - px);
    chordSign_ = side < 0 ? -1 : 1;
}

double ArcRange::AngleOf(double dx2, double dy2) const {
    if (dx2 == 0 && dy2 == 0) return 0;
    return Normalised(std::atan2(-dy2, dx2));   // screen y grows downwards
}

Point64 ArcRange::PointOnEllipse(double dx2, double dy2) const {
    // A ray point on the centre has no direction; pointing it right matches AngleOf's 0 and avoids
    // dividing by zero.
    if (dx2 == 0 && dy2 == 0) dx2 = 1;
    // The curve passes through the centres of the box's edge pixels: doubled semi-axes w - 1, h - 1.
    const double w = std::max(double(width_ - 1), 0.5), h = std::max(double(height_ - 1), 0.5);
    // Stretches the ray to meet the curve: in a 5 x 5 box at 0, a ray through (10, 2) has dx2 = 16
    // and w = 4, so the scale is 1/4, x2 is 4 + 4 = 8 and the column is 4.
    const double scale = 1.0 / std::sqrt(dx2 * dx2 / (w * w) + dy2 * dy2 / (h * h));
    const double x2 = double(centreX2_) + dx2 * scale, y2 = double(centreY2_) + dy2 * scale;
    return {int64_t(std::floor(x2 / 2 + 0.5)), int64_t(std::floor(y2 / 2 + 0.5))};
}

Point64 ArcRange::Centre() const {
    return {FloorDiv(centreX2_ + 1, 2), FloorDiv(centreY2_ + 1, 2)};
}

bool ArcRange::Contains(int64_t x, int64_t y) const {
    if (sweep_ >= TwoPi) return true;
    const double angle = AngleOf(double(2 * x - centreX2_), double(2 * y - centreY2_));
    // Measuring from the start ray handles arcs that cross angle 0: from 350 degrees with a sweep
    // of 20, a pixel at 5 has offset 15.
    return Normalised(angle - start_) <= sweep_;
}

bool ArcRange::ContainsStrictly(int64_t x, int64_t y) const {
    if (sweep_ >= TwoPi) return true;
    const double offset = Normalised(AngleOf(double(2 * x - centreX2_), double(2 * y - centreY2_)) - start_);
    return offset > 0 && offset < sweep_;
}

bool ArcRange::BeyondChord(int64_t x, int64_t y) const {
    if (sweep_ >= TwoPi) return true;
    const double px = double(2 * startPoint_.X - centreX2_), py = double(2 * startPoint_.Y - centreY2_);
    const double qx = double(2 * endPoint_.X - centreX2_), qy = double(2 * endPoint_.Y - centreY2_);
    const double vx = double(2 * x - centreX2_), vy = double(2 * y - centreY2_);
    const double side = (qx - px) * (vy - py) - (qy - py) * (vx - px);
    // Pixels exactly on the chord give 0 and are left out.
    return side * chordSign_ > 0;
}

}  // namespace raster
