// Reading the information header and colour table of a device-independent bitmap.
#include "platform/vcl/DibFormat.h"
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;

bool KnownHeaderSize(uint32_t size) {
    switch (size) {
    case 12: case 40: case 52: case 56: case 108: case 124: return true;
    default: return false;
    }
}

// The core header allows no 16- or 32-bit pixels.
bool KnownDepth(int bitsPerPixel, bool core) {
    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 24: return true;
    case 16: case 32: return !core;
    default: return false;
    }
}

bool CompressionFitsDepth(uint32_t compression, int bitsPerPixel) {
    switch (compression) {
    case BI_RGB: return true;
    case BI_RLE8: return bitsPerPixel == 8;
    case BI_RLE4: return bitsPerPixel == 4;
    case BI_BITFIELDS: return bitsPerPixel == 16 || bitsPerPixel == 32;
    default: return false;
    }
}

// A mask must be one run of bits inside the pixel, and the three must not overlap: anything else has
// no colour meaning. Channels wider than 8 bits are beyond what the platform's bitmaps hold.
bool ValidMask(uint32_t mask, int bitsPerPixel) {
    if (mask == 0 || std::popcount(mask) > 8) return false;
    // The depth is tested first because shifting a 32-bit value by 32 is undefined.
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) return false;
    const uint32_t shifted = mask >> std::countr_zero(mask);
    // A single run of ones plus one shares no bit with itself: 7C00 shifts down to 31, and 31 & 32
    // is 0. Mask 5 has a gap, and 5 & 6 is 4, so it is refused.
    return (shifted & (shifted + 1)) == 0;
}

bool ValidMasks(const TDibMasks& m, int bitsPerPixel) {
    return ValidMask(m.Red, bitsPerPixel) && ValidMask(m.Green, bitsPerPixel) &&
           ValidMask(m.Blue, bitsPerPixel) && (m.Red & m.Green) == 0 && (m.Red & m.Blue) == 0 &&
           (m.Green & m.Blue) == 0;
}

void Require(bool condition) {
    if (!condition) throw TMalformedImage{};
}

// Sizes here are unsigned 16-bit numbers, so rows cannot be top-down. Compression stays BI_RGB,
// and ReadDibHeader supplies the colour count, which this header lacks.
TDibHeader ReadCoreHeader(const TByteView& view) {
    TDibHeader header;
    header.HeaderSize = CoreHeaderSize;
    header.Width = view.U16(4);
    header.Height = view.U16(6);
    header.BitsPerPixel = view.U16(10);
    header.EntryBytes = 3;
    return header;
}

TDibHeader ReadInfoHeader(const TByteView& view, uint32_t size) {
    TDibHeader header;
    header.HeaderSize = size;
    header.Width = view.I32(4);
    // Widened to 64 bits before the sign is dropped, since -2147483648 has no positive counterpart
    // in 32 bits.
    const int64_t height = view.I32(8);
    header.TopDown = height < 0;
    header.Height = height < 0 ? -height : height;
    header.BitsPerPixel = view.U16(14);
    header.Compression = view.U32(16);
    header.ColorCount = view.U32(32);
    if (header.Compression == BI_BITFIELDS) {
        // The masks follow a 40-byte header and are part of every longer one.
        header.Masks = TDibMasks{view.U32(40), view.U32(44), view.U32(48)};
    }
    return header;
}

}  // namespace

// Reads the fields first and then judges them together. A header that is returned has a positive
// size, a known depth with a fitting compression, usable masks if it has bit fields, and a colour
// count within its depth.
TDibHeader ReadDibHeader(const TByteView& view) {
    const uint32_t size = view.U32(0);
    Require(KnownHeaderSize(size));
    // The whole header must lie in the view before its fields are read at fixed offsets.
    Require(view.Holds(0, size));
    const bool core = size == CoreHeaderSize;
    TDibHeader header = core ? ReadCoreHeader(view) : ReadInfoHeader(view, size);

    Require(header.Width > 0 && header.Height > 0);
    Require(KnownDepth(header.BitsPerPixel, core));
    Require(CompressionFitsDepth(header.Compression, header.BitsPerPixel));
    // Run-length data is bottom-up by definition.
    Require(!(header.TopDown && (header.Compression == BI_RLE8 || header.Compression == BI_RLE4)));
    // Without bit fields the masks stay zero, which ValidMask would refuse.
    if (header.Compression == BI_BITFIELDS) Require(ValidMasks(header.Masks, header.BitsPerPixel));

    header.TableOffset = size;
    // Three 4-byte masks stand between a 40-byte header and its table, which then starts at 52.
    // Longer headers include the masks in their size.
    if (size == InfoHeaderSize && header.Compression == BI_BITFIELDS) header.TableOffset += 12;

    if (header.BitsPerPixel <= 8) {
        const uint32_t full = 1u << header.BitsPerPixel;
        // A count of 0 means a full table, so a 4-bit image gets 16 entries; a stated 17 is
        // refused below.
        if (core || header.ColorCount == 0) header.ColorCount = full;
        Require(header.ColorCount <= full);
    } else {
        header.ColorCount = 0;   // a table beside direct colours only advises a palette: not used
    }
    return header;
}

std::vector<RGBQUAD> ReadDibColorTable(const TByteView& view, const TDibHeader& header) {
    // The table is requested as one block, so the loop needs no check per entry. Direct-colour
    // images have a count of 0 and get an empty table.
    const uint8_t* entries = view.Bytes(header.TableOffset, uint64_t(header.ColorCount) * header.EntryBytes);
    std::vector<RGBQUAD> table(header.ColorCount);
    for (uint32_t i = 0; i < header.ColorCount; ++i) {
        const uint8_t* entry = entries + size_t(i) * header.EntryBytes;
        // Entries are stored blue, green, red, the order of RGBQUAD's fields. The fourth byte of a
        // longer entry is ignored.
        table[i] = RGBQUAD{entry[0], entry[1], entry[2], 0};
    }
    return table;
}

// The image must arrive with its size, depth and pixel buffer set, as NewDibImage leaves it,
// because the stride comes from it.
void ReadDibRows(const TByteView& bits, bool topDown, TDibImage& image) {
    const size_t stride = image.Stride();
    // Rows in the data have the same 4-byte padding as the image's, so whole strides can be
    // copied.
    const uint8_t* source = bits.Bytes(0, uint64_t(stride) * uint64_t(image.Height));
    if (topDown) {
        std::memcpy(image.Pixels.data(), source, stride * size_t(image.Height));
        return;
    }
    // Turns the order round: with 3 rows, the first in the data becomes row 2 and the last row 0.
    for (int32_t y = 0; y < image.Height; ++y)
        std::memcpy(image.Row(image.Height - 1 - y), source + size_t(y) * stride, stride);
}
