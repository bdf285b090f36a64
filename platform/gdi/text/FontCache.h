// The text engine's shared state: the FreeType library, the loaded faces and the rendered glyphs. It
// is the one structure of the platform that grows while threads use it, so all of it, and every
// FreeType call, is guarded by the engine lock.
#pragma once
#include "platform/gdi/text/FaceLookup.h"
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace text {

std::mutex& EngineLock();

// The baseline's direction for an angle in tenths of a degree, anticlockwise on the page (y down: the
// baseline runs along (Cos, -Sin)).
struct Direction {
    double Cos = 1.0, Sin = 0.0;
};
Direction DirectionOf(int32_t angleTenths);

// A face's design metrics in font units, read once when the face is loaded.
struct DesignMetrics {
    int64_t UnitsPerEm = 2048;
    int64_t CellAscent = 0, CellDescent = 0;   // the cell above and below the baseline
    int64_t LineGap = 0;
    int64_t UnderlinePosition = 0, UnderlineThickness = 0;   // position: centre, negative below
    int64_t StrikeOutPosition = 0, StrikeOutSize = 0;        // position: top of the stroke, above
    int64_t AverageWidth = 0, MaxAdvance = 0;
    int64_t InkRadius = 0;   // no glyph's ink lies farther than this from its origin
    bool FixedPitch = false;
    // The face's own weight and slant (fontconfig reports the requested ones for faces it would
    // embolden or slant itself): what the face lacks is synthesised.
    bool IsBold = false, IsItalic = false;
};

class LoadedFace;

// A face loaded from its file, kept for the life of the process. Every member needs the engine lock.
LoadedFace* FaceFor(const FaceFile& file);
const DesignMetrics& MetricsOf(const LoadedFace& face);
uint32_t GlyphCount(const LoadedFace& face);
// The glyph of a code point (0, the missing glyph, when the face has none). `symbol`: codes below 256
// go through the face's symbol map at U+F000 plus the code, when it has one.
uint32_t GlyphIndex(LoadedFace& face, char32_t codePoint, bool symbol);
int64_t DesignAdvance(LoadedFace& face, uint32_t glyph);

// A glyph rendered with 1-bit coverage: rows top-down, the most significant bit leftmost.
struct GlyphImage {
    int32_t Left = 0, Top = 0;   // of the top-left pixel, from the origin (Top upwards)
    int32_t Width = 0, Rows = 0;
    int32_t Pitch = 0;   // bytes per row
    std::vector<uint8_t> Bits;
};

// How glyphs of one face are rendered: size, synthesised style and the angle of the baseline.
struct RenderStyle {
    const LoadedFace* Face = nullptr;
    int64_t PixelsPerEm = 0;
    int64_t BoldStrength = 0;   // pixels added by synthesised bold, 0 for none
    bool Slanted = false;       // synthesised italic
    int32_t AngleTenths = 0;    // 0..3599, anticlockwise
    auto operator<=>(const RenderStyle&) const = default;
};

// The rendered glyph, from the cache when it was rendered before; null when FreeType cannot render it.
std::shared_ptr<const GlyphImage> RenderedGlyph(LoadedFace& face, const RenderStyle& style, uint32_t glyph);

}  // namespace text
