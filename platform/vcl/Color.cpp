// Colour values and the pen's mix modes.
#include "platform/vcl/Graphics.h"

#include <array>

TColor ColorToRGB(TColor Color) {
    // A negative value marks a system colour with its index in the low byte: 0x80000005 asks
    // GetSysColor for index 5.
    if (Color < 0) return TColor(GetSysColor(int(Color & 0xFF)));
    return Color;
}

int PenModeToRop2(TPenMode Mode) {
    // In the order of TPenMode.
    static constexpr std::array<int, 16> rop2 = {
        R2_BLACK,      R2_WHITE,       R2_NOP,         R2_NOT,         R2_COPYPEN,   R2_NOTCOPYPEN,
        R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,  R2_NOTMERGEPEN,
        R2_MASKPEN,    R2_NOTMASKPEN,  R2_XORPEN,      R2_NOTXORPEN};
    const auto index = size_t(Mode);
    // A mode outside the table falls back to plain copying; a negative one becomes a huge index
    // and fails the same test.
    return index < rop2.size() ? rop2[index] : R2_COPYPEN;
}
