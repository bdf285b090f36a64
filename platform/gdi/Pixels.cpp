// Single pixels of the bitmap selected into a DC. No mix mode applies: the pixel takes the nearest
// colour its bitmap's format holds.
#include "platform/gdi/GdiObjects.h"

namespace {
GdiBitmap* BitmapAt(HDC dc, int x, int y) {
    if (!dc || !dc->Bitmap)
        return nullptr;
    GdiBitmap* bitmap = dc->Bitmap;
    return x >= 0 && y >= 0 && x < bitmap->Width && y < bitmap->Height ? bitmap : nullptr;
}
}  // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    GdiBitmap* bitmap = BitmapAt(dc, x, y);
    if (!bitmap)
        return CLR_INVALID;
    const uint32_t value = bitmap->ValueOf(color);
    bitmap->SetValue(x, y, value);
    return bitmap->ColorOf(value);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    const GdiBitmap* bitmap = BitmapAt(dc, x, y);
    return bitmap ? bitmap->ColorOf(bitmap->GetValue(x, y)) : CLR_INVALID;
}
