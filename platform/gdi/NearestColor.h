// Nearest-colour search in colour tables: smallest squared distance over red, green and blue, the
// first entry winning a tie.
#pragma once
#include "platform/gdi/Gdi.h"
#include <cstddef>
#include <cstdint>
#include <vector>

inline int SquaredDistance(const RGBQUAD& entry, int red, int green, int blue) {
    const int dr = entry.rgbRed - red, dg = entry.rgbGreen - green, db = entry.rgbBlue - blue;
    return dr * dr + dg * dg + db * db;
}
inline int SquaredDistance(const PALETTEENTRY& entry, int red, int green, int blue) {
    const int dr = entry.peRed - red, dg = entry.peGreen - green, db = entry.peBlue - blue;
    return dr * dr + dg * dg + db * db;
}

// For colour tables (RGBQUAD) and palettes (PALETTEENTRY); 0 for an empty table.
template <typename Entry>
uint32_t NearestIndex(const Entry* table, size_t count, COLORREF color) {
    const int red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    uint32_t best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (size_t i = 0; i < count && bestDistance > 0; ++i) {
        const int distance = SquaredDistance(table[i], red, green, blue);
        if (distance < bestDistance) {
            best = uint32_t(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Remembers recent answers for one table, for converting many pixels into it. The table must outlive
// the cache and not change under it.
class NearestIndexCache {
public:
    NearestIndexCache(const RGBQUAD* table, size_t count);
    uint32_t Find(COLORREF color) {
        color &= 0xFFFFFF;
        uint64_t& slot = Slots[(color * 2654435761u) >> (32 - SlotBits)];
        if ((slot >> 32) == (uint64_t(color) | KnownFlag))
            return uint32_t(slot);
        const uint32_t index = NearestIndex(Table, Count, color);
        slot = ((uint64_t(color) | KnownFlag) << 32) | index;
        return index;
    }

private:
    static constexpr int SlotBits = 12;
    static constexpr uint64_t KnownFlag = 0x1000000;
    const RGBQUAD* Table;
    size_t Count;
    std::vector<uint64_t> Slots;
};
