// The facts of the display that every device context and compatible bitmap takes its format from.
#include "platform/gdi/GdiObjects.h"

#include <atomic>

namespace {
constexpr int64_t MaxPixelBytes = int64_t(256) << 20;

std::atomic<int> screenBitsPerPixel{24};
}  // namespace

int ScreenBitsPerPixel() { return screenBitsPerPixel.load(std::memory_order_relaxed); }

void SetScreenBitsPerPixelForTesting(int bitsPerPixel) {
    if (IsBitmapDepth(bitsPerPixel))
        screenBitsPerPixel.store(bitsPerPixel, std::memory_order_relaxed);
}

bool BitmapSizeAllowed(int64_t width, int64_t height, int bitsPerPixel) {
    if (width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide || !IsBitmapDepth(bitsPerPixel))
        return false;
    return int64_t(GdiBitmap::StrideFor(width, bitsPerPixel)) * height <= MaxPixelBytes;
}
