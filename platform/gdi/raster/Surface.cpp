/*
 * Turns colours and raster operations into stored pixel values and mixes them into a bitmap's
 * rows. The constructor derives one value mask from the bitmap's format, and Masks builds the mix
 * from it. PaintSpan and PaintPixel clip in 64-bit coordinates, then hand a row pointer to the run
 * and pixel helpers, which check no bounds themselves. The surface holds a reference, so the
 * bitmap must outlive it and keep its format meanwhile.
 */
#include "platform/gdi/raster/Surface.h"
#include "platform/gdi/raster/PixelFormats.h"
#include <algorithm>
#include <cstring>

namespace raster {
namespace {

// Without channel masks, 16-bit pixels count as five bits per channel (0x7FFF) and 32-bit ones
// leave out the top byte. Masks 0xF800, 0x7E0 and 0x1F together give 0xFFFF.
uint32_t FormatValueMask(const GdiBitmap& bitmap) {
    switch (bitmap.BitsPerPixel) {
    case 1: return 0x1;
    case 4: return 0xF;
    case 8: return 0xFF;
    case 16: {
        const uint32_t masks = bitmap.RedMask | bitmap.GreenMask | bitmap.BlueMask;
        return masks != 0 ? (masks & 0xFFFF) : 0x7FFF;
    }
    case 32: {
        const uint32_t masks = bitmap.RedMask | bitmap.GreenMask | bitmap.BlueMask;
        return masks != 0 ? masks : 0xFFFFFF;
    }
    default: return 0xFFFFFF;
    }
}

// These layouts keep blue in the lowest byte, so ValueOf can assemble the value directly: red 1,
// green 2, blue 3 becomes 0x010203.
bool HasDefaultTrueColourLayout(const GdiBitmap& bitmap) {
    if (bitmap.BitsPerPixel == 24) return true;
    return bitmap.BitsPerPixel == 32 &&
           ((bitmap.RedMask | bitmap.GreenMask | bitmap.BlueMask) == 0 ||
            (bitmap.RedMask == 0xFF0000 && bitmap.GreenMask == 0xFF00 && bitmap.BlueMask == 0xFF));
}

// Sub-byte formats: pixel x of a row, most significant bits first.
template <int Bits>
void MixPacked(uint8_t* row, int32_t x, const MixMasks& masks) {
    constexpr int perByte = 8 / Bits;
    constexpr uint32_t pixelMask = (1u << Bits) - 1;
    uint8_t& byte = row[x / perByte];
    // With one bit per pixel, x = 10 is in byte 1 at shift 5; with four bits, x = 3 is the low
    // half of byte 1.
    const int shift = (perByte - 1 - x % perByte) * Bits;
    const uint32_t old = (byte >> shift) & pixelMask;
    // The second masking keeps higher bits of the mixed value out of the neighbouring pixels that
    // share the byte.
    const uint32_t value = masks.Apply(old) & pixelMask;
    byte = uint8_t((byte & ~(pixelMask << shift)) | (value << shift));
}

void Copy24(uint8_t* p, int32_t count, uint32_t v) {
    const uint8_t b0 = uint8_t(v), b1 = uint8_t(v >> 8), b2 = uint8_t(v >> 16);
    if (b0 == b1 && b1 == b2) {
        std::memset(p, b0, size_t(count) * 3);
        return;
    }
    // Four pixels are three 32-bit words: write words once a few pixels are laid down as a template.
    int32_t i = 0;
    for (; i < count && i < 4; ++i) Store24(p + 3 * i, v);
    if (count <= 4) return;
    uint32_t words[3];
    std::memcpy(words, p, 12);
    // For ten pixels, four are stored singly, one block copy adds four more, and the loop below
    // stores the last two.
    for (; i + 4 <= count; i += 4) std::memcpy(p + 3 * i, words, 12);
    for (; i < count; ++i) Store24(p + 3 * i, v);
}

}  // namespace

Surface::Surface(GdiBitmap& bitmap) : bitmap_(bitmap), valueMask_(FormatValueMask(bitmap)) {}

uint32_t Surface::ValueOf(COLORREF color) const {
    if (HasDefaultTrueColourLayout(bitmap_))
        return uint32_t(GetBValue(color)) | (uint32_t(GetGValue(color)) << 8) |
               (uint32_t(GetRValue(color)) << 16);
    return bitmap_.ValueOf(color) & valueMask_;
}

MixMasks Surface::Masks(int rop2, COLORREF color) const {
    return MixMasksFor(rop2, ValueOf(color), valueMask_);
}

void Surface::MixOne(uint8_t* row, int32_t x, const MixMasks& masks) const {
    switch (bitmap_.BitsPerPixel) {
    case 1: MixPacked<1>(row, x, masks); break;
    case 4: MixPacked<4>(row, x, masks); break;
    case 8: row[x] = uint8_t(masks.Apply(row[x])); break;
    case 16: Store16(row + 2 * x, masks.Apply(Load16(row + 2 * x))); break;
    case 32: Store32(row + 4 * x, masks.Apply(Load32(row + 4 * x))); break;
    default: Store24(row + 3 * x, masks.Apply(Load24(row + 3 * x))); break;
    }
}

// Needs x0 < x1 inside the row: a negative count would turn into a huge size in the fills.
// PaintSpan ensures this.
void Surface::MixRun(uint8_t* row, int32_t x0, int32_t x1, const MixMasks& masks) {
    const int32_t count = x1 - x0;
    const bool copy = masks.IsCopy(valueMask_);
    switch (bitmap_.BitsPerPixel) {
    case 24:
        if (copy) {
            Copy24(row + 3 * x0, count, masks.Xor);
            return;
        }
        for (uint8_t* p = row + 3 * x0; p < row + 3 * x1; p += 3) Store24(p, masks.Apply(Load24(p)));
        return;
    case 32:
        for (uint8_t* p = row + 4 * x0; p < row + 4 * x1; p += 4) Store32(p, masks.Apply(Load32(p)));
        return;
    case 8:
        if (copy) {
            std::memset(row + x0, int(masks.Xor & 0xFF), size_t(count));
            return;
        }
        for (int32_t x = x0; x < x1; ++x) row[x] = uint8_t(masks.Apply(row[x]));
        return;
    default:
        for (int32_t x = x0; x < x1; ++x) MixOne(row, x, masks);
        return;
    }
}

void Surface::PatternRun(uint8_t* row, int32_t y, int32_t x0, int32_t x1, const Ink& ink) {
    // The pattern repeats every eight rows from its origin. Masking with 7 also wraps negative
    // distances: row 2 with origin 5 gives -3, which selects entry 5.
    const uint8_t bits = ink.Rows[size_t((int64_t(y) - ink.OriginY) & 7)];
    if (bits == 0 && !ink.PaintsGaps) return;
    for (int32_t x = x0; x < x1; ++x) {
        // The highest bit is the leftmost pixel of the pattern, hence the reversal from 7.
        const bool set = (bits >> (7 - ((int64_t(x) - ink.OriginX) & 7))) & 1;
        if (set)
            MixOne(row, x, ink.Fore);
        else if (ink.PaintsGaps)
            MixOne(row, x, ink.Back);
    }
}

void Surface::PaintSpan(int64_t y, int64_t x0, int64_t x1, const Ink& ink) {
    if (!ink.Visible || y < 0 || y >= bitmap_.Height) return;
    // Clip before narrowing to 32 bits, or a far-off coordinate could wrap round into the bitmap.
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, bitmap_.Width);
    if (x0 >= x1) return;
    uint8_t* row = bitmap_.Row(int32_t(y));
    if (ink.Patterned)
        PatternRun(row, int32_t(y), int32_t(x0), int32_t(x1), ink);
    else
        MixRun(row, int32_t(x0), int32_t(x1), ink.Fore);
}

void Surface::PaintPixel(int64_t x, int64_t y, const MixMasks& masks) {
    if (x < 0 || y < 0 || x >= bitmap_.Width || y >= bitmap_.Height) return;
    MixOne(bitmap_.Row(int32_t(y)), int32_t(x), masks);
}

}  // namespace raster
