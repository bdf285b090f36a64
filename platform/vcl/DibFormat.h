// The parts of a device-independent bitmap that BMP files and icon images share: the information
// header, the colour table and the uncompressed rows. Every function reads an untrusted buffer and
// throws TMalformedImage for anything malformed; the image readers turn that into their own messages.
#pragma once
#include "platform/vcl/ByteView.h"
#include "platform/vcl/DibImage.h"
#include <cstdint>
#include <vector>

struct TDibHeader {
    uint32_t HeaderSize = 0;      // 12 (core), 40, 52, 56, 108 or 124
    int64_t Width = 0;
    int64_t Height = 0;           // rows, always positive
    bool TopDown = false;         // a negative height in the file
    int BitsPerPixel = 0;
    uint32_t Compression = BI_RGB;
    TDibMasks Masks{0, 0, 0};     // bit fields only
    uint32_t ColorCount = 0;      // colour-table entries (indexed images only)
    uint32_t EntryBytes = 4;      // 3 in a core header's table
    uint64_t TableOffset = 0;     // from the start of the header
    uint64_t TableEnd() const { return TableOffset + uint64_t(ColorCount) * EntryBytes; }
};

// The header at the start of the view, with the masks that follow a 40-byte header using bit fields.
TDibHeader ReadDibHeader(const TByteView& view);

// The colour table that the header announces, read from the same view.
std::vector<RGBQUAD> ReadDibColorTable(const TByteView& view, const TDibHeader& header);

// Fills the image from uncompressed rows in file order (bottom-up unless topDown); the view must hold
// every row.
void ReadDibRows(const TByteView& bits, bool topDown, TDibImage& image);

// Fills the image from RLE8 or RLE4 data (bottom-up, the only order run-length files have).
void DecodeDibRle(const TByteView& data, uint32_t compression, TDibImage& image);
