// Where every bitmap is made: the size check comes before any allocation, and a failure leaves the
// thread's last error set.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include <cstdint>
#include <memory>

// Zero-filled pixels; indexed depths get the standard colour table for their depth. Null when the
// size or depth cannot be made (ERROR_INVALID_PARAMETER for a negative side or unknown depth,
// ERROR_NOT_ENOUGH_MEMORY for a size over the platform's limits or a failed allocation).
std::unique_ptr<GdiBitmap> NewBitmap(int64_t width, int64_t height, int bitsPerPixel);

// A device-dependent bitmap in the screen's format.
std::unique_ptr<GdiBitmap> NewScreenBitmap(int64_t width, int64_t height);
