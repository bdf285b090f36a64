/*
 * Checks a caller's BITMAPINFO and turns it into a DibDescription, and finds the bytes behind the
 * header where masks and colours lie. ReadDibDescription tests the header's size and dimensions
 * before it reads past the header, and fills a local description that it moves out at the very
 * end, so a refusal leaves the caller's object untouched. Format later builds the pixel format
 * from that description.
 */
#include "platform/gdi/DibHeader.h"

#include <cstring>

namespace {
constexpr DWORD MinHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr DWORD MaxHeaderSize = 124;
}  // namespace

// The result borrows Colors, so it must not outlive this description or a resize of that vector.
// Masks left at zero select the depth's default ones.
PixelFormat DibDescription::Format() const {
    PixelFormat format;
    format.BitsPerPixel = BitsPerPixel;
    if (format.IsIndexed()) {
        format.Table = Colors.data();
        format.TableSize = Colors.size();
    } else {
        MakeDirectLayout(BitsPerPixel, Masks[0], Masks[1], Masks[2], format.Direct);
    }
    return format;
}

uint8_t* MasksOf(BITMAPINFO* info) { return reinterpret_cast<uint8_t*>(info) + MinHeaderSize; }
const uint8_t* MasksOf(const BITMAPINFO* info) {
    return reinterpret_cast<const uint8_t*>(info) + MinHeaderSize;
}
// biSize must already be set. With a 40-byte header this is also where the masks start; they go
// with 16 and 32 bits, the colours read here with 8 or fewer.
uint8_t* ColorTableOf(BITMAPINFO* info) { return reinterpret_cast<uint8_t*>(info) + info->bmiHeader.biSize; }
const uint8_t* ColorTableOf(const BITMAPINFO* info) {
    return reinterpret_cast<const uint8_t*>(info) + info->bmiHeader.biSize;
}

bool ReadDibDescription(const BITMAPINFO* info, UINT usage, bool withColors, DibDescription& out) {
    if (!info || usage != DIB_RGB_COLORS)
        return false;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < MinHeaderSize || header.biSize > MaxHeaderSize)
        return false;
    // INT32_MIN is refused because its magnitude does not fit in Rows. A height of -480 gives 480
    // rows, top-down.
    const int64_t height = header.biHeight;
    if (header.biWidth <= 0 || height == 0 || height == INT32_MIN || !IsBitmapDepth(header.biBitCount))
        return false;
    DibDescription description;
    description.Width = header.biWidth;
    description.Rows = int32_t(height < 0 ? -height : height);
    description.TopDown = height < 0;
    description.BitsPerPixel = header.biBitCount;
    description.Stride = GdiBitmap::StrideFor(description.Width, description.BitsPerPixel);
    if (header.biCompression == BI_BITFIELDS) {
        if (description.BitsPerPixel != 16 && description.BitsPerPixel != 32)
            return false;
        std::memcpy(description.Masks, MasksOf(info), sizeof(description.Masks));
        DirectLayout layout;
        if (!MakeDirectLayout(description.BitsPerPixel, description.Masks[0], description.Masks[1],
                              description.Masks[2], layout))
            return false;
        description.HasMasks = true;
    } else if (header.biCompression != BI_RGB) {
        return false;
    }
    if (withColors && description.BitsPerPixel <= 8) {
        const size_t capacity = size_t(1) << description.BitsPerPixel;
        // At 4 bits the capacity is 16: biClrUsed 0 or 20 reads 16 entries, 5 reads 5.
        const size_t count = header.biClrUsed == 0 || header.biClrUsed > capacity ? capacity : header.biClrUsed;
        description.Colors.resize(count);
        std::memcpy(description.Colors.data(), ColorTableOf(info), count * sizeof(RGBQUAD));
    }
    out = std::move(description);
    return true;
}
