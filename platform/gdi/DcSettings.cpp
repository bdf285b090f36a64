// The drawing settings of a device context. Each setter returns the previous value, or 0 (CLR_INVALID
// for colours) when the DC or the value is not valid.
#include "platform/gdi/GdiObjects.h"

namespace {
constexpr int BLACKONWHITE = 1, HALFTONE = 4;

template <typename T>
T Exchange(T& field, T value) {
    const T previous = field;
    field = value;
    return previous;
}
}  // namespace

int SetROP2(HDC dc, int mode) {
    return dc && mode >= R2_BLACK && mode <= R2_WHITE ? Exchange(dc->Rop2, mode) : 0;
}
int GetROP2(HDC dc) { return dc ? dc->Rop2 : 0; }

COLORREF SetBkColor(HDC dc, COLORREF color) { return dc ? Exchange(dc->BkColor, color) : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return dc ? dc->BkColor : CLR_INVALID; }

int SetBkMode(HDC dc, int mode) {
    return dc && (mode == TRANSPARENT || mode == OPAQUE) ? Exchange(dc->BkMode, mode) : 0;
}
int GetBkMode(HDC dc) { return dc ? dc->BkMode : 0; }

COLORREF SetTextColor(HDC dc, COLORREF color) { return dc ? Exchange(dc->TextColor, color) : CLR_INVALID; }
COLORREF GetTextColor(HDC dc) { return dc ? dc->TextColor : CLR_INVALID; }

int SetPolyFillMode(HDC dc, int mode) {
    return dc && (mode == ALTERNATE || mode == WINDING) ? Exchange(dc->PolyFillMode, mode) : 0;
}
int GetPolyFillMode(HDC dc) { return dc ? dc->PolyFillMode : 0; }

// Every mode stretches by nearest neighbour; the mode is only kept.
int SetStretchBltMode(HDC dc, int mode) {
    return dc && mode >= BLACKONWHITE && mode <= HALFTONE ? Exchange(dc->StretchMode, mode) : 0;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    if (!dc)
        return false;
    const POINT old = Exchange(dc->BrushOrigin, POINT{x, y});
    if (previous)
        *previous = old;
    return true;
}
