// Widening device-independent images to 24 bits per pixel.
#include "platform/vcl/DibImage.h"
#include <bit>

namespace {

// One colour channel of a direct pixel: where its bits start and its largest value. Mask 7C00
// gives shift 10 and maximum 31. An empty mask gets maximum 1, which avoids a division by zero and
// makes the channel 0.
struct TChannel {
    uint32_t Mask;
    int Shift;
    uint32_t Max;
    explicit TChannel(uint32_t mask)
        : Mask(mask), Shift(mask ? std::countr_zero(mask) : 0), Max(mask ? mask >> Shift : 1) {}
    // Adding half of Max rounds to the nearest value: 16 of 31 gives (4080 + 15) / 31 = 132, and
    // 31 gives 255.
    uint8_t Of(uint32_t value) const { return uint8_t((((value & Mask) >> Shift) * 255 + Max / 2) / Max); }
};

uint32_t IndexAt(const uint8_t* row, int32_t x, int bits) {
    switch (bits) {
    // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
    default: return row[x];
    }
}

// Puts a little-endian pixel together byte by byte, so neither alignment nor the machine's byte
// order matters. Depth 24 does not come here, as TrueColorCopy returns early for it.
uint32_t DirectAt(const uint8_t* row, int32_t x, int bits) {
    if (bits == 16) return uint32_t(row[x * 2]) | uint32_t(row[x * 2 + 1]) << 8;
    const uint8_t* p = row + x * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

TDibImage TrueColorCopy(const TDibImage& image) {
    if (image.BitsPerPixel == 24) return image;
    TDibImage copy = NewDibImage(image.Width, image.Height, 24);
    const bool indexed = image.BitsPerPixel <= 8;
    const TDibMasks masks = indexed ? TDibMasks{0, 0, 0} : EffectiveMasks(image);
    const TChannel red(masks.Red), green(masks.Green), blue(masks.Blue);
    for (int32_t y = 0; y < image.Height; ++y) {
        // Row starts are computed afresh because the two images pad their rows differently.
        const uint8_t* in = image.Row(y);
        uint8_t* out = copy.Row(y);
        for (int32_t x = 0; x < image.Width; ++x, out += 3) {
            if (indexed) {
                const uint32_t index = IndexAt(in, x, image.BitsPerPixel);
                const RGBQUAD c = index < image.ColorTable.size() ? image.ColorTable[index] : RGBQUAD{0, 0, 0, 0};
                out[0] = c.rgbBlue;
                out[1] = c.rgbGreen;
                out[2] = c.rgbRed;
            } else {
                const uint32_t value = DirectAt(in, x, image.BitsPerPixel);
                out[0] = blue.Of(value);
                out[1] = green.Of(value);
                out[2] = red.Of(value);
            }
        }
    }
    return copy;
}
