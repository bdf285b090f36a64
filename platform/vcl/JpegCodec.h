// JPEG coding over libjpeg for the platform's JPEG graphic: compressed bytes in, device-independent
// images out, and back. libjpeg's failures arrive as EJPEG "JPEG error #%d" with libjpeg's message
// number; libjpeg never ends the process or prints.
#pragma once
#include "platform/vcl/DibImage.h"
#include "platform/vcl/SysUtils.h"
#include <cstddef>
#include <cstdint>
#include <vector>

class EJPEG : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
};

// Compresses width x height pixels: RGB input, libjpeg's defaults, the quality with baseline tables
// (libjpeg limits it to 1..100), the floating-point DCT, rows handed over top-down. rows(context, y,
// bgr) fills row y with B,G,R bytes and cannot fail.
using TJpegRowSource = void (*)(const void* context, int32_t y, uint8_t* bgr) noexcept;
std::vector<uint8_t> CompressJpeg(int32_t width, int32_t height, TJpegRowSource rows, const void* context,
                                  int quality);
// The same for a 24-bit image.
std::vector<uint8_t> CompressJpeg(const TDibImage& image, int quality);

// How a decoded image is laid out.
enum class TJpegTarget {
    TrueColor,   // 24 bits per pixel
    Palette,     // 8 bits per pixel, at most 236 colours chosen by libjpeg's colour quantisation
};

// Decodes at full scale with block smoothing. A greyscale file always gives the palette layout. The
// size is checked against the platform's limits (EOutOfResources) right after the header, and
// libjpeg's own working memory is capped, before any pixel buffer is made.
TDibImage DecompressJpeg(const uint8_t* data, size_t size, TJpegTarget target);

// The width and height that the file's header announces (EJPEG when it has none).
struct TJpegSize { int32_t Width, Height; };
TJpegSize ReadJpegSize(const uint8_t* data, size_t size);

// The greatest number of colours of the palette layout.
constexpr int JpegPaletteColors = 236;
