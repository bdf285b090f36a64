// Pens and brushes as objects; the raster engine draws with them.
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/LastError.h"

#include <new>

namespace {
// The template argument only gives the null its pointer type, so a caller can set the error and
// return in one statement.
template <typename T>
T* Refused() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}
}  // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < int(PS_SOLID) || style > int(PS_INSIDEFRAME))
        return Refused<GdiPen>();
    auto* pen = new (std::nothrow) GdiPen;
    if (!pen)
        return nullptr;
    pen->Style = UINT(style);
    pen->Width = width;
    pen->Color = color;
    return pen;
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen)
        return Refused<GdiPen>();
    // A style too large for int turns negative in the cast and fails CreatePen's lower bound; only
    // the x of the width counts.
    return CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* description) {
    if (!description)
        return Refused<GdiBrush>();
    const bool hatched = description->lbStyle == BS_HATCHED;
    if (description->lbStyle != BS_SOLID && description->lbStyle != BS_NULL && !hatched)
        return Refused<GdiBrush>();
    // lbHatch is unsigned, so one upper bound is enough. Solid and null brushes skip the test, and
    // whatever lbHatch they carry is stored as 0.
    if (hatched && description->lbHatch > uintptr_t(HS_DIAGCROSS))
        return Refused<GdiBrush>();
    auto* brush = new (std::nothrow) GdiBrush;
    if (!brush)
        return nullptr;
    brush->Style = description->lbStyle;
    brush->Color = description->lbColor;
    brush->Hatch = hatched ? int(description->lbHatch) : 0;
    return brush;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    const LOGBRUSH description{BS_SOLID, color, 0};
    return CreateBrushIndirect(&description);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    // Tested while still signed: as a uintptr_t, -1 would be a huge number.
    if (hatch < 0)
        return Refused<GdiBrush>();
    const LOGBRUSH description{BS_HATCHED, color, uintptr_t(hatch)};
    return CreateBrushIndirect(&description);
}
