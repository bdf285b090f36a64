// A face's design metrics scaled to a font height, exactly at any size: 64-bit arithmetic on font
// units, rounded once.
#pragma once
#include "platform/gdi/Gdi.h"
#include "platform/gdi/text/FontCache.h"
#include <cstdint>

namespace text {

// The height a font of height 0 gets.
constexpr LONG DefaultFontHeight = -12;

// Pixel values of one font; the line positions are from the top of the cell, downwards.
struct FontMetrics {
    int64_t PixelsPerEm = 0;
    int64_t Ascent = 0, Descent = 0, Height = 0;
    int64_t InternalLeading = 0, ExternalLeading = 0;
    int64_t AverageWidth = 0, MaxWidth = 0;
    int64_t UnderlineTop = 0, UnderlineThickness = 0;
    int64_t StrikeOutTop = 0, StrikeOutThickness = 0;
};

// units * pixelsPerEm / unitsPerEm, halves away from zero.
int64_t ScaleDesign(int64_t units, int64_t pixelsPerEm, int64_t unitsPerEm);

// A negative height asks for a character height (the em), a positive one for a cell height
// (ascent plus descent); 0 is the default height.
FontMetrics ScaleMetrics(const DesignMetrics& design, LONG height);

LONG Saturate(int64_t value);

}  // namespace text
