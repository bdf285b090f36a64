// The canvas: selection of its pen, brush and font into the device context, and the drawing calls.
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <vector>

namespace {

// The polygon and curve calls need one contiguous array of POINT, so the points are copied field
// by field; the vector must outlive the call that reads it.
std::vector<POINT> DevicePoints(std::span<const TPoint> points) {
    std::vector<POINT> device;
    device.reserve(points.size());
    for (const TPoint& p : points) device.push_back(POINT{p.X, p.Y});
    return device;
}

RECT DeviceRect(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

// Clamps before the cast, since a length above 0x7FFFFFFF would turn negative as an int.
int TextLength(const std::string& text) { return int(std::min<size_t>(text.size(), 0x7FFFFFFF)); }

}  // namespace

TCanvas::TCanvas()
    : FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>()) {
    // The handlers capture this, so the canvas must stay at its address for as long as its pen,
    // brush and font can report a change.
    FPen->OnChange = [this](TObject* sender) { PenChanged(sender); };
    FBrush->OnChange = [this](TObject* sender) { BrushChanged(sender); };
    FFont->OnChange = [this](TObject* sender) { FontChanged(sender); };
}

TCanvas::~TCanvas() {
    // The pen, brush and font are deleted after this; the context must not hold them then.
    DeselectHandles();
}

// CreateHandle runs only while no context is set; if there is still none afterwards, drawing fails
// here instead of passing a null context to GDI.
HDC TCanvas::Handle() {
    if (!FHandle) CreateHandle();
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
    return FHandle;
}

// Setting the same context again keeps its selections. Otherwise the old context gets stock
// objects back while FHandle still names it, and FState restarts with HandleValid alone, so the
// next drawing call selects the tools into the new context.
void TCanvas::SetHandle(HDC Value) {
    if (FHandle == Value) return;
    DeselectHandles();
    FHandle = Value;
    FState = Value ? uint8_t(HandleValid) : uint8_t(0);
}

void TCanvas::FreeHandle() { SetHandle(nullptr); }

// The tools are selected after OnChanging, so a pen, brush or font altered by that handler is
// still picked up. If the state cannot be reached or the operation throws, OnChange does not fire.
template <class Operation>
void TCanvas::Paint(uint8_t state, Operation&& operation) {
    Changing();
    RequireState(state);
    operation();
    Changed();
}

// Only the missing parts are brought up: with the handle and pen already valid, a request for
// handle, pen and brush runs SelectBrush alone. The handle comes first because the Select methods
// use FHandle directly.
void TCanvas::RequireState(uint8_t state) {
    const uint8_t needed = uint8_t(state & ~FState);
    if (needed == 0) return;
    if (needed & HandleValid) Handle();
    if (needed & PenValid) SelectPen();
    if (needed & BrushValid) SelectBrush();
    if (needed & FontValid) SelectFont();
}

// The mix mode is a setting of the context, not of the pen handle, so it has to be set again with
// each pen selected.
void TCanvas::SelectPen() {
    SelectObject(FHandle, FPen->Handle());
    SetROP2(FHandle, PenModeToRop2(FPen->Mode()));
    FState |= PenValid;
}

void TCanvas::SelectBrush() {
    SelectObject(FHandle, FBrush->Handle());
    const COLORREF color = COLORREF(ColorToRGB(FBrush->Color()));
    // A solid brush paints the gaps of dashed pens and the cells of text; any other leaves them
    // showing, with the inverse colour as the background an opaque text rectangle gets.
    if (FBrush->Style() == bsSolid) {
        SetBkColor(FHandle, color);
        SetBkMode(FHandle, OPAQUE);
    } else {
        // The mask clears the top byte, which an RGB COLORREF keeps at zero: 0x00FF0000 inverts to
        // 0xFF00FFFF and becomes 0x0000FFFF.
        SetBkColor(FHandle, ~color & 0x00FFFFFF);
        SetBkMode(FHandle, TRANSPARENT);
    }
    FState |= BrushValid;
}

// The text colour belongs to the context and not to the font handle, so both are set together.
void TCanvas::SelectFont() {
    SelectObject(FHandle, FFont->Handle());
    SetTextColor(FHandle, COLORREF(ColorToRGB(FFont->Color())));
    FState |= FontValid;
}

// Stock objects take the places of the canvas's own, because GDI objects must not be deleted while
// selected. HandleValid stays set, so the context remains usable and the tools are selected again
// on demand.
void TCanvas::DeselectHandles() {
    if (!FHandle || (FState & (PenValid | BrushValid | FontValid)) == 0) return;
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
    SelectObject(FHandle, GetStockObject(NULL_BRUSH));
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    FState &= uint8_t(~(PenValid | BrushValid | FontValid));
}

// Nothing is selected anew here; clearing the bit makes the next drawing call run SelectPen, so
// several changes in a row cost one selection. A set PenValid implies a live FHandle, since
// SetHandle clears the bit before switching.
void TCanvas::PenChanged(TObject*) {
    if (FState & PenValid) {
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
        FState &= uint8_t(~PenValid);
    }
}

// Clearing the bit also renews the background colour and mode, which SelectBrush derives from the
// brush.
void TCanvas::BrushChanged(TObject*) {
    if (FState & BrushValid) {
        SelectObject(FHandle, GetStockObject(NULL_BRUSH));
        FState &= uint8_t(~BrushValid);
    }
}

void TCanvas::FontChanged(TObject*) {
    if (FState & FontValid) {
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
        FState &= uint8_t(~FontValid);
    }
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

// The position is kept by the device context, not by the canvas; it reads as 0,0 if the query
// fails.
TPoint TCanvas::PenPos() {
    RequireState(HandleValid);
    POINT position{0, 0};
    GetCurrentPositionEx(FHandle, &position);
    return TPoint{position.x, position.y};
}

// The result is the full extent of the bitmap selected into the context, not its clipping region.
// A context without a bitmap gives an empty rectangle.
TRect TCanvas::ClipRect() {
    RequireState(HandleValid);
    BITMAP description{};
    const HGDIOBJ bitmap = GetCurrentObject(FHandle, OBJ_BITMAP);
    if (!bitmap || GetObject(bitmap, int(sizeof description), &description) == 0) return TRect{};
    return TRect{0, 0, description.bmWidth, description.bmHeight};
}

// GetPixel answers CLR_INVALID for a point outside the clipping region, and that value is passed
// on unchanged.
TColor TCanvas::Pixels(int32_t X, int32_t Y) {
    RequireState(HandleValid);
    return TColor(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(int32_t X, int32_t Y, TColor Value) {
    Paint(HandleValid | PenValid, [&] {
        SetPixel(FHandle, X, Y, COLORREF(ColorToRGB(Value)));
    });
}

// Moving paints nothing, so it bypasses Paint and raises no change events.
void TCanvas::MoveTo(int32_t X, int32_t Y) {
    RequireState(HandleValid);
    MoveToEx(FHandle, X, Y, nullptr);
}

// The brush is required too, because its selection sets the background colour and mode that decide
// how the gaps of a dashed pen look.
void TCanvas::LineTo(int32_t X, int32_t Y) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        ::LineTo(FHandle, X, Y);
    });
}

// In the default graphics mode GDI leaves out the right and bottom edges: corners 0,0 and 10,10
// cover pixels 0 to 9.
void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        ::Rectangle(FHandle, X1, Y1, X2, Y2);
    });
}

// X3 and Y3 are the width and height of the ellipse that rounds the corners, not a point.
void TCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
    });
}

void TCanvas::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        ::Ellipse(FHandle, X1, Y1, X2, Y2);
    });
}

// The last two points need not lie on the ellipse: the lines from its centre through them mark
// where the arc starts and ends.
void TCanvas::Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                  int32_t Y4) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        ::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    });
}

void TCanvas::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                    int32_t Y4) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        ::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    });
}

void TCanvas::Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                  int32_t Y4) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        ::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    });
}

void TCanvas::Polyline(std::span<const TPoint> Points) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        const std::vector<POINT> device = DevicePoints(Points);
        ::Polyline(FHandle, device.data(), int(device.size()));
    });
}

void TCanvas::Polygon(std::span<const TPoint> Points) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        const std::vector<POINT> device = DevicePoints(Points);
        // With ALTERNATE, areas enclosed an even number of times stay unfilled, such as the middle
        // of a five-pointed star drawn in one stroke.
        SetPolyFillMode(FHandle, ALTERNATE);
        ::Polygon(FHandle, device.data(), int(device.size()));
    });
}

// Takes a start point and then three points for each curve: 4 points make one curve, 7 make two.
void TCanvas::PolyBezier(std::span<const TPoint> Points) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        const std::vector<POINT> device = DevicePoints(Points);
        ::PolyBezier(FHandle, device.data(), DWORD(device.size()));
    });
}

// The first curve starts at the current position, so three points are enough for one curve; the
// position then moves to the last point.
void TCanvas::PolyBezierTo(std::span<const TPoint> Points) {
    Paint(HandleValid | PenValid | BrushValid, [&] {
        const std::vector<POINT> device = DevicePoints(Points);
        ::PolyBezierTo(FHandle, device.data(), DWORD(device.size()));
    });
}

void TCanvas::FillRect(const TRect& R) {
    Paint(HandleValid | BrushValid, [&] {
        const RECT rect = DeviceRect(R);
        ::FillRect(FHandle, &rect, FBrush->Handle());
    });
}

// The border is drawn with the brush, one unit wide; the pen plays no part.
void TCanvas::FrameRect(const TRect& R) {
    Paint(HandleValid | BrushValid, [&] {
        const RECT rect = DeviceRect(R);
        ::FrameRect(FHandle, &rect, FBrush->Handle());
    });
}

void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    Paint(HandleValid | FontValid | BrushValid, [&] {
        ExtTextOut(FHandle, X, Y, UINT(FTextFlags), nullptr, Text.data(), UINT(TextLength(Text)), nullptr);
        // Leaves the pen position behind the text: X 10 and a width of 30 give 40. MoveTo raises
        // no events, so the whole call still reports one change.
        MoveTo(X + TextWidth(Text), Y);
    });
}

void TCanvas::TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Text) {
    Paint(HandleValid | FontValid | BrushValid, [&] {
        UINT options = UINT(FTextFlags) | ETO_CLIPPED;
        // ETO_OPAQUE fills the rectangle with the background colour set by SelectBrush; a clear
        // brush leaves what was there before.
        if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
        const RECT rect = DeviceRect(R);
        ExtTextOut(FHandle, X, Y, options, &rect, Text.data(), UINT(TextLength(Text)), nullptr);
    });
}

TSize TCanvas::TextExtent(const std::string& Text) {
    RequireState(HandleValid | FontValid);
    SIZE extent{0, 0};
    GetTextExtentPoint32(FHandle, Text.data(), TextLength(Text), &extent);
    return TSize{extent.cx, extent.cy};
}

// An empty graphic returns before Paint, so no events fire. Otherwise it is drawn at its own size:
// 320 by 200 at 10,20 fills the rectangle 10,20,330,220.
void TCanvas::Draw(int32_t X, int32_t Y, TGraphic& Graphic) {
    if (Graphic.Empty()) return;
    Paint(HandleValid, [&] { Graphic.Draw(*this, Bounds(X, Y, Graphic.Width(), Graphic.Height())); });
}

void TCanvas::StretchDraw(const TRect& R, TGraphic& Graphic) {
    if (Graphic.Empty()) return;
    Paint(HandleValid, [&] { Graphic.Draw(*this, R); });
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas& Canvas, const TRect& Source) {
    // The font and brush matter here because a copy from a monochrome bitmap to a colour one takes
    // the target's text and background colours.
    Paint(HandleValid | FontValid | BrushValid, [&] {
        // The source's FHandle is read directly below, so its context must exist first.
        Canvas.RequireState(HandleValid | BrushValid);
        StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas.FHandle, Source.Left,
                   Source.Top, Source.Width(), Source.Height(), DWORD(FCopyMode));
    });
}

// Forces pen, brush and font to be selected again at the next use, for instance after other code
// has selected its own objects into the context.
void TCanvas::Refresh() { DeselectHandles(); }
