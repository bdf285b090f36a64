// Block transfers between the bitmaps of two DCs: copies with raster operations, stretched copies
// (nearest neighbour) and copies through a 1-bit mask. Everything is clipped to both bitmaps first, so
// an empty overlap costs no per-pixel work.
#include "platform/gdi/BlitSource.h"
#include "platform/gdi/RasterOp.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

struct Span {
    int64_t Start = 0, Length = 0;   // Length >= 0 after Normalise
    bool Flipped = false;
    // A negative length runs leftwards (or upwards) from Start; make it positive.
    void Normalise() {
        if (Length < 0) {
            Start += Length;
            Length = -Length;
            Flipped = true;
        }
    }
};

struct BlitRequest {
    HDC Dest = nullptr;
    Span DestX, DestY;
    HDC Source = nullptr;
    Span SourceX, SourceY;
    const GdiBitmap* Mask = nullptr;
    int64_t MaskX = 0, MaskY = 0;
    uint8_t Fore = 0, Back = 0;   // codes where the mask is 1 and where it is 0
};

// For each destination position in [first, last) the source position it shows, or -1 when that lies
// outside the source. Nearest neighbour: the source pixel under the destination pixel's centre.
std::vector<int32_t> MapPositions(int64_t first, int64_t last, const Span& dest, const Span& source,
                                  int32_t sourceSize) {
    std::vector<int32_t> positions(size_t(last - first));
    const bool mirrored = dest.Flipped != source.Flipped;
    for (int64_t position = first; position < last; ++position) {
        // Offsets and lengths reach 2^32 after normalising, so the product needs more than 64 bits.
        const __int128 offset = position - dest.Start;
        int64_t step = int64_t((2 * offset + 1) * source.Length / (2 * __int128(dest.Length)));
        if (mirrored)
            step = source.Length - 1 - step;
        const int64_t mapped = source.Start + step;
        positions[size_t(position - first)] = mapped >= 0 && mapped < sourceSize ? int32_t(mapped) : -1;
    }
    return positions;
}

// A straight copy of pixels of the same format: whole rows of bytes.
// The columns map one to one, so the source columns inside the source form one run.
bool CopyRowsDirectly(GdiBitmap& dest, const GdiBitmap& source, int64_t x0, int64_t y0,
                      const std::vector<int32_t>& columns, const std::vector<int32_t>& rows) {
    const auto first = std::find_if(columns.begin(), columns.end(), [](int32_t c) { return c >= 0; });
    if (first == columns.end())
        return true;
    const auto last = std::find_if(first, columns.end(), [](int32_t c) { return c < 0; });
    const size_t bytesPerPixel = size_t(dest.BitsPerPixel / 8);
    const int64_t destColumn = x0 + (first - columns.begin());
    const size_t count = size_t(last - first);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] < 0)
            continue;
        std::memmove(dest.Row(int32_t(y0 + int64_t(i))) + size_t(destColumn) * bytesPerPixel,
                     source.Row(rows[i]) + size_t(*first) * bytesPerPixel, count * bytesPerPixel);
    }
    return true;
}

BOOL RunBlit(BlitRequest request) {
    if (!request.Dest || !request.Dest->Bitmap)
        return false;
    GdiBitmap& dest = *request.Dest->Bitmap;
    const bool usesSource = RopUsesSource(request.Fore) || (request.Mask && RopUsesSource(request.Back));
    const bool usesPattern = RopUsesPattern(request.Fore) || (request.Mask && RopUsesPattern(request.Back));
    if (usesSource && (!request.Source || !request.Source->Bitmap))
        return false;
    if (request.Mask && request.Mask->BitsPerPixel != 1)
        return false;

    request.DestX.Normalise();
    request.DestY.Normalise();
    request.SourceX.Normalise();
    request.SourceY.Normalise();
    if (request.DestX.Length == 0 || request.DestY.Length == 0)
        return true;
    if (usesSource && (request.SourceX.Length == 0 || request.SourceY.Length == 0))
        return true;
    if (request.Mask && (request.MaskX < 0 || request.MaskY < 0 ||
                         request.MaskX + request.DestX.Length > request.Mask->Width ||
                         request.MaskY + request.DestY.Length > request.Mask->Height))
        return false;

    const int64_t x0 = std::max<int64_t>(request.DestX.Start, 0);
    const int64_t x1 = std::min<int64_t>(request.DestX.Start + request.DestX.Length, dest.Width);
    const int64_t y0 = std::max<int64_t>(request.DestY.Start, 0);
    const int64_t y1 = std::min<int64_t>(request.DestY.Start + request.DestY.Length, dest.Height);
    if (x0 >= x1 || y0 >= y1)
        return true;

    uint32_t pattern = 0;
    if (usesPattern) {
        const GdiBrush* brush = request.Dest->Brush;
        if (!brush || brush->Style == BS_NULL)
            return true;   // a hollow brush paints nothing
        pattern = dest.ValueOf(brush->Color);
    }

    try {
        // Reading the destination's own pixels while writing them needs a copy of what is read.
        std::unique_ptr<GdiBitmap> snapshot;
        const GdiBitmap* source = usesSource ? request.Source->Bitmap : &dest;
        if (usesSource && source == &dest) {
            snapshot = std::make_unique<GdiBitmap>(dest);
            source = snapshot.get();
        }
        std::vector<int32_t> columns, rows;
        if (usesSource) {
            columns = MapPositions(x0, x1, request.DestX, request.SourceX, source->Width);
            rows = MapPositions(y0, y1, request.DestY, request.SourceY, source->Height);
        }
        const COLORREF sourceBackground = usesSource ? request.Source->BkColor : request.Dest->BkColor;
        BlitSource toDest(*source, dest, {request.Dest->TextColor, request.Dest->BkColor, sourceBackground});
        const bool plainCopy = usesSource && request.Fore == RopCode(SRCCOPY) &&
                               (!request.Mask || request.Back == request.Fore) && toDest.IsIdentity() &&
                               dest.BitsPerPixel >= 8 && request.SourceX.Length == request.DestX.Length &&
                               request.DestX.Flipped == request.SourceX.Flipped;
        if (plainCopy)
            return CopyRowsDirectly(dest, *source, x0, y0, columns, rows);

        const uint32_t keep = FormatOf(dest).ValueMask();
        for (int64_t y = y0; y < y1; ++y) {
            const int32_t sourceRow = usesSource ? rows[size_t(y - y0)] : 0;
            if (sourceRow < 0)
                continue;
            const int64_t maskRow = request.MaskY + (y - request.DestY.Start);
            for (int64_t x = x0; x < x1; ++x) {
                const int32_t sourceColumn = usesSource ? columns[size_t(x - x0)] : 0;
                if (sourceColumn < 0)
                    continue;
                const uint32_t s = usesSource ? toDest(source->GetValue(sourceColumn, sourceRow)) : 0;
                const bool maskSet =
                    !request.Mask ||
                    request.Mask->GetValue(int32_t(request.MaskX + (x - request.DestX.Start)), int32_t(maskRow));
                const uint8_t code = maskSet ? request.Fore : request.Back;
                const uint32_t d = dest.GetValue(int32_t(x), int32_t(y));
                dest.SetValue(int32_t(x), int32_t(y), ApplyRop(code, d, s, pattern) & keep);
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int swidth,
                int sheight, DWORD rop) {
    BlitRequest request;
    request.Dest = dest;
    request.DestX = {x, width};
    request.DestY = {y, height};
    request.Source = source;
    request.SourceX = {sx, swidth};
    request.SourceY = {sy, sheight};
    request.Fore = request.Back = RopCode(rop);
    return RunBlit(request);
}

// The low three bytes are the foreground operation (mask bit 1), the high byte the code of the
// background operation (mask bit 0). Without a mask the foreground operation applies everywhere.
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, HBITMAP mask, int mx,
             int my, DWORD rop) {
    if (width < 0 || height < 0)
        return false;
    BlitRequest request;
    request.Dest = dest;
    request.DestX = {x, width};
    request.DestY = {y, height};
    request.Source = source;
    request.SourceX = {sx, width};
    request.SourceY = {sy, height};
    request.Mask = mask;
    request.MaskX = mx;
    request.MaskY = my;
    request.Fore = RopCode(rop);
    request.Back = mask ? uint8_t(rop >> 24) : request.Fore;
    return RunBlit(request);
}
