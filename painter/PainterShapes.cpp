// Shapes and pixels: lines, arcs, chords, pies, ellipses, rectangles, point lists, single pixels and the
// fill of the whole canvas.
#include "painter/Funcs.h"
#include "painter/Painter.h"
#include "painter/ScriptArrays.h"
#include "platform/vcl/Variants.h"

namespace {

// The rectangle rule: x1 holds either the four values as a 2 x 2 array (the shape ClipRect returns),
// or the left edge, with y1, x2 and y2 used as they arrive.
TRect RectangleArgument(const VARIANT& x1, int32_t y1, int32_t x2, int32_t y2) {
    if (HoldsArray(x1)) {
        SAFEARRAY* array = ArrayOfVariant(x1);
        if (SafeArrayGetDim(array) != 2) FailIndexOutOfBounds();
        return TRect{IntegerElement(array, 0, 0), IntegerElement(array, 0, 1),
                     IntegerElement(array, 1, 0), IntegerElement(array, 1, 1)};
    }
    return TRect{VarToInt32(x1), y1, x2, y2};
}

TPoints PointsArgument(const VARIANT& value) {
    TPoints points;
    CheckAutoResult(VariantToPoints(value, points));
    return points;
}

}  // namespace

HRESULT TPainter::MoveTo(int32_t x, int32_t y) {
    return Boundary([&] { Canvas().MoveTo(x, y); });
}

HRESULT TPainter::LineTo(int32_t x, int32_t y) {
    return Boundary([&] { Canvas().LineTo(x, y); });
}

HRESULT TPainter::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                      int32_t y4) {
    return Boundary([&] { Canvas().Arc(x1, y1, x2, y2, x3, y3, x4, y4); });
}

HRESULT TPainter::Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                        int32_t x4, int32_t y4) {
    return Boundary([&] { Canvas().Chord(x1, y1, x2, y2, x3, y3, x4, y4); });
}

HRESULT TPainter::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                      int32_t y4) {
    return Boundary([&] { Canvas().Pie(x1, y1, x2, y2, x3, y3, x4, y4); });
}

HRESULT TPainter::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
    return Boundary([&] { Canvas().RoundRect(x1, y1, x2, y2, x3, y3); });
}

HRESULT TPainter::Rectangle(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        const TRect r = RectangleArgument(x1, y1, x2, y2);
        canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    });
}

HRESULT TPainter::Ellipse(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        const TRect r = RectangleArgument(x1, y1, x2, y2);
        canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    });
}

HRESULT TPainter::FillRect(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        canvas.FillRect(RectangleArgument(x1, y1, x2, y2));
    });
}

HRESULT TPainter::FrameRect(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        canvas.FrameRect(RectangleArgument(x1, y1, x2, y2));
    });
}

HRESULT TPainter::Polyline(VARIANT Points) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        canvas.Polyline(PointsArgument(Points));
    });
}

HRESULT TPainter::PolyBezier(VARIANT Points) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        canvas.PolyBezier(PointsArgument(Points));
    });
}

HRESULT TPainter::PolyBezierTo(VARIANT Points) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        canvas.PolyBezierTo(PointsArgument(Points));
    });
}

HRESULT TPainter::Polygon(VARIANT Points) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        canvas.Polygon(PointsArgument(Points));
    });
}

HRESULT TPainter::Get_PixelColor(int32_t x, int32_t y, VARIANT* Value) {
    return Boundary(Value, [&] {
        const TPoint at = PenPositionRule(x, y);
        // Outside the image the device answers the invalid colour, whose colour text is #FFFFFF.
        *Value = VariantFromAnsi(ColorToText(Canvas().Pixels(at.X, at.Y)));
    });
}

HRESULT TPainter::Set_PixelColor(int32_t x, int32_t y, VARIANT Value) {
    return Boundary([&] {
        const TPoint at = PenPositionRule(x, y);
        const TColor color = ColorArgument(Value);
        Canvas().SetPixels(at.X, at.Y, color);
    });
}

HRESULT TPainter::SetCanvasColor(VARIANT Value) {
    return Boundary([&] {
        TCanvas& canvas = Canvas();
        VarToStr(Value);   // a value without a text form fails before anything changes
        TBrush& brush = canvas.Brush();
        const TColor savedColor = brush.Color();
        const TBrushStyle savedStyle = brush.Style();
        brush.SetStyle(bsSolid);
        // Scripts rely on the classic order: a value that is no colour fails here, after the brush
        // was made solid, and the brush stays solid.
        brush.SetColor(ColorArgument(Value));
        canvas.FillRect(canvas.ClipRect());
        brush.SetColor(savedColor);
        brush.SetStyle(savedStyle);
    });
}
