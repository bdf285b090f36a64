// Independent readers used as oracles: gdk-pixbuf (BMP, icons) and libgd (BMP), each turning a file
// into plain RGBA pixels, plus the colour our own images hold at a pixel.
#pragma once
#include "platform/vcl/DibImage.h"
#include <cstdint>
#include <gd.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

struct TRgba { uint8_t R, G, B, A; };

struct TPeerImage {
    int Width = 0, Height = 0;
    std::vector<TRgba> Pixels;   // top-down
    const TRgba& At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

// Empty when gdk-pixbuf refuses the file.
inline std::optional<TPeerImage> ReadWithPixbuf(const std::vector<uint8_t>& file) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GError* error = nullptr;
    const bool written = gdk_pixbuf_loader_write(loader, file.data(), file.size(), &error);
    if (error) g_clear_error(&error);
    const bool closed = gdk_pixbuf_loader_close(loader, &error);
    if (error) g_clear_error(&error);
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    std::optional<TPeerImage> result;
    if (pixbuf) {
        TPeerImage image;
        image.Width = gdk_pixbuf_get_width(pixbuf);
        image.Height = gdk_pixbuf_get_height(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* bytes = gdk_pixbuf_read_pixels(pixbuf);
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x) {
                const guchar* p = bytes + size_t(y) * size_t(stride) + size_t(x) * size_t(channels);
                image.Pixels.push_back(TRgba{p[0], p[1], p[2], channels == 4 ? p[3] : uint8_t(255)});
            }
        result = image;
    }
    g_object_unref(loader);
    return result;
}

// Empty when libgd refuses the file.
inline std::optional<TPeerImage> ReadWithGd(const std::vector<uint8_t>& file) {
    gdImagePtr gd = gdImageCreateFromBmpPtr(int(file.size()), const_cast<uint8_t*>(file.data()));
    if (!gd) return std::nullopt;
    TPeerImage image;
    image.Width = gdImageSX(gd);
    image.Height = gdImageSY(gd);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const int c = gdImageGetPixel(gd, x, y);
            image.Pixels.push_back(TRgba{uint8_t(gdImageRed(gd, c)), uint8_t(gdImageGreen(gd, c)),
                                         uint8_t(gdImageBlue(gd, c)), 255});
        }
    gdImageDestroy(gd);
    return image;
}

// The colour of one pixel of a device-independent image, channels widened to 8 bits.
inline TRgba ColorAt(const TDibImage& image, int32_t x, int32_t y) {
    const uint8_t* row = image.Row(y);
    auto lookup = [&](unsigned index) {
        const RGBQUAD c = index < image.ColorTable.size() ? image.ColorTable[index] : RGBQUAD{0, 0, 0, 0};
        return TRgba{c.rgbRed, c.rgbGreen, c.rgbBlue, 255};
    };
    auto channel = [](uint32_t value, uint32_t mask) {
        if (mask == 0) return uint8_t(0);
        unsigned shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const uint32_t max = mask >> shift;
        return uint8_t(((value & mask) >> shift) * 255 / max);
    };
    switch (image.BitsPerPixel) {
    case 1: return lookup((row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return lookup((row[x / 2] >> (x % 2 ? 0 : 4)) & 15);
    case 8: return lookup(row[x]);
    case 24: return TRgba{row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255};
    default: {
        const TDibMasks m = EffectiveMasks(image);
        const uint32_t v = image.BitsPerPixel == 16
                               ? uint32_t(row[x * 2] | row[x * 2 + 1] << 8)
                               : uint32_t(row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16 | uint32_t(row[x * 4 + 3]) << 24);
        return TRgba{channel(v, m.Red), channel(v, m.Green), channel(v, m.Blue), 255};
    }
    }
}

// Largest difference of any colour channel between our image and a peer's. Pixels that the file does
// not give (skipped by run-length deltas) are transparent in a peer's picture and can be left out.
inline int MaxChannelDifference(const TDibImage& ours, const TPeerImage& peer, bool skipTransparent = false) {
    int worst = 0;
    for (int32_t y = 0; y < ours.Height; ++y)
        for (int32_t x = 0; x < ours.Width; ++x) {
            const TRgba a = ColorAt(ours, x, y), b = peer.At(x, y);
            if (skipTransparent && b.A == 0) continue;
            worst = std::max({worst, std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
        }
    return worst;
}
