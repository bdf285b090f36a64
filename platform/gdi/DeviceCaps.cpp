// What every device context reports about the display: memory DCs are compatible with the screen.
#include "platform/gdi/GdiObjects.h"

namespace {
constexpr int ScreenWidth = 1024, ScreenHeight = 768;
constexpr int PaletteDisplayDepth = 8;   // the only depth at which the display is a palette device
constexpr int StaticColorCount = 20;
}  // namespace

int GetDeviceCaps(HDC dc, int index) {
    if (!dc)
        return 0;
    const int depth = ScreenBitsPerPixel();
    switch (index) {
    case HORZRES: return ScreenWidth;
    case VERTRES: return ScreenHeight;
    case BITSPIXEL: return depth;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return ScreenPixelsPerInch;
    case NUMCOLORS:
        if (depth == PaletteDisplayDepth)
            return StaticColorCount;
        return depth < PaletteDisplayDepth ? 1 << depth : -1;
    case SIZEPALETTE: return depth == PaletteDisplayDepth ? 1 << depth : 0;
    case RASTERCAPS: return depth == PaletteDisplayDepth ? RC_PALETTE : 0;
    default: return 0;
    }
}
