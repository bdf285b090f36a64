/*
 * Makes the shared pens, brushes, font, palette and bitmap that last as long as the process. The
 * first GetStockObject call builds the whole StockSet, and later calls hand out pointers into it;
 * StockBitmap builds its bitmap separately on its own first call. Each object has its Stock flag
 * set, which makes DeleteObject refuse it, so callers borrow these pointers and never own them.
 */
#include "platform/gdi/StockObjects.h"

#include "platform/gdi/ColorTables.h"

#include <cstring>
#include <memory>

namespace {

// Takes and returns ownership, so a maker can mark its object in the return statement.
// SetPaletteEntries also checks the flag and leaves the default palette unchanged.
template <typename T>
std::unique_ptr<T> Stock(std::unique_ptr<T> object) {
    object->Stock = true;
    return object;
}

std::unique_ptr<GdiBrush> MakeBrush(UINT style, COLORREF color) {
    auto brush = std::make_unique<GdiBrush>();
    brush->Style = style;
    brush->Color = color;
    return Stock(std::move(brush));
}

std::unique_ptr<GdiPen> MakePen(UINT style, COLORREF color) {
    auto pen = std::make_unique<GdiPen>();
    pen->Style = style;
    pen->Color = color;
    return Stock(std::move(pen));
}

// Built once, read-only afterwards: stock pens, brushes and the palette are never changed, and their
// SelectedCount is not kept (see SelectObject).
struct StockSet {
    std::unique_ptr<GdiBrush> WhiteBrush = MakeBrush(BS_SOLID, RGB(255, 255, 255));
    std::unique_ptr<GdiBrush> BlackBrush = MakeBrush(BS_SOLID, RGB(0, 0, 0));
    std::unique_ptr<GdiBrush> NullBrush = MakeBrush(BS_NULL, RGB(0, 0, 0));
    std::unique_ptr<GdiPen> WhitePen = MakePen(PS_SOLID, RGB(255, 255, 255));
    std::unique_ptr<GdiPen> BlackPen = MakePen(PS_SOLID, RGB(0, 0, 0));
    std::unique_ptr<GdiPen> NullPen = MakePen(PS_NULL, RGB(0, 0, 0));
    std::unique_ptr<GdiFont> SystemFont = MakeSystemFont();
    std::unique_ptr<GdiPalette> DefaultPalette = MakeDefaultPalette();

    static std::unique_ptr<GdiFont> MakeSystemFont() {
        auto font = std::make_unique<GdiFont>();
        font->Description = SystemFontDescription();
        return Stock(std::move(font));
    }
    static std::unique_ptr<GdiPalette> MakeDefaultPalette() {
        auto palette = std::make_unique<GdiPalette>();
        const auto& entries = DefaultPaletteEntries();
        palette->Entries.assign(entries.begin(), entries.end());
        return Stock(std::move(palette));
    }
};

// Never freed: DCs deleted during exit still read their stock objects.
const StockSet& Stocks() {
    // The static is a plain pointer, so no destructor runs at exit; C++ makes its first
    // initialisation thread-safe.
    static const StockSet* const set = new StockSet;
    return *set;
}

GdiBitmap* MakeStockBitmap() {
    auto* bitmap = new GdiBitmap;
    bitmap->Stock = true;
    bitmap->Width = 1;
    bitmap->Height = 1;
    bitmap->BitsPerPixel = 1;
    bitmap->ColorTable = StandardColorTable(1);
    // Must follow the width and depth, which Stride() reads: 1 pixel at 1 bit rounds up to one
    // 4-byte word.
    bitmap->Pixels.assign(bitmap->Stride(), 0);
    return bitmap;
}

}  // namespace

GdiBitmap* StockBitmap() {
    static GdiBitmap* const bitmap = MakeStockBitmap();   // never freed, see the header
    return bitmap;
}

LOGFONT SystemFontDescription() {
    // Fields not set below stay zero from this initialiser.
    LOGFONT font{};
    font.lfHeight = 16;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = ANSI_CHARSET;
    std::strcpy(font.lfFaceName, "System");
    return font;
}

// The set is const but its objects are not: get() on a const unique_ptr still gives a pointer to a
// changeable object. An unknown number gives null and sets no error here.
HGDIOBJ GetStockObject(int which) {
    const StockSet& set = Stocks();
    switch (which) {
    case WHITE_BRUSH: return set.WhiteBrush.get();
    case BLACK_BRUSH: return set.BlackBrush.get();
    case NULL_BRUSH: return set.NullBrush.get();
    case WHITE_PEN: return set.WhitePen.get();
    case BLACK_PEN: return set.BlackPen.get();
    case NULL_PEN: return set.NullPen.get();
    case SYSTEM_FONT: return set.SystemFont.get();
    case DEFAULT_PALETTE: return set.DefaultPalette.get();
    default: return nullptr;
    }
}
