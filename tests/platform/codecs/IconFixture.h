// Builds icon files entry by entry for tests: each entry's colour image and mask given top-down as
// pixel values, written the way icon files store them.
#pragma once
#include "platform/gdi/Gdi.h"
#include <cstdint>
#include <vector>

// Turns a list of entries into the bytes of an icon file. BuildIconFile has BuildIconImage make
// the images first, because the directory in front of them needs their sizes and offsets. An image
// is a 40-byte header, the colour table, the colour rows and then the 1-bit mask rows, both stored
// bottom-up though the entry gives them top-down. Pixels and flags that an entry leaves out are
// written as 0.
struct TIconFixtureEntry {
    int32_t Width = 32;
    int32_t Height = 32;
    uint16_t BitsPerPixel = 8;
    std::vector<RGBQUAD> Colors;          // indexed depths
    std::vector<uint32_t> Pixels;         // Width * Height values, top-down: index, or 0xAARRGGBB
    std::vector<uint8_t> Transparent;     // Width * Height flags, top-down (empty: all opaque)
    bool Png = false;                     // store a PNG signature instead of the image
    uint8_t DirectoryBitCount = 0xFF;     // 0xFF: the real depth
};

inline std::vector<uint8_t> BuildIconImage(const TIconFixtureEntry& e) {
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    if (e.Png) {
        out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        out.resize(64, 0);
        return out;
    }
    put32(40);
    put32(uint32_t(e.Width));
    // The header counts colour rows and mask rows together, so an icon 4 pixels high says 8.
    put32(uint32_t(e.Height * 2));
    put16(1);
    put16(e.BitsPerPixel);
    put32(BI_RGB);
    put32(0);
    put32(0);
    put32(0);
    put32(uint32_t(e.Colors.size()));
    put32(0);
    for (const RGBQUAD& c : e.Colors) {
        out.push_back(c.rgbBlue);
        out.push_back(c.rgbGreen);
        out.push_back(c.rgbRed);
        out.push_back(0);
    }
    auto putRows = [&](int bits, auto value) {
        // Rows are padded to 4 bytes: 6 pixels at 24 bits are 144 bits, rounded up to 160, or 20
        // bytes.
        const size_t stride = ((size_t(e.Width) * size_t(bits) + 31) / 32) * 4;
        for (int32_t y = e.Height - 1; y >= 0; --y) {
            std::vector<uint8_t> row(stride, 0);
            for (int32_t x = 0; x < e.Width; ++x) {
                const uint32_t v = value(size_t(y) * size_t(e.Width) + size_t(x));
                switch (bits) {
                // The leftmost pixel takes the highest bit: x = 0 goes to bit 7, x = 5 to bit 2.
                case 1: row[size_t(x) / 8] |= uint8_t((v & 1) << (7 - x % 8)); break;
                case 4: row[size_t(x) / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4)); break;
                case 8: row[size_t(x)] = uint8_t(v); break;
                default:
                    // Low byte first stores 0xAARRGGBB as blue, green, red and, at 32 bits, alpha;
                    // 24 bits drop the top byte.
                    for (int b = 0; b < bits / 8; ++b) row[size_t(x) * size_t(bits / 8) + size_t(b)] = uint8_t(v >> (8 * b));
                }
            }
            out.insert(out.end(), row.begin(), row.end());
        }
    };
    putRows(e.BitsPerPixel, [&](size_t i) { return i < e.Pixels.size() ? e.Pixels[i] : 0u; });
    putRows(1, [&](size_t i) { return i < e.Transparent.size() ? uint32_t(e.Transparent[i]) : 0u; });
    return out;
}

inline std::vector<uint8_t> BuildIconFile(const std::vector<TIconFixtureEntry>& entries, uint16_t type = 1) {
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    put16(0);
    put16(type);
    put16(uint32_t(entries.size()));
    std::vector<std::vector<uint8_t>> images;
    for (const auto& e : entries) images.push_back(BuildIconImage(e));
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // A byte cannot hold 256, so that size is stored as 0.
        out.push_back(uint8_t(e.Width == 256 ? 0 : e.Width));
        out.push_back(uint8_t(e.Height == 256 ? 0 : e.Height));
        // 4 bits give 16; 8 bits would need 256, which does not fit, so 0 is stored.
        out.push_back(uint8_t(e.BitsPerPixel <= 4 ? 1u << e.BitsPerPixel : 0));
        out.push_back(0);
        put16(1);
        put16(e.DirectoryBitCount == 0xFF ? e.BitsPerPixel : e.DirectoryBitCount);
        put32(uint32_t(images[i].size()));
        put32(offset);
        offset += uint32_t(images[i].size());
    }
    // Must keep the order in which the offsets were added up, or the directory would point at the
    // wrong images.
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}
