// Converts rows of pixels from one format to another, each pixel to the nearest colour the target
// format holds. Chosen once per conversion: a plain copy when the formats are the same, direct loops
// for the common true-colour pairs, and otherwise a decode to colours and an encode that remembers its
// nearest-colour answers.
#pragma once
#include "platform/gdi/NearestColor.h"
#include "platform/gdi/PixelFormat.h"
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class RowConverter {
public:
    // Both formats' colour tables must outlive the converter.
    RowConverter(const PixelFormat& from, const PixelFormat& to);
    // Converts the first `width` pixels; nothing after them in the target row is touched.
    void Convert(const uint8_t* source, uint8_t* target, int32_t width);

private:
    enum class Road { Copy, Bgr24ToBgrx32, Bgrx32ToBgr24, ThroughColors };
    void Decode(const uint8_t* source, int32_t width);
    void Encode(uint8_t* target, int32_t width);
    void CopyPixels(const uint8_t* source, uint8_t* target, int32_t width) const;

    PixelFormat From, To;
    Road Way = Road::ThroughColors;
    std::vector<COLORREF> Colors;            // one row as colours
    std::array<COLORREF, 256> TableColors{};  // an indexed source's colours
    std::optional<NearestIndexCache> Nearest;  // an indexed target's lookups
    const uint8_t* FromExpand[3] = {};        // a 16- or 32-bit source's level tables (red, green, blue)
    const uint8_t* ToNearest[3] = {};         // a 16- or 32-bit target's level tables
};
