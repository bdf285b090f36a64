// The part of an ellipse between two rays from its centre, anticlockwise on the screen from the ray
// through the start point to the ray through the end point. Equal rays give the whole ellipse.
#pragma once
#include "platform/gdi/raster/EllipseGeometry.h"
#include "platform/gdi/raster/Geometry.h"

namespace raster {

class ArcRange {
public:
    ArcRange(const RoundedBox& ellipse, Point64 startRay, Point64 endRay);

    // Whether the direction from the centre to pixel (x, y) lies within the arc.
    bool Contains(int64_t x, int64_t y) const;
    // The same without the two rays themselves: the inside of a pie's wedge.
    bool ContainsStrictly(int64_t x, int64_t y) const;
    // Whether pixel (x, y) lies on the arc's side of the chord between the two end points.
    bool BeyondChord(int64_t x, int64_t y) const;
    // Where the rays meet the ellipse, rounded to pixels.
    Point64 StartPoint() const { return startPoint_; }
    Point64 EndPoint() const { return endPoint_; }
    Point64 Centre() const;

private:
    double AngleOf(double dx2, double dy2) const;
    Point64 PointOnEllipse(double angleDx2, double angleDy2) const;

    int64_t centreX2_, centreY2_, width_, height_;
    double start_ = 0, sweep_ = 0;   // radians, anticlockwise; sweep in (0, 2 pi]
    Point64 startPoint_, endPoint_;
    double chordSign_ = 1;
};

}  // namespace raster
