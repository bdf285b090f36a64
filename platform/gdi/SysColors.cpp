// The system colours of the standard (classic) colour scheme.
#include "platform/gdi/Gdi.h"

#include <array>

namespace {
constexpr COLORREF Hex(uint32_t rgb) { return RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

constexpr std::array<COLORREF, 31> schemeColors = {
    Hex(0xC0C0C0),  //  0 scroll bar
    Hex(0x008080),  //  1 desktop
    Hex(0x000080),  //  2 active caption
    Hex(0x808080),  //  3 inactive caption
    Hex(0xC0C0C0),  //  4 menu
    Hex(0xFFFFFF),  //  5 window
    Hex(0x000000),  //  6 window frame
    Hex(0x000000),  //  7 menu text
    Hex(0x000000),  //  8 window text
    Hex(0xFFFFFF),  //  9 caption text
    Hex(0xC0C0C0),  // 10 active border
    Hex(0xC0C0C0),  // 11 inactive border
    Hex(0x808080),  // 12 application workspace
    Hex(0x000080),  // 13 highlight
    Hex(0xFFFFFF),  // 14 highlight text
    Hex(0xC0C0C0),  // 15 button face
    Hex(0x808080),  // 16 button shadow
    Hex(0x808080),  // 17 grey text
    Hex(0x000000),  // 18 button text
    Hex(0xC0C0C0),  // 19 inactive caption text
    Hex(0xFFFFFF),  // 20 button highlight
    Hex(0x000000),  // 21 3-D dark shadow
    Hex(0xC0C0C0),  // 22 3-D light
    Hex(0x000000),  // 23 tooltip text
    Hex(0xFFFFE1),  // 24 tooltip background
    Hex(0xB5B5B5),  // 25 (unassigned; a neutral grey)
    Hex(0x000080),  // 26 hot-tracked item
    Hex(0x1084D0),  // 27 active caption gradient
    Hex(0xB5B5B5),  // 28 inactive caption gradient
    Hex(0x000080),  // 29 menu highlight
    Hex(0xC0C0C0),  // 30 menu bar
};
}  // namespace

COLORREF GetSysColor(int index) {
    return index >= 0 && index < int(schemeColors.size()) ? schemeColors[size_t(index)] : 0;
}
