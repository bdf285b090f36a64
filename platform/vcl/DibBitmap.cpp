/*
 * Moves pixels between platform bitmaps and TDibImage by describing a layout in a BITMAPINFO and
 * letting the platform convert to it. Reading takes two steps, the layout and then the rows, which
 * DibImageOf joins. Writing builds a DIB section, fills it and hands it to the bitmap. DescribeDib
 * serves both directions, so an image and the platform agree on row order, masks and colour table.
 * TTrueColorRows keeps one such description and uses it again for each row.
 */
#include "platform/vcl/DibBitmap.h"
#include "platform/vcl/BitmapFormat.h"
#include <cstring>
#include <memory>

namespace {

// A header for the image's layout with its masks or colour table behind it. Rows run top-down unless
// bottomUp.
std::unique_ptr<BITMAPINFO> DescribeDib(const TDibImage& image, bool bottomUp) {
    auto info = std::make_unique<BITMAPINFO>();
    std::memset(info.get(), 0, sizeof(BITMAPINFO));
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = image.Width;
    // A negative height is how the platform is told that rows run top-down, the order TDibImage
    // uses.
    header.biHeight = bottomUp ? image.Height : -image.Height;
    header.biPlanes = 1;
    header.biBitCount = WORD(image.BitsPerPixel);
    header.biCompression = BI_RGB;
    // BI_RGB already implies the default masks, so only other layouts spell them out. A 16-bit
    // 5-6-5 image (F800, 07E0, 001F) gets bit fields, with the three masks placed where a colour
    // table would start.
    if ((image.BitsPerPixel == 16 || image.BitsPerPixel == 32) && !HasDefaultMasks(image)) {
        header.biCompression = BI_BITFIELDS;
        const TDibMasks masks = EffectiveMasks(image);
        const uint32_t fields[3] = {masks.Red, masks.Green, masks.Blue};
        std::memcpy(info->bmiColors, fields, sizeof fields);
    }
    if (image.BitsPerPixel <= 8) {
        // A count of 0 stands for the depth's full table, which is what ColorTableOf gets by
        // passing a format without colours.
        header.biClrUsed = DWORD(image.ColorTable.size());
        std::copy(image.ColorTable.begin(), image.ColorTable.end(), info->bmiColors);
    }
    return info;
}

// Reads the colours of a bitmap of 8 bits or fewer. The height of 1 only completes the header, as
// no row is fetched.
std::vector<RGBQUAD> ColorTableOf(const TBitmap& bitmap, int bitsPerPixel) {
    TDibImage format;
    format.Width = bitmap.Width();
    format.Height = 1;
    format.BitsPerPixel = bitsPerPixel;
    auto info = DescribeDib(format, false);
    // Asked for no rows, the platform fills in the depth's whole table.
    GetDIBits(nullptr, bitmap.Handle(), 0, 0, nullptr, info.get(), DIB_RGB_COLORS);
    // Takes 2, 16 or 256 entries for 1, 4 or 8 bits.
    std::vector<RGBQUAD> table(info->bmiColors, info->bmiColors + (size_t(1) << bitsPerPixel));
    // A DIB section knows how many of them it has.
    DIBSECTION section{};
    // Only a DIB section fills the whole structure; a device-dependent bitmap returns a smaller
    // size and keeps the full table. An 8-bit section with 20 colours cuts the table from 256 to
    // 20, while a count of 0 means full.
    if (GetObject(bitmap.Handle(), int(sizeof section), &section) == int(sizeof section) && section.dsBm.bmBits &&
        section.dsBmih.biClrUsed > 0 && section.dsBmih.biClrUsed < table.size())
        table.resize(section.dsBmih.biClrUsed);
    return table;
}

}  // namespace

TDibImage DibFormatOf(const TBitmap& bitmap) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With a bit count of 0 in the header, the platform reports the bitmap's format instead of
    // copying pixels.
    if (GetDIBits(nullptr, bitmap.Handle(), 0, 0, nullptr, &info, DIB_RGB_COLORS) == 0)
        throw EOutOfResources("Out of system resources");
    TDibImage format;
    format.Width = bitmap.Width();
    format.Height = bitmap.Height();
    format.BitsPerPixel = info.bmiHeader.biBitCount;
    if (info.bmiHeader.biCompression == BI_BITFIELDS) {
        uint32_t masks[3];
        std::memcpy(masks, info.bmiColors, sizeof masks);
        format.RedMask = masks[0];
        format.GreenMask = masks[1];
        format.BlueMask = masks[2];
        // Default masks are stored as zeros, so one layout has one form whether or not the
        // platform spelled it out.
        if (HasDefaultMasks(format)) format.RedMask = format.GreenMask = format.BlueMask = 0;
    }
    if (format.BitsPerPixel <= 8) format.ColorTable = ColorTableOf(bitmap, format.BitsPerPixel);
    return format;
}

// The buffer must hold format.Stride() times format.Height bytes, and format must have the
// bitmap's own size.
void CopyDibRows(const TBitmap& bitmap, const TDibImage& format, uint8_t* out, bool bottomUp) {
    auto info = DescribeDib(format, bottomUp);
    GetDIBits(nullptr, bitmap.Handle(), 0, UINT(format.Height), out, info.get(), DIB_RGB_COLORS);
}

TDibImage DibImageOf(const TBitmap& bitmap, int bitsPerPixel) {
    TDibImage image;
    if (bitsPerPixel == 0) {
        image = DibFormatOf(bitmap);
    } else {
        image.Width = bitmap.Width();
        image.Height = bitmap.Height();
        image.BitsPerPixel = bitsPerPixel;
    }
    // The size depends on the fields set above. At 24 bits a row of 5 pixels takes 15 bytes,
    // padded to 16.
    image.Pixels.assign(image.Stride() * size_t(image.Height), 0);
    CopyDibRows(bitmap, image, image.Pixels.data(), false);
    return image;
}

void SetDibImage(TBitmap& bitmap, const TDibImage& image) {
    void* bits = nullptr;
    // Described top-down, so the section's memory has the same row order as image.Pixels.
    const auto info = DescribeDib(image, false);
    HBITMAP handle = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!handle || !bits) throw EOutOfResources("Out of system resources");
    // Top-down rows of the same stride: one copy.
    std::memcpy(bits, image.Pixels.data(), image.Pixels.size());
    HPALETTE palette = nullptr;
    try {
        // The palette is made before the bitmap is touched, so a failure here leaves the bitmap as
        // it was.
        if (image.BitsPerPixel <= 8) {
            std::vector<PALETTEENTRY> colors;
            for (const RGBQUAD& c : image.ColorTable) colors.push_back(PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, 0});
            palette = NewPalette(colors);
        }
        bitmap.SetHandle(handle);
    } catch (...) {
        // The bitmap has not taken the new handle when an exception arrives here, so it is deleted
        // here.
        DeleteObject(handle);
        if (palette) DeleteObject(palette);
        throw;
    }
    // A direct-colour image leaves no palette behind from the bitmap's earlier pixels.
    bitmap.SetPalette(palette);   // the bitmap keeps a copy of its own
    if (palette) DeleteObject(palette);
}

// The handle is borrowed: the bitmap must live, and keep this handle, for as long as rows are
// read.
TTrueColorRows::TTrueColorRows(const TBitmap& bitmap) : FHandle(bitmap.Handle()) {
    TDibImage format;
    format.Width = bitmap.Width();
    format.Height = bitmap.Height();
    format.BitsPerPixel = 24;
    FInfo = DescribeDib(format, false);
}

TTrueColorRows::~TTrueColorRows() = default;

void TTrueColorRows::Read(int32_t y, uint8_t* out) const noexcept {
    GetDIBits(nullptr, FHandle, UINT(y), 1, out, FInfo.get(), DIB_RGB_COLORS);
}
