/*
 * Settles what the image code shares: which masks a 16- or 32-bit image really has, and whether an
 * image of a given size may be made. Zero masks are resolved to a default on demand, not stored.
 */
#include "platform/vcl/DibImage.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr TDibMasks Default16{0x7C00, 0x03E0, 0x001F};
constexpr TDibMasks Default32{0xFF0000, 0x00FF00, 0x0000FF};

bool SameMasks(const TDibMasks& a, const TDibMasks& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

}  // namespace

TDibMasks EffectiveMasks(const TDibImage& image) {
    // Only three zeros together select the default; a partly zero set is returned as it is.
    if (image.RedMask == 0 && image.GreenMask == 0 && image.BlueMask == 0)
        return image.BitsPerPixel == 16 ? Default16 : Default32;
    return TDibMasks{image.RedMask, image.GreenMask, image.BlueMask};
}

bool HasDefaultMasks(const TDibImage& image) {
    const TDibMasks masks = EffectiveMasks(image);
    // True for zero masks and for the same default spelled out.
    return SameMasks(masks, image.BitsPerPixel == 16 ? Default16 : Default32);
}

void CheckDibSize(int64_t width, int64_t height, int bitsPerPixel) {
    if (!BitmapSizeAllowed(width, height, bitsPerPixel)) throw EOutOfResources("Out of system resources");
}

TDibImage NewDibImage(int64_t width, int64_t height, int bitsPerPixel) {
    // The check precedes the narrowing to 32 bits and the allocation, so a refused size reaches
    // neither.
    CheckDibSize(width, height, bitsPerPixel);
    TDibImage image;
    image.Width = int32_t(width);
    image.Height = int32_t(height);
    image.BitsPerPixel = bitsPerPixel;
    image.Pixels.assign(image.Stride() * size_t(height), 0);
    return image;
}
