// The pixel access that the raster and text engines build on.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFormat.h"

uint32_t GdiBitmap::ValueOf(COLORREF color) const { return FormatOf(*this).ValueOf(color); }

COLORREF GdiBitmap::ColorOf(uint32_t value) const { return FormatOf(*this).ColorOf(value); }

uint32_t GdiBitmap::GetValue(int32_t x, int32_t y) const { return ReadPixelValue(Row(y), x, BitsPerPixel); }

void GdiBitmap::SetValue(int32_t x, int32_t y, uint32_t value) {
    WritePixelValue(Row(y), x, BitsPerPixel, value);
}
