// The bitmap's pixel format, rows and palette.
#include "platform/vcl/BitmapCanvas.h"
#include "platform/vcl/BitmapFormat.h"

// Lets callers see and change how the pixels are stored. SetPixelFormat makes the palette and the
// converted copy first and swaps them in afterwards, so a failed conversion leaves the old pixels
// in place. ScanLine uses it to turn a device-dependent bitmap into a section, and SetPalette
// recolours an indexed section without touching its indices.
TPixelFormat TBitmap::PixelFormat() const { return FHandle ? PixelFormatOf(FHandle) : FFormat; }

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == pfCustom || Value < pfDevice || Value > pfCustom) throw EInvalidGraphic("Invalid pixel format");
    if (Value == PixelFormat()) return;
    FFormat = Value;
    // Without pixels the format is only remembered, for SetSize to use when it makes the bitmap.
    if (!FHandle) return;
    const std::vector<PALETTEENTRY> colors = ColorsForFormat(Value, FPaletteGiven ? FPalette : nullptr);
    const HPALETTE palette = NewPalette(colors);
    HBITMAP converted = nullptr;
    try {
        converted = ConvertedCopy(Value, FWidth, FHeight, colors, palette);
    } catch (...) {
        if (palette) DeleteObject(palette);
        throw;
    }
    ReplaceHandle(converted, FWidth, FHeight);
    if (palette)
        ReplacePalette(palette, FPaletteGiven && Value == pf8bit);
    else if (!FPaletteGiven)
        ReplacePalette(nullptr, false);
}

uint8_t* TBitmap::ScanLine(int32_t Y) {
    if (!FHandle || Y < 0 || Y >= FHeight) throw EInvalidGraphic("Scan line index out of range");
    // A device-dependent bitmap has no rows in reach of a pointer, so it is converted first, which
    // replaces the handle.
    if (PixelFormatOf(FHandle) == pfDevice) SetPixelFormat(ScreenDibFormat());
    const TSectionBits bits = SectionBitsOf(FHandle);
    if (!bits.Bits) throw EInvalidGraphic("Scan line index out of range");
    // Rows are stored top-down: with a stride of 16 bytes, row 2 starts at byte 32. The pointer is
    // lost once the handle is replaced.
    return bits.Bits + size_t(Y) * bits.Stride;
}

void TBitmap::SetPalette(HPALETTE Value) {
    if (Value == FPalette) return;
    const std::vector<PALETTEENTRY> colors = PaletteColors(Value);
    // The bitmap keeps a copy, so Value still belongs to the caller.
    const HPALETTE copy = NewPalette(colors);
    if (copy && FHandle && SectionBitsOf(FHandle).Bits && LayoutOf(PixelFormat()).BitsPerPixel <= 8) {
        // An indexed section's colour table is its palette: the indices stay, their colours change.
        std::vector<RGBQUAD> table;
        for (const PALETTEENTRY& entry : colors) table.push_back(RGBQUAD{entry.peBlue, entry.peGreen, entry.peRed, 0});
        TSelectedBitmap selected(FHandle, nullptr, CanvasHandleIfAny());
        SetDIBColorTable(selected.DC(), 0, UINT(table.size()), table.data());
    }
    ReplacePalette(copy, copy != nullptr);
    Changed(this);
}

// The caller becomes the owner; the canvas returns to its stock palette first.
HPALETTE TBitmap::ReleasePalette() {
    const HPALETTE released = FPalette;
    if (FCanvas) FCanvas->SelectPalette(nullptr);
    FPalette = nullptr;
    FPaletteGiven = false;
    return released;
}
