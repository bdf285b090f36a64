// Pixel-format layouts and the making of bitmaps and palettes in them.
#include "platform/vcl/BitmapFormat.h"
#include "platform/vcl/GraphicsErrors.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Translates pixel formats into DIB layouts and back, and makes the GDI objects to match. For a
// section, NewBitmapOfFormat has DescribeFormat fill a header from LayoutOf and the caller's
// colours; PixelFormatOf goes the other way and recognises an existing section by its depth and
// masks. ColorsForFormat and NewPalette supply the colours of indexed formats. TSelectedBitmap
// provides a context for the GDI calls that need the bitmap selected.
constexpr uint32_t Masks555[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t Masks565[3] = {0xF800, 0x07E0, 0x001F};
constexpr uint32_t Masks888[3] = {0xFF0000, 0x00FF00, 0x0000FF};

bool SameMasks(const DWORD* have, const uint32_t* want) {
    return have[0] == want[0] && have[1] == want[1] && have[2] == want[2];
}

std::vector<PALETTEENTRY> StandardSixteenColors() {
    static constexpr std::array<std::array<BYTE, 3>, 16> rgb = {{
        {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
        {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    }};
    std::vector<PALETTEENTRY> colors;
    for (const auto& c : rgb) colors.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    return colors;
}

}  // namespace

TFormatLayout LayoutOf(TPixelFormat format) {
    switch (format) {
    case pf1bit: return {1, BI_RGB, {0, 0, 0}};
    case pf4bit: return {4, BI_RGB, {0, 0, 0}};
    case pf8bit: return {8, BI_RGB, {0, 0, 0}};
    // Plain 16-bit BI_RGB already means five bits for each colour, so only the 5-6-5 layout below
    // has to state its masks.
    case pf15bit: return {16, BI_RGB, {0, 0, 0}};
    case pf16bit: return {16, BI_BITFIELDS, {Masks565[0], Masks565[1], Masks565[2]}};
    case pf32bit: return {32, BI_RGB, {0, 0, 0}};
    // pfDevice and pfCustom land here too, so 24 bits says nothing about their real depth.
    // SetPalette relies only on the result not being an indexed depth.
    default: return {24, BI_RGB, {0, 0, 0}};
    }
}

TPixelFormat PixelFormatOf(HBITMAP bitmap) {
    DIBSECTION section{};
    // For a device-dependent bitmap GetObject fills in just the leading BITMAP part and bmBits
    // stays null, which is how the two kinds are told apart.
    if (!bitmap || GetObject(bitmap, int(sizeof section), &section) == 0 || !section.dsBm.bmBits)
        return pfDevice;
    switch (section.dsBm.bmBitsPixel) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    case 16:
        if (SameMasks(section.dsBitfields, Masks555)) return pf15bit;
        // Masks F800, 07E0, 001F give pf16bit; a 16-bit section with any set other than these two
        // is pfCustom.
        return SameMasks(section.dsBitfields, Masks565) ? pf16bit : pfCustom;
    case 32: return SameMasks(section.dsBitfields, Masks888) ? pf32bit : pfCustom;
    default: return pfCustom;
    }
}

TPixelFormat ScreenDibFormat() {
    const HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    switch (bits) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return pf15bit;
    case 32: return pf32bit;
    default: return pf24bit;
    }
}

std::vector<PALETTEENTRY> PaletteColors(HPALETTE palette) {
    if (!palette) return {};
    // Called without a buffer, GetPaletteEntries returns the number of entries. The second call's
    // result sets the final length, so a failed read leaves an empty list.
    std::vector<PALETTEENTRY> colors(GetPaletteEntries(palette, 0, 0, nullptr));
    colors.resize(GetPaletteEntries(palette, 0, UINT(colors.size()), colors.data()));
    return colors;
}

std::vector<PALETTEENTRY> ColorsForFormat(TPixelFormat format, HPALETTE given) {
    switch (format) {
    case pf1bit: return {PALETTEENTRY{0, 0, 0, 0}, PALETTEENTRY{255, 255, 255, 0}};
    case pf4bit: return StandardSixteenColors();
    case pf8bit: {
        std::vector<PALETTEENTRY> colors = PaletteColors(given);
        // Without a given palette, or with an empty one, the halftone colours stand in. The
        // temporary palette can be deleted at once because its entries have been copied.
        if (colors.empty()) {
            const HPALETTE halftone = CreateHalftonePalette(nullptr);
            colors = PaletteColors(halftone);
            DeleteObject(halftone);
        }
        // An 8-bit index reaches entries 0 to 255 only.
        if (colors.size() > 256) colors.resize(256);
        return colors;
    }
    default: return {};
    }
}

HPALETTE NewPalette(const std::vector<PALETTEENTRY>& colors) {
    if (colors.empty()) return nullptr;
    // LOGPALETTE ends in an array that already has one entry, so the buffer is one entry larger
    // than needed: two colours use 12 of its 16 bytes.
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
    auto* description = reinterpret_cast<LOGPALETTE*>(storage.data());
    description->palVersion = 0x300;
    description->palNumEntries = WORD(colors.size());
    std::memcpy(description->palPalEntry, colors.data(), colors.size() * sizeof(PALETTEENTRY));
    const HPALETTE palette = CreatePalette(description);
    if (!palette) RaiseOutOfResources();
    return palette;
}

void DescribeFormat(TPixelFormat format, int32_t width, int32_t height, const std::vector<PALETTEENTRY>& colors,
                    BITMAPINFO& info) {
    info = BITMAPINFO{};
    const TFormatLayout layout = LayoutOf(format);
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = -height;   // rows top-down, as the bitmap stores them
    header.biPlanes = 1;
    header.biBitCount = WORD(layout.BitsPerPixel);
    header.biCompression = layout.Compression;
    if (layout.Compression == BI_BITFIELDS) {
        std::memcpy(info.bmiColors, layout.Masks, sizeof layout.Masks);
    } else if (layout.BitsPerPixel <= 8) {
        const size_t count = std::min(colors.size(), size_t(1) << layout.BitsPerPixel);
        header.biClrUsed = DWORD(count);
        for (size_t i = 0; i < count; ++i)
            info.bmiColors[i] = RGBQUAD{colors[i].peBlue, colors[i].peGreen, colors[i].peRed, 0};
    }
}

HBITMAP NewBitmapOfFormat(TPixelFormat format, int32_t width, int32_t height,
                          const std::vector<PALETTEENTRY>& colors) {
    HBITMAP bitmap = nullptr;
    if (format == pfDevice) {
        bitmap = CreateCompatibleBitmap(nullptr, width, height);
    } else {
        BITMAPINFO info;
        DescribeFormat(format, width, height, colors, info);
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    // Both ways of making the bitmap report failure as null, so callers get either a usable handle
    // or an exception. The caller owns the handle.
    if (!bitmap) RaiseOutOfResources();
    return bitmap;
}

TSectionBits SectionBitsOf(HBITMAP bitmap) {
    DIBSECTION section{};
    if (!bitmap || GetObject(bitmap, int(sizeof section), &section) == 0 || !section.dsBm.bmBits)
        return {nullptr, 0};
    // The pointer leads into the section's own memory and is good only while the bitmap exists.
    return {static_cast<uint8_t*>(section.dsBm.bmBits), size_t(section.dsBm.bmWidthBytes)};
}

TSelectedBitmap::TSelectedBitmap(HBITMAP bitmap, HPALETTE palette, HDC existing) {
    // With an existing context, bitmap and palette are ignored: the caller vouches that the bitmap
    // is selected there. FOwned stays false, so the destructor leaves that context alone.
    if (existing) {
        FDC = existing;
        return;
    }
    FDC = CreateCompatibleDC(nullptr);
    if (!FDC) RaiseOutOfResources();
    FOwned = true;
    FOldBitmap = SelectObject(FDC, bitmap);
    if (palette) FOldPalette = SelectPalette(FDC, palette, false);
}

TSelectedBitmap::~TSelectedBitmap() {
    if (!FOwned) return;
    // The old objects go back before the context is deleted, so that the bitmap can be selected
    // elsewhere or deleted afterwards.
    if (FOldBitmap) SelectObject(FDC, FOldBitmap);
    if (FOldPalette) SelectPalette(FDC, FOldPalette, false);
    DeleteDC(FDC);
}
