// The device-independent images that callers hand over or ask for, as their BITMAPINFO describes
// them: size, row order, depth, channel masks and colour table.
#pragma once
#include "platform/gdi/PixelFormat.h"
#include <cstdint>
#include <vector>

struct DibDescription {
    int32_t Width = 0;
    int32_t Rows = 0;          // |biHeight|
    bool TopDown = false;      // biHeight < 0
    int BitsPerPixel = 0;
    bool HasMasks = false;     // BI_BITFIELDS
    uint32_t Masks[3] = {};    // red, green, blue, as given (zero unless HasMasks)
    std::vector<RGBQUAD> Colors;
    size_t Stride = 0;

    // The format of the image's pixels; its table points into Colors.
    PixelFormat Format() const;
    // The image row that a stored row holds (rows counted from the top of the picture).
    int32_t ImageRow(int32_t storedRow) const { return TopDown ? storedRow : Rows - 1 - storedRow; }
};

// Reads what a caller gives: a header of 40 to 124 bytes, a width and a height that are not zero, a
// depth of 1, 4, 8, 16, 24 or 32, BI_RGB or (16 and 32 bits) BI_BITFIELDS with usable masks, colours
// given as RGB values. With `withColors` the colour table is read too: biClrUsed entries (all the depth
// has when 0, never more). False for anything else.
bool ReadDibDescription(const BITMAPINFO* info, UINT usage, bool withColors, DibDescription& out);

// Where the masks and the colour table sit behind a header: the masks right after the first 40
// bytes, the colour table right after the whole header.
uint8_t* MasksOf(BITMAPINFO* info);
const uint8_t* MasksOf(const BITMAPINFO* info);
uint8_t* ColorTableOf(BITMAPINFO* info);
const uint8_t* ColorTableOf(const BITMAPINFO* info);
