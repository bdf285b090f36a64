// The colour table of the DIB section selected into a DC. Changing it recolours the pixels, which keep
// their indices.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TableRange.h"

#include <algorithm>

namespace {
// The DC's DIB section when it is indexed, else null.
GdiBitmap* IndexedSection(HDC dc) {
    if (!dc || !dc->Bitmap || !dc->Bitmap->IsDIBSection || dc->Bitmap->BitsPerPixel > 8)
        return nullptr;
    return dc->Bitmap;
}
}  // namespace

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
    GdiBitmap* bitmap = IndexedSection(dc);
    if (!bitmap || !colors)
        return 0;
    const UINT copied = EntriesInRange(bitmap->ColorTable.size(), start, count);
    std::copy_n(bitmap->ColorTable.begin() + start, copied, colors);
    return copied;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
    GdiBitmap* bitmap = IndexedSection(dc);
    if (!bitmap || !colors)
        return 0;
    const UINT changed = EntriesInRange(bitmap->ColorTable.size(), start, count);
    std::copy_n(colors, changed, bitmap->ColorTable.begin() + start);
    return changed;
}
