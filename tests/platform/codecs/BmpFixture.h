// Builds BMP files field by field for the reader's tests, independently of the platform's writer, so
// that headers can be made to lie.
#pragma once
#include "platform/gdi/Gdi.h"
#include <cstdint>
#include <optional>
#include <vector>

struct TBmpFixture {
    uint32_t HeaderSize = 40;
    int32_t Width = 1;
    int32_t Height = 1;
    uint16_t BitsPerPixel = 24;
    uint32_t Compression = BI_RGB;
    uint32_t Masks[3] = {0, 0, 0};         // written for BI_BITFIELDS
    std::vector<RGBQUAD> Colors;           // the colour table as written
    std::optional<uint32_t> ColorsUsed;    // biClrUsed; default: Colors.size() (0 in a core header)
    std::optional<uint32_t> PixelOffset;   // bfOffBits; default: right after the table
    std::vector<uint8_t> Bits;             // pixel data exactly as it stands in the file

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> out;
        auto put16 = [&](uint32_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
        auto put32 = [&](uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
        const bool core = HeaderSize == 12;
        const bool masksAfterHeader = HeaderSize == 40 && Compression == BI_BITFIELDS;
        const uint32_t entryBytes = core ? 3 : 4;
        const uint32_t tableStart = 14 + HeaderSize + (masksAfterHeader ? 12 : 0);
        const uint32_t offset = PixelOffset.value_or(tableStart + uint32_t(Colors.size()) * entryBytes);
        put16(0x4D42);
        put32(offset + uint32_t(Bits.size()));
        put32(0);
        put32(offset);
        put32(HeaderSize);
        if (core) {
            put16(uint32_t(Width));
            put16(uint32_t(Height));
            put16(1);
            put16(BitsPerPixel);
        } else {
            put32(uint32_t(Width));
            put32(uint32_t(Height));
            put16(1);
            put16(BitsPerPixel);
            put32(Compression);
            put32(uint32_t(Bits.size()));
            put32(2835);
            put32(2835);
            put32(ColorsUsed.value_or(uint32_t(Colors.size())));
            put32(0);
            for (uint32_t i = 40; i < HeaderSize; i += 4) {
                // Masks occupy the first three fields past 40 bytes; the rest (alpha, colour space,
                // gamma, intent, profile) stay zero.
                const uint32_t field = (i - 40) / 4;
                put32(field < 3 ? Masks[field] : 0);
            }
            if (masksAfterHeader) for (uint32_t m : Masks) put32(m);
        }
        for (const RGBQUAD& c : Colors) {
            out.push_back(c.rgbBlue);
            out.push_back(c.rgbGreen);
            out.push_back(c.rgbRed);
            if (!core) out.push_back(0);
        }
        out.resize(offset, 0);
        out.insert(out.end(), Bits.begin(), Bits.end());
        return out;
    }
};
