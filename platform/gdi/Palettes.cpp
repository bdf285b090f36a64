// Logical palettes: made, read and changed entry by entry, matched against, and selected into DCs.
#include "platform/gdi/ColorTables.h"
#include "platform/gdi/DcSelection.h"
#include "platform/gdi/NearestColor.h"
#include "platform/gdi/TableRange.h"
#include "platform/kernel/LastError.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {
constexpr WORD PaletteVersion = 0x300;

// `entries` gives the entries when called, inside the guard against running out of memory.
template <typename Entries>
HPALETTE NewPalette(Entries entries) {
    try {
        auto palette = std::make_unique<GdiPalette>();
        palette->Entries = entries();
        return palette.release();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}
}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != PaletteVersion || palette->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return NewPalette([palette] {
        return std::vector<PALETTEENTRY>(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    });
}

HPALETTE CreateHalftonePalette(HDC) {
    return NewPalette([] { return HalftonePaletteEntries(); });
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!palette)
        return 0;
    if (!entries)
        return UINT(palette->Entries.size());
    const UINT copied = EntriesInRange(palette->Entries.size(), start, count);
    std::copy_n(palette->Entries.begin() + start, copied, entries);
    return copied;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    if (!palette || !entries || palette->Stock)
        return 0;
    const UINT changed = EntriesInRange(palette->Entries.size(), start, count);
    std::copy_n(entries, changed, palette->Entries.begin() + start);
    return changed;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    if (!palette || palette->Entries.empty())
        return CLR_INVALID;
    return NearestIndex(palette->Entries.data(), palette->Entries.size(), color);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    if (!dc || !palette)
        return nullptr;
    return ReplaceSelected(dc->Palette, palette);
}

// The display is not a palette device at its real depth, and memory DCs have no hardware palette to
// load, so realising maps nothing; it reports the entries as mapped.
UINT RealizePalette(HDC dc) {
    if (!dc || !dc->Palette)
        return 0;
    return UINT(dc->Palette->Entries.size());
}
