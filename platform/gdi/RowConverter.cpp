/*
 * Settles in the constructor how a pair of formats is converted, then runs that way for each row.
 * On the ThroughColors way, Decode fills Colors with one row and Encode reads it back, so they
 * must run in that order and with the same width. The constructor prepares the lookup tables those
 * two use; the other ways need none. That way also writes to Colors and the nearest-colour cache,
 * so threads must not share a converter while converting.
 */
#include "platform/gdi/RowConverter.h"

#include <cstring>

namespace {

// These masks put blue, green and red at byte offsets 0, 1 and 2 of a pixel, which the direct
// loops rely on.
bool IsBgr(const PixelFormat& format) {
    return format.Direct.Red.Mask == 0xFF0000 && format.Direct.Green.Mask == 0xFF00 &&
           format.Direct.Blue.Mask == 0xFF;
}

bool Is(const PixelFormat& format, int bitsPerPixel) {
    return format.BitsPerPixel == bitsPerPixel && IsBgr(format);
}

}  // namespace

RowConverter::RowConverter(const PixelFormat& from, const PixelFormat& to) : From(from), To(to) {
    if (SameFormat(from, to))
        Way = Road::Copy;
    else if (Is(from, 24) && Is(to, 32))
        Way = Road::Bgr24ToBgrx32;
    else if (Is(from, 32) && Is(to, 24))
        Way = Road::Bgrx32ToBgr24;
    if (Way != Road::ThroughColors)
        return;
    if (from.IsIndexed()) {
        // Fills an entry for every value the depth can hold, 16 at 4 bits, even when the table is
        // shorter; ColorOf gives black past its end, so Decode needs no bounds check.
        for (uint32_t value = 0; value < (1u << from.BitsPerPixel); ++value)
            TableColors[value] = from.ColorOf(value);
    } else {
        FromExpand[0] = ExpandTable(from.Direct.Red.Bits);
        FromExpand[1] = ExpandTable(from.Direct.Green.Bits);
        FromExpand[2] = ExpandTable(from.Direct.Blue.Bits);
    }
    if (to.IsIndexed()) {
        Nearest.emplace(to.Table, to.TableSize);
    } else {
        ToNearest[0] = NearestTable(to.Direct.Red.Bits);
        ToNearest[1] = NearestTable(to.Direct.Green.Bits);
        ToNearest[2] = NearestTable(to.Direct.Blue.Bits);
    }
}

void RowConverter::Convert(const uint8_t* source, uint8_t* target, int32_t width) {
    if (width <= 0)
        return;
    switch (Way) {
    case Road::Copy:
        CopyPixels(source, target, width);
        return;
    case Road::Bgr24ToBgrx32:
        for (int32_t x = 0; x < width; ++x, source += 3, target += 4) {
            // The source has no fourth byte, so it is set to 0 rather than left with old target
            // data.
            target[0] = source[0]; target[1] = source[1]; target[2] = source[2]; target[3] = 0;
        }
        return;
    case Road::Bgrx32ToBgr24:
        for (int32_t x = 0; x < width; ++x, source += 4, target += 3) {
            target[0] = source[0]; target[1] = source[1]; target[2] = source[2];
        }
        return;
    case Road::ThroughColors:
        // The buffer only grows, so later rows of the same or a smaller width reuse it without
        // allocating.
        if (Colors.size() < size_t(width))
            Colors.resize(size_t(width));
        Decode(source, width);
        Encode(target, width);
        return;
    }
}

void RowConverter::CopyPixels(const uint8_t* source, uint8_t* target, int32_t width) const {
    const int bits = From.BitsPerPixel;
    // Rounds down to whole bytes: 5 pixels at 4 bits are 20 bits, so 2 bytes are copied, and the
    // loop starts at x = 4 and writes that pixel alone.
    const size_t wholeBytes = size_t(width) * size_t(bits) / 8;
    std::memcpy(target, source, wholeBytes);
    // A row that ends inside a byte keeps the target's bits after its last pixel.
    for (int32_t x = int32_t(wholeBytes * 8 / size_t(bits)); x < width; ++x)
        WritePixelValue(target, x, bits, ReadPixelValue(source, x, bits));
}

void RowConverter::Decode(const uint8_t* source, int32_t width) {
    COLORREF* colors = Colors.data();
    const int bits = From.BitsPerPixel;
    if (bits == 8) {
        for (int32_t x = 0; x < width; ++x)
            colors[x] = TableColors[source[x]];
    } else if (From.IsIndexed()) {
        for (int32_t x = 0; x < width; ++x)
            colors[x] = TableColors[ReadPixelValue(source, x, bits)];
    } else if (bits == 24 && IsBgr(From)) {
        for (int32_t x = 0; x < width; ++x, source += 3)
            colors[x] = RGB(source[2], source[1], source[0]);
    } else {
        const DirectLayout& layout = From.Direct;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = ReadPixelValue(source, x, bits);
            // Masking and shifting leave a channel's level, which indexes its table: in 5-5-5, red
            // 0x7C00 >> 10 is 31.
            colors[x] = RGB(FromExpand[0][(value & layout.Red.Mask) >> layout.Red.Shift],
                            FromExpand[1][(value & layout.Green.Mask) >> layout.Green.Shift],
                            FromExpand[2][(value & layout.Blue.Mask) >> layout.Blue.Shift]);
        }
    }
}

void RowConverter::Encode(uint8_t* target, int32_t width) {
    const COLORREF* colors = Colors.data();
    const int bits = To.BitsPerPixel;
    if (To.IsIndexed()) {
        for (int32_t x = 0; x < width; ++x)
            WritePixelValue(target, x, bits, Nearest->Find(colors[x]));
    } else if (bits == 24 && IsBgr(To)) {
        for (int32_t x = 0; x < width; ++x, target += 3) {
            target[0] = GetBValue(colors[x]); target[1] = GetGValue(colors[x]); target[2] = GetRValue(colors[x]);
        }
    } else {
        const DirectLayout& layout = To.Direct;
        for (int32_t x = 0; x < width; ++x) {
            const COLORREF color = colors[x];
            // Each 8-bit channel becomes a level of the target's bit count and is shifted into
            // place. Only the three colours get this far, so a fourth byte in the source is not
            // carried over.
            const uint32_t value = (uint32_t(ToNearest[0][GetRValue(color)]) << layout.Red.Shift) |
                                   (uint32_t(ToNearest[1][GetGValue(color)]) << layout.Green.Shift) |
                                   (uint32_t(ToNearest[2][GetBValue(color)]) << layout.Blue.Shift);
            WritePixelValue(target, x, bits, value);
        }
    }
}
