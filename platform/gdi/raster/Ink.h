// What a span of pixels is painted with: one mixed value, or an 8 x 8 pattern whose set bits take the
// foreground and whose clear bits take the background or are left alone.
#pragma once
#include "platform/gdi/raster/MixMode.h"
#include <array>
#include <cstdint>

namespace raster {

struct Ink {
    MixMasks Fore;
    bool Patterned = false;
    bool PaintsGaps = false;             // a pattern's clear bits take Back
    MixMasks Back;
    std::array<uint8_t, 8> Rows{};       // pattern row (y - OriginY) & 7; bit 7 is column 0
    int32_t OriginX = 0, OriginY = 0;
    bool Visible = true;                 // false: nothing is painted (hollow brush, no-op mode)

    static Ink Solid(MixMasks masks) {
        Ink ink;
        ink.Fore = masks;
        return ink;
    }
};

}  // namespace raster
