// Direct-colour pixel layouts (16, 24 and 32 bits): where each channel sits in a pixel value, and the
// conversions between a colour and a value that go to the nearest level the layout holds.
#pragma once
#include "platform/gdi/Gdi.h"
#include <cstdint>

struct ChannelLayout {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;   // 1..8
};

struct DirectLayout {
    ChannelLayout Red, Green, Blue;
    uint32_t ValueMask() const { return Red.Mask | Green.Mask | Blue.Mask; }
    bool operator==(const DirectLayout& other) const {
        return Red.Mask == other.Red.Mask && Green.Mask == other.Green.Mask &&
               Blue.Mask == other.Blue.Mask;
    }
};

// The masks a depth has when none are given: 5-5-5 for 16 bits, 8-8-8 for 24 and 32.
void DefaultMasks(int bitsPerPixel, uint32_t& red, uint32_t& green, uint32_t& blue);

// Builds the layout for a depth and three masks (all zero: the default ones). False when the masks are
// not usable: not contiguous, wider than 8 bits, overlapping or outside the pixel.
bool MakeDirectLayout(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, DirectLayout& out);

// Level tables: the 8-bit value a level of n bits stands for (bit replication, so that the top level
// is 255), and for each 8-bit value the nearest level (the lower one on a tie).
uint8_t ExpandLevel(int bits, uint32_t level);
uint8_t NearestLevel(int bits, uint8_t value);
// The same tables whole (256 entries each), for loops over many pixels.
const uint8_t* ExpandTable(int bits);
const uint8_t* NearestTable(int bits);

inline uint32_t PackColor(const DirectLayout& layout, COLORREF color) {
    auto channel = [](const ChannelLayout& c, uint8_t value) {
        return uint32_t(NearestLevel(c.Bits, value)) << c.Shift;
    };
    return channel(layout.Red, GetRValue(color)) | channel(layout.Green, GetGValue(color)) |
           channel(layout.Blue, GetBValue(color));
}

inline COLORREF UnpackColor(const DirectLayout& layout, uint32_t value) {
    auto channel = [value](const ChannelLayout& c) {
        return ExpandLevel(c.Bits, (value & c.Mask) >> c.Shift);
    };
    return RGB(channel(layout.Red), channel(layout.Green), channel(layout.Blue));
}
