// The colour properties of the pen, the brush and the font.
#include "painter/Funcs.h"
#include "painter/Painter.h"
#include "platform/vcl/Variants.h"

namespace {

VARIANT ColorText(TColor color) {
    // ColorToRGB comes first because a system colour is an index with a flag in the high bits,
    // which ColorToText does not show.
    return VariantFromAnsi(ColorToText(ColorToRGB(color)));
}

}  // namespace

TColor TPainter::ColorArgument(const VARIANT& value) {
    TColor color = 0;
    // VariantToColor reports by status alone; raising it as an exception lets the caller's
    // Boundary answer with an error record. "#FF8000" arrives as 0x0080FF, while an unknown name
    // succeeds with 0, black.
    CheckAutoResult(VariantToColor(value, color));
    return color;
}

HRESULT TPainter::Get_PenColor(VARIANT* Value) {
    return Boundary(Value, [&] { *Value = ColorText(Canvas().Pen().Color()); });
}

HRESULT TPainter::Set_PenColor(VARIANT Value) {
    return Boundary([&] {
        // Fetching the pen first means that a missing image fails before the value is converted. A
        // failed conversion leaves the pen's colour unchanged.
        TPen& pen = Canvas().Pen();
        pen.SetColor(ColorArgument(Value));
    });
}

HRESULT TPainter::Get_BrushColor(VARIANT* Value) {
    return Boundary(Value, [&] { *Value = ColorText(Canvas().Brush().Color()); });
}

HRESULT TPainter::Set_BrushColor(VARIANT Value) {
    return Boundary([&] {
        TBrush& brush = Canvas().Brush();
        brush.SetColor(ColorArgument(Value));
    });
}

HRESULT TPainter::Get_FontColor(VARIANT* Value) {
    return Boundary(Value, [&] { *Value = ColorText(Canvas().Font().Color()); });
}

HRESULT TPainter::Set_FontColor(VARIANT Value) {
    return Boundary([&] {
        TFont& font = Canvas().Font();
        font.SetColor(ColorArgument(Value));
    });
}
