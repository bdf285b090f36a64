// Device-independent images: DIB sections, bitmaps made from DIB rows, and the copies in both
// directions between a bitmap and a caller's DIB rows, converted to the nearest colours.
#include "platform/gdi/BitmapFactory.h"
#include "platform/gdi/ColorTables.h"
#include "platform/gdi/DibHeader.h"
#include "platform/gdi/RowConverter.h"
#include "platform/kernel/LastError.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The DIB is a picture of its own size laid over the bitmap's top-left corner; the stored rows from
// `start` on that fall inside both are visited, with the part of each row that both have.
template <typename Visit>
int ForEachSharedRow(const DibDescription& dib, const GdiBitmap& bitmap, UINT start, UINT lines, Visit visit) {
    const int64_t end = std::min<int64_t>(int64_t(start) + int64_t(lines), dib.Rows);
    const int32_t width = std::min(dib.Width, bitmap.Width);
    int copied = 0;
    for (int64_t stored = start; stored < end; ++stored) {
        const int32_t imageRow = dib.ImageRow(int32_t(stored));
        if (imageRow >= bitmap.Height)
            continue;
        visit(size_t(stored - start) * dib.Stride, imageRow, width);
        ++copied;
    }
    return copied;
}

bool IsDefaultPalette(const GdiPalette* palette) {
    return !palette || palette == GetStockObject(DEFAULT_PALETTE);
}

// The colours an indexed DIB taken from the bitmap gets: the bitmap's own at its own depth, else the
// DC's palette when one is selected (so that the indices refer to it), else the depth's standard table.
std::vector<RGBQUAD> OutputColors(const GdiBitmap& bitmap, HDC dc, int bitsPerPixel) {
    if (bitmap.BitsPerPixel == bitsPerPixel)
        return bitmap.ColorTable;
    if (dc && !IsDefaultPalette(dc->Palette)) {
        const size_t count = std::min(dc->Palette->Entries.size(), size_t(1) << bitsPerPixel);
        std::vector<RGBQUAD> colors(count);
        std::transform(dc->Palette->Entries.begin(), dc->Palette->Entries.begin() + count, colors.begin(),
                       [](const PALETTEENTRY& entry) { return QuadOf(entry); });
        return colors;
    }
    return StandardColorTable(bitsPerPixel);
}

// The masks of a BI_BITFIELDS DIB taken from the bitmap when the caller gives none: the bitmap's own
// at its own depth, else 5-6-5 for 16 bits and 8-8-8 for 32.
void OutputMasks(const GdiBitmap& bitmap, DibDescription& dib) {
    if (dib.Masks[0] | dib.Masks[1] | dib.Masks[2])
        return;
    if (bitmap.BitsPerPixel == dib.BitsPerPixel) {
        const std::array<uint32_t, 3> own = OwnMasks(bitmap);
        std::copy(own.begin(), own.end(), dib.Masks);
    } else if (dib.BitsPerPixel == 16) {
        dib.Masks[0] = 0xF800; dib.Masks[1] = 0x07E0; dib.Masks[2] = 0x001F;
    } else {
        DefaultMasks(32, dib.Masks[0], dib.Masks[1], dib.Masks[2]);
    }
}

// GetDIBits with biBitCount 0: the bitmap's own format, no colour table.
int DescribeOwnFormat(const GdiBitmap& bitmap, BITMAPINFO* info) {
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biWidth = bitmap.Width;
    header.biHeight = bitmap.Height;
    header.biPlanes = 1;
    header.biBitCount = WORD(bitmap.BitsPerPixel);
    header.biCompression = OwnCompression(bitmap);
    header.biSizeImage = DWORD(bitmap.Pixels.size());
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    if (header.biCompression == BI_BITFIELDS) {
        const std::array<uint32_t, 3> masks = OwnMasks(bitmap);
        std::memcpy(MasksOf(info), masks.data(), sizeof(masks));
    }
    return std::max(bitmap.Height, 1);
}

// Fills the caller's header, masks and colour table for the DIB it asked for. The table is written
// whole (2^depth entries, zero past the chosen colours).
bool WriteOutputHeader(BITMAPINFO* info, const DibDescription& dib) {
    const uint64_t imageSize = uint64_t(dib.Stride) * uint64_t(dib.Rows);
    if (imageSize > UINT32_MAX)
        return false;
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biPlanes = 1;
    header.biSizeImage = DWORD(imageSize);
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    if (dib.HasMasks)
        std::memcpy(MasksOf(info), dib.Masks, sizeof(dib.Masks));
    if (dib.BitsPerPixel <= 8) {
        std::vector<RGBQUAD> table(size_t(1) << dib.BitsPerPixel, RGBQUAD{0, 0, 0, 0});
        std::copy(dib.Colors.begin(), dib.Colors.end(), table.begin());
        std::memcpy(ColorTableOf(info), table.data(), table.size() * sizeof(RGBQUAD));
    }
    return true;
}

int CopyBitmapToDib(HDC dc, const GdiBitmap& bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info) {
    DibDescription dib;
    if (!ReadDibDescription(info, DIB_RGB_COLORS, false, dib))
        return 0;
    if (dib.BitsPerPixel <= 8) {
        dib.Colors = OutputColors(bitmap, dc, dib.BitsPerPixel);
        dib.Colors.resize(std::min(dib.Colors.size(), size_t(1) << dib.BitsPerPixel));
    } else if (dib.HasMasks) {
        OutputMasks(bitmap, dib);
    }
    if (!WriteOutputHeader(info, dib))
        return 0;
    if (!bits)
        return std::max(bitmap.Height, 1);
    RowConverter converter(FormatOf(bitmap), dib.Format());
    auto* out = static_cast<uint8_t*>(bits);
    return ForEachSharedRow(dib, bitmap, start, lines, [&](size_t offset, int32_t row, int32_t width) {
        converter.Convert(bitmap.Row(row), out + offset, width);
    });
}

}  // namespace

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
    if (!bitmap || !info || usage != DIB_RGB_COLORS)
        return 0;
    try {
        if (info->bmiHeader.biBitCount == 0)
            return bits || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ? 0 : DescribeOwnFormat(*bitmap, info);
        return CopyBitmapToDib(dc, *bitmap, start, lines, bits, info);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    if (!bitmap || !bits)
        return 0;
    try {
        DibDescription dib;
        if (!ReadDibDescription(info, usage, true, dib))
            return 0;
        RowConverter converter(dib.Format(), FormatOf(*bitmap));
        const auto* in = static_cast<const uint8_t*>(bits);
        return ForEachSharedRow(dib, *bitmap, start, lines, [&](size_t offset, int32_t row, int32_t width) {
            converter.Convert(in + offset, bitmap->Row(row), width);
        });
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD) {
    if (bits)
        *bits = nullptr;
    try {
        DibDescription dib;
        if (section || !ReadDibDescription(info, usage, true, dib)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        std::unique_ptr<GdiBitmap> bitmap = NewBitmap(dib.Width, dib.Rows, dib.BitsPerPixel);
        if (!bitmap)
            return nullptr;
        bitmap->IsDIBSection = true;
        if (dib.BitsPerPixel <= 8)
            bitmap->ColorTable = dib.Colors;
        if (dib.HasMasks) {
            bitmap->RedMask = dib.Masks[0];
            bitmap->GreenMask = dib.Masks[1];
            bitmap->BlueMask = dib.Masks[2];
        }
        if (bits)
            *bits = bitmap->Pixels.data();
        return bitmap.release();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int64_t height = header->biHeight;
    std::unique_ptr<GdiBitmap> bitmap = NewScreenBitmap(header->biWidth, height < 0 ? -height : height);
    if (!bitmap)
        return nullptr;
    // Asked to start from the caller's rows, a bitmap that could not take them is no success.
    if ((init & CBM_INIT) && SetDIBits(dc, bitmap.get(), 0, bitmap->Height, bits, info, usage) == 0 &&
        bitmap->Height > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return bitmap.release();
}
