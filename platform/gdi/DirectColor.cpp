/*
 * Converts between 8-bit channel values and the shorter levels that 16, 24 and 32-bit pixels hold,
 * and checks the masks that place those levels. The conversions are lookups in one set of tables,
 * indexed first by a channel's bit count and built on first use. MakeDirectLayout accepts channels
 * of 1 to 8 bits, which keeps the bit counts of its layouts within those tables.
 */
#include "platform/gdi/DirectColor.h"

#include <array>
#include <bit>
#include <cstdlib>

namespace {

struct LevelTables {
    // Index 0 is unused; a channel has 1 to 8 bits.
    std::array<std::array<uint8_t, 256>, 9> Expand{};
    std::array<std::array<uint8_t, 256>, 9> Nearest{};
};

// Repeats the level's bits downwards until 8 are filled; a negative position keeps just the top
// bits of the last copy. Level 22 of 5 bits gives 22 << 3 = 176, then 22 >> 2 = 5, together 181.
uint8_t Replicate(int bits, uint32_t level) {
    uint32_t result = 0;
    for (int position = 8 - bits; position > -bits; position -= bits)
        result |= position >= 0 ? level << position : level >> -position;
    return uint8_t(result);
}

LevelTables MakeLevelTables() {
    LevelTables tables;
    for (int bits = 1; bits <= 8; ++bits) {
        const uint32_t levels = 1u << bits;
        for (uint32_t level = 0; level < levels; ++level)
            tables.Expand[bits][level] = Replicate(bits, level);
        for (int value = 0; value < 256; ++value) {
            // The expansion is monotonic, so the nearest level is next to the truncated one.
            const uint32_t truncated = uint32_t(value) >> (8 - bits);
            uint32_t best = truncated;
            int bestDistance = 256;
            // Value 6 at 5 bits truncates to level 0, but level 1 expands to 8 and is nearer, so 1
            // wins. Value 4 is equally far from both, and the strict comparison below keeps 0.
            for (uint32_t level = truncated > 0 ? truncated - 1 : 0;
                 level <= truncated + 1 && level < levels; ++level) {
                const int distance = std::abs(int(tables.Expand[bits][level]) - value);
                if (distance < bestDistance) {
                    best = level;
                    bestDistance = distance;
                }
            }
            tables.Nearest[bits][value] = uint8_t(best);
        }
    }
    return tables;
}

// A function-local static is initialised once, even when several threads make the first call
// together.
const LevelTables& Tables() {
    static const LevelTables tables = MakeLevelTables();
    return tables;
}

bool MakeChannel(uint32_t mask, int bitsPerPixel, ChannelLayout& out) {
    if (mask == 0)
        return false;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // Adding 1 to an unbroken run of ones clears them all: 31 & 32 is 0. A gap leaves a bit over:
    // 5 & 6 is 4.
    const bool contiguous = ((mask >> shift) & ((mask >> shift) + 1)) == 0;
    if (!contiguous || bits > 8 || shift + bits > bitsPerPixel)
        return false;
    out = ChannelLayout{mask, shift, bits};
    return true;
}

}  // namespace

void DefaultMasks(int bitsPerPixel, uint32_t& red, uint32_t& green, uint32_t& blue) {
    if (bitsPerPixel == 16) {
        red = 0x7C00; green = 0x03E0; blue = 0x001F;
    } else {
        red = 0xFF0000; green = 0x00FF00; blue = 0x0000FF;
    }
}

bool MakeDirectLayout(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, DirectLayout& out) {
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return false;
    // Defaults need all three masks to be zero; a single zero mask is refused by MakeChannel.
    if (red == 0 && green == 0 && blue == 0)
        DefaultMasks(bitsPerPixel, red, green, blue);
    if ((red & green) || (red & blue) || (green & blue))
        return false;
    DirectLayout layout;
    if (!MakeChannel(red, bitsPerPixel, layout.Red) || !MakeChannel(green, bitsPerPixel, layout.Green) ||
        !MakeChannel(blue, bitsPerPixel, layout.Blue))
        return false;
    out = layout;
    return true;
}

// The mask keeps the level inside its row of 256; `bits` is not checked and must be 1 to 8.
uint8_t ExpandLevel(int bits, uint32_t level) { return Tables().Expand[bits][level & 0xFF]; }

uint8_t NearestLevel(int bits, uint8_t value) { return Tables().Nearest[bits][value]; }

const uint8_t* ExpandTable(int bits) { return Tables().Expand[bits].data(); }

const uint8_t* NearestTable(int bits) { return Tables().Nearest[bits].data(); }
