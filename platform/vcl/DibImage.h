// A device-independent image in memory: the common ground of the BMP, icon and JPEG codecs and the
// platform's bitmaps. Rows run top-down, each padded to a multiple of 4 bytes.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes of one row: the platform bitmap's own rule, in 64 bits so that no header can overflow it.
inline uint64_t DibRowBytes(uint64_t width, unsigned bitsPerPixel) {
    return GdiBitmap::StrideFor(int64_t(width), int(bitsPerPixel));
}

struct TDibImage {
    int32_t Width = 0;
    int32_t Height = 0;
    int BitsPerPixel = 24;   // 1, 4, 8, 16, 24 or 32
    // Bit-field masks of 16- and 32-bit images; all zero means the default layout (5-5-5, 8-8-8).
    uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
    std::vector<RGBQUAD> ColorTable;   // indexed images: at most 2^BitsPerPixel entries
    std::vector<uint8_t> Pixels;       // Stride() * Height bytes

    size_t Stride() const { return size_t(DibRowBytes(uint64_t(Width), unsigned(BitsPerPixel))); }
    uint8_t* Row(int32_t y) { return Pixels.data() + size_t(y) * Stride(); }
    const uint8_t* Row(int32_t y) const { return Pixels.data() + size_t(y) * Stride(); }
};

// The masks of a 16- or 32-bit layout, with the default filled in; what a BMP file spells out.
struct TDibMasks { uint32_t Red, Green, Blue; };
TDibMasks EffectiveMasks(const TDibImage& image);
// True when the image's masks are its depth's default layout (then BMP files need no bit fields).
bool HasDefaultMasks(const TDibImage& image);

// Fails with EOutOfResources "Out of system resources" when the platform cannot make a bitmap of this
// size and depth; the one check every decoder makes before allocating pixels.
void CheckDibSize(int64_t width, int64_t height, int bitsPerPixel);
// A zero-filled image of this size and depth, after CheckDibSize.
TDibImage NewDibImage(int64_t width, int64_t height, int bitsPerPixel);

// A 24-bit copy of any image: indices through the colour table (black past its end), direct colours
// through their masks, widened to 8 bits a channel; a 32-bit image's spare bits (alpha) are dropped.
TDibImage TrueColorCopy(const TDibImage& image);
