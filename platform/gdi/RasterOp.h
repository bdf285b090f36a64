// Ternary raster operations: the code byte of a raster operation gives, for each combination of a
// pattern bit P, a source bit S and a destination bit D, the result bit at position P*4 + S*2 + D.
#pragma once
#include <cstdint>

constexpr uint8_t RopCode(uint32_t rop) { return uint8_t(rop >> 16); }

// Whether the result depends on the source or on the pattern at all.
constexpr bool RopUsesSource(uint8_t code) { return ((code >> 2) ^ code) & 0x33; }
constexpr bool RopUsesPattern(uint8_t code) { return ((code >> 4) ^ code) & 0x0F; }

inline uint32_t ApplyRop(uint8_t code, uint32_t d, uint32_t s, uint32_t p) {
    switch (code) {
    case 0x00: return 0;
    case 0x11: return ~(s | d);   // NOTSRCERASE
    case 0x33: return ~s;         // NOTSRCCOPY
    case 0x44: return s & ~d;     // SRCERASE
    case 0x55: return ~d;         // DSTINVERT
    case 0x5A: return p ^ d;      // PATINVERT
    case 0x66: return s ^ d;      // SRCINVERT
    case 0x88: return s & d;      // SRCAND
    case 0xAA: return d;
    case 0xBB: return ~s | d;     // MERGEPAINT
    case 0xC0: return p & s;      // MERGECOPY
    case 0xCC: return s;          // SRCCOPY
    case 0xEE: return s | d;      // SRCPAINT
    case 0xF0: return p;          // PATCOPY
    case 0xFB: return p | ~s | d; // PATPAINT
    case 0xFF: return ~0u;
    default: break;
    }
    uint32_t result = 0;
    for (int term = 0; term < 8; ++term)
        if (code & (1 << term))
            result |= ((term & 4) ? p : ~p) & ((term & 2) ? s : ~s) & ((term & 1) ? d : ~d);
    return result;
}
