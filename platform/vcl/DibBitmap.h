// Moving pixels between the platform's bitmaps and device-independent images, for the codecs.
#pragma once
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Graphics.h"
#include <memory>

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

// The bitmap's rows read one at a time as 24-bit B,G,R, top-down, without a copy of the whole image.
class TTrueColorRows {
public:
    explicit TTrueColorRows(const TBitmap& bitmap);
    ~TTrueColorRows();
    TTrueColorRows(const TTrueColorRows&) = delete;
    TTrueColorRows& operator=(const TTrueColorRows&) = delete;
    // Row y into out (3 bytes a pixel); y must lie inside the bitmap.
    void Read(int32_t y, uint8_t* out) const noexcept;

private:
    HBITMAP FHandle;
    std::unique_ptr<BITMAPINFO> FInfo;   // the platform writes its answer into the header it is given
};
