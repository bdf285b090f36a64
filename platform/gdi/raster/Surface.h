// Pixel access to a bitmap for the raster engine: spans and single pixels, already mixed, clipped to
// the bitmap. The pixel format is dispatched once per span, never per pixel through a virtual call.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/raster/Ink.h"
#include "platform/gdi/raster/PixelFormats.h"
#include <cstdint>

namespace raster {

class Surface {
public:
    explicit Surface(GdiBitmap& bitmap);

    int32_t Width() const { return bitmap_.Width; }
    int32_t Height() const { return bitmap_.Height; }
    // The bits of a stored value that the pixel format holds; the mix modes act on these only.
    uint32_t ValueMask() const { return valueMask_; }
    uint32_t ValueOf(COLORREF color) const;
    MixMasks Masks(int rop2, COLORREF color) const;

    // Pixels x0 .. x1 - 1 of row y; any part outside the bitmap is skipped.
    void PaintSpan(int64_t y, int64_t x0, int64_t x1, const Ink& ink);
    void PaintPixel(int64_t x, int64_t y, const MixMasks& masks);

    // Paints the pixels that forEach(visit) visits, all inside the bitmap, choosing the pixel format's
    // store once for the whole set: a copy into a 24-bit bitmap is then a bare three-byte store.
    template <class ForEach>
    void PaintVisiblePixels(ForEach&& forEach, const MixMasks& masks) {
        uint8_t* const base = bitmap_.Pixels.data();
        const size_t stride = bitmap_.Stride();
        if (bitmap_.BitsPerPixel == 24 && masks.IsCopy(valueMask_)) {
            forEach([&](int64_t x, int64_t y) { Store24(base + size_t(y) * stride + 3 * size_t(x), masks.Xor); });
            return;
        }
        forEach([&](int64_t x, int64_t y) { MixOne(base + size_t(y) * stride, int32_t(x), masks); });
    }

private:
    void MixRun(uint8_t* row, int32_t x0, int32_t x1, const MixMasks& masks);
    void MixOne(uint8_t* row, int32_t x, const MixMasks& masks) const;
    void PatternRun(uint8_t* row, int32_t y, int32_t x0, int32_t x1, const Ink& ink);

    GdiBitmap& bitmap_;
    uint32_t valueMask_;
};

}  // namespace raster
