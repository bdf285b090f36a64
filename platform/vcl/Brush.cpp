// The brush: colour and fill style.
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsErrors.h"

#include <array>

// Holds a colour and a fill style and makes the GDI brush from them when Handle finds none.
// Changes to either go through ChangedHandle. Colour and style affect each other: setting a colour
// on a clear brush makes it solid, even if the colour is the same, and choosing the clear style
// resets the colour to white.
void TBrush::SetColor(TColor Value) {
    if (FColor == Value && FStyle != bsClear) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;
    ChangedHandle();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    if (FStyle == bsClear) FColor = clWhite;
    ChangedHandle();
}

HBRUSH TBrush::Handle() {
    if (!OwnedHandle()) {
        // The hatch styles follow bsClear in the order of the device's hatch patterns.
        LOGBRUSH description{};
        description.lbColor = COLORREF(ColorToRGB(FColor));
        if (FStyle == bsSolid) {
            description.lbStyle = BS_SOLID;
        } else if (FStyle == bsClear) {
            description.lbStyle = BS_NULL;
        } else {
            description.lbStyle = BS_HATCHED;
            // Only hatch styles get here, so bsHorizontal gives HS_HORIZONTAL and the style after
            // it the next pattern.
            description.lbHatch = uintptr_t(FStyle - bsHorizontal + HS_HORIZONTAL);
        }
        const HBRUSH brush = CreateBrushIndirect(&description);
        if (!brush) RaiseOutOfResources();
        SetOwnedHandle(brush);
    }
    return static_cast<HBRUSH>(OwnedHandle());
}

void TBrush::Assign(const TPersistent* Source) {
    const auto* brush = dynamic_cast<const TBrush*>(Source);
    if (!brush) return TGraphicsObject::Assign(Source);
    // Assigning a brush to itself changes nothing and so reports no change.
    if (brush == this) return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    ChangedHandle();
}
