// A font object made ready for drawing: its face, its pixel metrics and how its glyphs are rendered.
#pragma once
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/text/FontCache.h"
#include "platform/gdi/text/TextMetrics.h"

namespace text {

// Glyphs are rasterised up to this many pixels per em; larger text keeps its metrics but draws no
// glyphs, so no size a script asks for can exhaust memory.
constexpr int64_t RasterisedSizeLimit = 2000;

struct RealisedFont {
    LOGFONT Description{};
    LoadedFace* Face = nullptr;   // null when the system has no usable font: nothing is drawn
    FontMetrics Metrics;
    RenderStyle Style;   // size, synthesised style and angle of the glyph images
    Direction Baseline;
    bool Symbol = false;       // SYMBOL_CHARSET
    bool Rasterised = false;   // glyphs are small enough to draw
};

// The engine lock is held. Made on first use and kept in the font's slot; a null font stands for the
// platform's default font.
const RealisedFont& Realise(GdiFont* font);

}  // namespace text
