// The layout of a pixel in a bitmap or a device-independent image, and access to single pixels of a
// row. Shared by bitmaps, the DIB conversions and the blits, so that a colour means the same value in
// all of them.
#pragma once
#include "platform/gdi/DirectColor.h"
#include "platform/gdi/GdiObjects.h"
#include <array>
#include <cstddef>
#include <cstdint>

struct PixelFormat {
    int BitsPerPixel = 24;
    DirectLayout Direct;               // 16, 24 and 32 bits
    const RGBQUAD* Table = nullptr;    // 1, 4 and 8 bits; values past the table are black
    size_t TableSize = 0;

    bool IsIndexed() const { return BitsPerPixel <= 8; }
    // The bits of a value that carry colour; what raster operations keep.
    uint32_t ValueMask() const {
        return IsIndexed() ? (1u << BitsPerPixel) - 1 : Direct.ValueMask();
    }
    uint32_t ValueOf(COLORREF color) const;
    COLORREF ColorOf(uint32_t value) const;
};

PixelFormat FormatOf(const GdiBitmap& bitmap);

// What a DIB of the bitmap's own format declares: BI_BITFIELDS when masks were given for it, with the
// masks in effect (red, green, blue; zero for indexed depths).
DWORD OwnCompression(const GdiBitmap& bitmap);
std::array<uint32_t, 3> OwnMasks(const GdiBitmap& bitmap);

// Same depth and the same colours for every value, so pixels can be copied as they are.
bool SameFormat(const PixelFormat& a, const PixelFormat& b);

inline uint32_t ReadPixelValue(const uint8_t* row, int32_t x, int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8: return row[x];
    case 16: return uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
    case 24: {
        const uint8_t* p = row + 3 * size_t(x);
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    }
    default: {
        const uint8_t* p = row + 4 * size_t(x);
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
    }
}

inline void WritePixelValue(uint8_t* row, int32_t x, int bitsPerPixel, uint32_t value) {
    switch (bitsPerPixel) {
    case 1: {
        const uint8_t bit = uint8_t(0x80 >> (x & 7));
        row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 4: {
        uint8_t& byte = row[x >> 1];
        byte = (x & 1) ? uint8_t((byte & 0xF0) | (value & 0xF)) : uint8_t((byte & 0x0F) | ((value & 0xF) << 4));
        break;
    }
    case 8: row[x] = uint8_t(value); break;
    case 16:
        row[2 * x] = uint8_t(value);
        row[2 * x + 1] = uint8_t(value >> 8);
        break;
    case 24: {
        uint8_t* p = row + 3 * size_t(x);
        p[0] = uint8_t(value); p[1] = uint8_t(value >> 8); p[2] = uint8_t(value >> 16);
        break;
    }
    default: {
        uint8_t* p = row + 4 * size_t(x);
        p[0] = uint8_t(value); p[1] = uint8_t(value >> 8); p[2] = uint8_t(value >> 16); p[3] = uint8_t(value >> 24);
        break;
    }
    }
}
