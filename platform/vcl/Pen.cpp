// The pen: colour, width, style and mix mode.
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsErrors.h"

// Colour, width and style go through ChangedHandle because Handle passes them to CreatePen.
void TPen::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    ChangedHandle();
}

// A negative width is ignored without an error; zero is accepted.
void TPen::SetWidth(int32_t Value) {
    if (Value < 0 || FWidth == Value) return;
    FWidth = Value;
    ChangedHandle();
}

void TPen::SetStyle(TPenStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    ChangedHandle();
}

void TPen::SetMode(TPenMode Value) {
    if (FMode == Value) return;
    // The mode is the device's mix mode, not part of the pen object.
    FMode = Value;
    Changed();
}

// Creates the pen on first use and keeps it for later calls. The style is passed as its plain
// number, so TPenStyle's values must match the system's pen styles.
HPEN TPen::Handle() {
    if (!OwnedHandle()) {
        const HPEN pen = CreatePen(int(FStyle), FWidth, COLORREF(ColorToRGB(FColor)));
        if (!pen) RaiseOutOfResources();
        SetOwnedHandle(pen);
    }
    return static_cast<HPEN>(OwnedHandle());
}

// A null source and one that is not a pen both fail the cast and go to the base class. Copying the
// fields directly gives one notification for all four.
void TPen::Assign(const TPersistent* Source) {
    const auto* pen = dynamic_cast<const TPen*>(Source);
    if (!pen) return TGraphicsObject::Assign(Source);
    if (pen == this) return;
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    FMode = pen->FMode;
    ChangedHandle();
}
