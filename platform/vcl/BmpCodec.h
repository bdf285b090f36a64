// BMP files: the platform bitmap's stream form.
#pragma once
#include "platform/vcl/DibImage.h"
#include "platform/vcl/Graphics.h"
#include <cstddef>
#include <cstdint>
#include <vector>

// Reads a complete BMP file (information headers of 12, 40, 52, 56, 108 or 124 bytes; 1, 4, 8, 16, 24
// or 32 bits per pixel; uncompressed, RLE4, RLE8 or bit fields; either row order). The image keeps the
// file's depth, masks and colour table. A malformed file fails with EInvalidGraphic "Bitmap image is
// not valid"; one larger than the platform's limits with EOutOfResources.
TDibImage DecodeBitmapFile(const uint8_t* data, size_t size);

// The size in bytes of the BMP file that EncodeBitmapFile makes of an image of this format.
uint64_t EncodedBitmapFileSize(const TDibImage& format);

// Writes the image as a complete BMP file at its own depth: the file and 40-byte information headers,
// the masks of a 16- or 32-bit image that is not in its depth's default layout, the colour table of an
// indexed image, then the rows from the bottom up.
std::vector<uint8_t> EncodeBitmapFile(const TDibImage& image);
// The same file's headers, masks and colour table into out, which holds EncodedBitmapFileSize bytes;
// the image's Pixels are not used. Returns where the bottom-up rows go.
uint8_t* EncodeBitmapFileHeaders(const TDibImage& format, uint8_t* out);

// A bitmap's BMP file (what TBitmap::SaveToStream writes): its size in bytes, 0 for a bitmap without
// pixels; and the file itself into out, which holds that many bytes.
uint64_t BitmapFileSize(const TBitmap& bitmap);
void WriteBitmapFileTo(const TBitmap& bitmap, uint8_t* out);
