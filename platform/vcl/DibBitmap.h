// Moving pixels between the platform's bitmaps and device-independent images, for the codecs.
#pragma once
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Graphics.h"

// The bitmap's own layout (size, depth, masks, colour table), without pixels. A device-dependent
// bitmap has the screen's depth.
TDibImage DibFormatOf(const TBitmap& bitmap);

// Copies the bitmap's rows in the layout of format (which DibFormatOf or a chosen depth gives) into
// out, bottom-up when bottomUp, converting colours as the platform does.
void CopyDibRows(const TBitmap& bitmap, const TDibImage& format, uint8_t* out, bool bottomUp);

// The bitmap's pixels at a depth: 0 for its own (with its masks and colour table), or 24 (a palette
// bitmap expanded through its colours, a deeper one losing its extra bits).
TDibImage DibImageOf(const TBitmap& bitmap, int bitsPerPixel = 0);

// The bitmap takes the image's size, format, colour table (as its palette) and pixels. The bitmap
// changes only once the new pixels exist.
void SetDibImage(TBitmap& bitmap, const TDibImage& image);
