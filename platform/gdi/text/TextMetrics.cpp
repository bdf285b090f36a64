/*
 * Converts font units to pixels with integer arithmetic. A requested height first fixes the pixels
 * per em, and the other metrics are then scaled from that, except that a cell height is split
 * directly into ascent and descent.
 */
#include "platform/gdi/text/TextMetrics.h"
#include <algorithm>
#include <limits>

namespace text {
namespace {

// a * b / c, halves away from zero, for c > 0 and |a * b| below 2^62 (font units are 16-bit, pixel
// sizes 32-bit).
int64_t MulDivRounded(int64_t a, int64_t b, int64_t c) {
    // Integer division truncates towards zero, so a negative product is negated, rounded and
    // negated back: -7 / 2 gives -4, just as 7 / 2 gives 4.
    const int64_t product = a * b;
    const int64_t half = c / 2;
    return product >= 0 ? (product + half) / c : -((-product + half) / c);
}

}  // namespace

int64_t ScaleDesign(int64_t units, int64_t pixelsPerEm, int64_t unitsPerEm) {
    return unitsPerEm > 0 ? MulDivRounded(units, pixelsPerEm, unitsPerEm) : 0;
}

LONG Saturate(int64_t value) {
    return LONG(
        std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

FontMetrics ScaleMetrics(const DesignMetrics& design, LONG height) {
    const int64_t requested = height == 0 ? DefaultFontHeight : height;
    const int64_t unitsPerEm = std::max<int64_t>(design.UnitsPerEm, 1);
    // A face without a usable cell height is treated as one em high, which also keeps the divisor
    // positive.
    const int64_t cellUnits =
        design.CellAscent + design.CellDescent > 0 ? design.CellAscent + design.CellDescent : unitsPerEm;
    FontMetrics metrics;
    if (requested < 0) {
        metrics.PixelsPerEm = -requested;
        metrics.Ascent = ScaleDesign(design.CellAscent, metrics.PixelsPerEm, unitsPerEm);
        metrics.Descent = ScaleDesign(design.CellDescent, metrics.PixelsPerEm, unitsPerEm);
    } else {
        // With ascent 1900, descent 500, 2048 units per em and height 24, this gives 20 pixels per
        // em, ascent 19 and descent 5. Taking the descent as the remainder makes the cell exactly
        // as high as requested.
        metrics.PixelsPerEm = MulDivRounded(requested, unitsPerEm, cellUnits);
        metrics.Ascent = MulDivRounded(design.CellAscent, requested, cellUnits);
        metrics.Descent = requested - metrics.Ascent;
    }
    const int64_t ppem = metrics.PixelsPerEm;
    metrics.Height = metrics.Ascent + metrics.Descent;
    metrics.InternalLeading = std::max<int64_t>(0, metrics.Height - ppem);
    metrics.ExternalLeading = ScaleDesign(design.LineGap, ppem, unitsPerEm);
    metrics.AverageWidth = ScaleDesign(design.AverageWidth, ppem, unitsPerEm);
    metrics.MaxWidth = ScaleDesign(design.MaxAdvance, ppem, unitsPerEm);
    metrics.UnderlineThickness =
        std::max<int64_t>(1, ScaleDesign(design.UnderlineThickness, ppem, unitsPerEm));
    // The position is a centre and negative below the baseline, so subtracting it moves down:
    // ascent 19, position -2 and thickness 2 give a top of 20.
    metrics.UnderlineTop = metrics.Ascent - ScaleDesign(design.UnderlinePosition, ppem, unitsPerEm) -
                           metrics.UnderlineThickness / 2;
    metrics.StrikeOutThickness = std::max<int64_t>(1, ScaleDesign(design.StrikeOutSize, ppem, unitsPerEm));
    metrics.StrikeOutTop = metrics.Ascent - ScaleDesign(design.StrikeOutPosition, ppem, unitsPerEm);
    return metrics;
}

}  // namespace text
