// Writing BMP files, top to bottom of the file: headers, masks, colour table, rows bottom-up.
#include "platform/vcl/BmpCodec.h"
#include <cstring>

namespace {

// Lays out a BMP file in memory. EncodeBitmapFileHeaders runs the Put functions in file order,
// each writing at out and returning the position after its bytes, so the final one is where the
// rows begin. The size functions repeat the same decisions about masks and colour table, and the
// two sides must stay in step, because callers allocate the buffer from EncodedBitmapFileSize.
constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t MaskBytes = 12;

// Masks are written only where the reader could not assume them; a default layout goes out as
// plain BI_RGB.
bool UsesBitFields(const TDibImage& image) {
    return (image.BitsPerPixel == 16 || image.BitsPerPixel == 32) && !HasDefaultMasks(image);
}

uint32_t ColorTableBytes(const TDibImage& image) {
    return image.BitsPerPixel <= 8 ? uint32_t(image.ColorTable.size()) * 4 : 0;
}

uint32_t PixelOffset(const TDibImage& image) {
    // A 4-bit image with 16 colours has its pixels at 14 + 40 + 0 + 64 = 118.
    return FileHeaderSize + InfoHeaderSize + (UsesBitFields(image) ? MaskBytes : 0) + ColorTableBytes(image);
}

uint64_t PixelBytes(const TDibImage& image) {
    // Widened before multiplying, so that the product is not cut to 32 bits.
    return uint64_t(image.Stride()) * uint64_t(image.Height);
}

uint8_t* Put16(uint8_t* out, uint16_t value) {
    // BMP numbers are little-endian; writing byte by byte gives that order on any host and needs
    // no aligned address.
    out[0] = uint8_t(value);
    out[1] = uint8_t(value >> 8);
    return out + 2;
}

uint8_t* Put32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(value >> (8 * i));
    return out + 4;
}

uint8_t* PutFileHeader(uint8_t* out, const TDibImage& image) {
    out = Put16(out, 0x4D42);   // "BM"
    // A file above 4 GiB cannot be described; the platform's bitmap limit keeps it far below.
    out = Put32(out, uint32_t(EncodedBitmapFileSize(image)));
    out = Put32(out, 0);        // two reserved words
    return Put32(out, PixelOffset(image));
}

uint8_t* PutInfoHeader(uint8_t* out, const TDibImage& image) {
    out = Put32(out, InfoHeaderSize);
    out = Put32(out, uint32_t(image.Width));
    out = Put32(out, uint32_t(image.Height));   // positive: bottom-up rows
    out = Put16(out, 1);
    out = Put16(out, uint16_t(image.BitsPerPixel));
    out = Put32(out, UsesBitFields(image) ? BI_BITFIELDS : BI_RGB);
    out = Put32(out, uint32_t(PixelBytes(image)));
    out = Put32(out, 0);   // no resolution is recorded
    out = Put32(out, 0);
    // This count must match the entries PutColorTable writes, or a reader would look for the
    // pixels in the wrong place.
    const uint32_t colors = image.BitsPerPixel <= 8 ? uint32_t(image.ColorTable.size()) : 0;
    out = Put32(out, colors);
    return Put32(out, 0);
}

uint8_t* PutMasks(uint8_t* out, const TDibImage& image) {
    const TDibMasks masks = EffectiveMasks(image);
    out = Put32(out, masks.Red);
    out = Put32(out, masks.Green);
    return Put32(out, masks.Blue);
}

uint8_t* PutColorTable(uint8_t* out, const TDibImage& image) {
    for (const RGBQUAD& entry : image.ColorTable) {
        *out++ = entry.rgbBlue;
        *out++ = entry.rgbGreen;
        *out++ = entry.rgbRed;
        *out++ = 0;
    }
    return out;
}

}  // namespace

uint64_t EncodedBitmapFileSize(const TDibImage& format) {
    return PixelOffset(format) + PixelBytes(format);
}

uint8_t* EncodeBitmapFileHeaders(const TDibImage& format, uint8_t* out) {
    out = PutFileHeader(out, format);
    out = PutInfoHeader(out, format);
    if (UsesBitFields(format)) out = PutMasks(out, format);
    // The same depth test as in ColorTableBytes: a table left in a direct-colour image is neither
    // counted nor written.
    if (format.BitsPerPixel <= 8) out = PutColorTable(out, format);
    return out;
}

std::vector<uint8_t> EncodeBitmapFile(const TDibImage& image) {
    std::vector<uint8_t> file(size_t(EncodedBitmapFileSize(image)));
    uint8_t* rows = EncodeBitmapFileHeaders(image, file.data());
    const size_t stride = image.Stride();
    // The file holds the bottom row first, so y runs down while rows moves forward: for height 3
    // the order is 2, 1, 0.
    for (int32_t y = image.Height - 1; y >= 0; --y, rows += stride) std::memcpy(rows, image.Row(y), stride);
    return file;
}
