// The platform objects behind GDI handles. Internal to platform/gdi: the bitmap and DC code, the raster
// engine and the text engine share these definitions.
#pragma once
#include "platform/gdi/Gdi.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GdiObject {
    explicit GdiObject(UINT kind) : Kind(kind) {}
    virtual ~GdiObject() = default;
    const UINT Kind;          // OBJ_BITMAP, OBJ_PEN, ...
    bool Stock = false;       // stock objects are never deleted
    int SelectedCount = 0;    // DCs that have it selected (a selected object is not deleted)
};

// Pixel storage of every bitmap: rows top-down, each padded to 4 bytes.
// BitsPerPixel is 1, 4, 8, 16, 24 or 32. A 16-bit bitmap stores 5-5-5 unless its masks say otherwise.
struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(OBJ_BITMAP) {}
    int32_t Width = 0;
    int32_t Height = 0;
    int BitsPerPixel = 24;
    bool IsDIBSection = false;          // false: device-dependent bitmap in the screen's format
    uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;   // 16 and 32 bits; zero means the default
    std::vector<RGBQUAD> ColorTable;    // indexed bitmaps: 2^BitsPerPixel entries at most
    std::vector<uint8_t> Pixels;        // Stride() * Height bytes

    // Bytes per row of any bitmap or device-independent image: whole 32-bit words.
    static size_t StrideFor(int64_t width, int bitsPerPixel) {
        return size_t((uint64_t(width) * uint64_t(bitsPerPixel) + 31) / 32) * 4;
    }
    size_t Stride() const { return StrideFor(Width, BitsPerPixel); }
    uint8_t* Row(int32_t y) { return Pixels.data() + size_t(y) * Stride(); }
    const uint8_t* Row(int32_t y) const { return Pixels.data() + size_t(y) * Stride(); }

    // The stored value for a colour: the nearest colour-table index for indexed bitmaps, the packed
    // value otherwise. And back.
    uint32_t ValueOf(COLORREF color) const;
    COLORREF ColorOf(uint32_t value) const;
    uint32_t GetValue(int32_t x, int32_t y) const;   // no bounds check
    void SetValue(int32_t x, int32_t y, uint32_t value);
};

struct GdiPalette : GdiObject {
    GdiPalette() : GdiObject(OBJ_PAL) {}
    std::vector<PALETTEENTRY> Entries;
};

struct GdiPen : GdiObject {
    GdiPen() : GdiObject(OBJ_PEN) {}
    UINT Style = PS_SOLID;
    int32_t Width = 1;
    COLORREF Color = 0;
};

struct GdiBrush : GdiObject {
    GdiBrush() : GdiObject(OBJ_BRUSH) {}
    UINT Style = BS_SOLID;
    int Hatch = 0;
    COLORREF Color = 0;
};

struct GdiFont : GdiObject {
    GdiFont() : GdiObject(OBJ_FONT) {}
    LOGFONT Description{};
    // The text engine's realised face, made on first use and owned here. The stock SYSTEM_FONT is
    // shared by every thread, so its face is set under the text engine's lock.
    std::shared_ptr<void> Realised;
};

// What SaveDC keeps and RestoreDC puts back.
struct DeviceContextState {
    GdiBitmap* Bitmap = nullptr;     // the selected bitmap (a 1 x 1 stock bitmap when none)
    GdiPen* Pen = nullptr;
    GdiBrush* Brush = nullptr;
    GdiFont* Font = nullptr;
    GdiPalette* Palette = nullptr;
    int Rop2 = R2_COPYPEN;
    COLORREF BkColor = RGB(255, 255, 255);
    int BkMode = OPAQUE;
    COLORREF TextColor = RGB(0, 0, 0);
    int PolyFillMode = ALTERNATE;
    int StretchMode = 1;
    POINT Position{0, 0};
    POINT BrushOrigin{0, 0};
};

struct DeviceContext : DeviceContextState {
    bool IsScreen = false;
    // Saved states hold their objects as selected ones, so none of them is deleted before it is
    // restored or the DC goes.
    std::vector<DeviceContextState> SavedStates;
};

// The screen's facts, with the test hook's override.
int ScreenBitsPerPixel();
constexpr int ScreenPixelsPerInch = 96;

// 1, 4, 8, 16, 24 or 32: the depths of bitmaps and device-independent images.
constexpr bool IsBitmapDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
           bitsPerPixel == 24 || bitsPerPixel == 32;
}

// Ensures that a bitmap of this size and depth can be made (64-bit arithmetic, 256 MiB of pixel data,
// sides 0..65535); false otherwise. Every bitmap creation calls it before allocating.
bool BitmapSizeAllowed(int64_t width, int64_t height, int bitsPerPixel);
