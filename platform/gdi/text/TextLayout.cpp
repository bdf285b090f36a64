/*
 * Walks a text glyph by glyph and adds up pixel advances. Laying out and measuring share the one
 * walk, so a measured width always equals the advance of the drawn run.
 */
#include "platform/gdi/text/TextLayout.h"
#include "platform/gdi/text/TextDecoding.h"

namespace text {
namespace {

// Calls `place(glyph, offset)` for each glyph of the text and returns the total advance.
template <class Place>
int64_t ForEachGlyph(const RealisedFont& font, std::string_view text, bool glyphIndices, Place&& place) {
    // Without a face there are no glyphs and the width is 0.
    if (font.Face == nullptr) return 0;
    LoadedFace& face = *font.Face;
    const int64_t ppem = font.Metrics.PixelsPerEm;
    const int64_t unitsPerEm = MetricsOf(face).UnitsPerEm;
    int64_t offset = 0;
    auto advance = [&](uint32_t glyph) {
        place(glyph, offset);
        // Each advance is rounded to whole pixels before it is added, and synthesised bold widens
        // every glyph by its strength.
        offset += ScaleDesign(DesignAdvance(face, glyph), ppem, unitsPerEm) + font.Style.BoldStrength;
    };
    if (glyphIndices) {
        const uint32_t count = GlyphCount(face);
        for (char byte : text) {
            const uint32_t glyph = static_cast<unsigned char>(byte);
            // An index beyond the face falls back to glyph 0, the missing glyph.
            advance(glyph < count ? glyph : 0);
        }
    } else {
        for (char32_t codePoint : DecodeAnsiText(text)) advance(GlyphIndex(face, codePoint, font.Symbol));
    }
    return offset;
}

}  // namespace

TextRun LayOut(const RealisedFont& font, std::string_view text, bool glyphIndices) {
    TextRun run;
    // Either mode yields at most one glyph per byte.
    run.Glyphs.reserve(text.size());
    run.Advance = ForEachGlyph(font, text, glyphIndices, [&](uint32_t glyph, int64_t offset) {
        run.Glyphs.push_back({glyph, offset});
    });
    return run;
}

int64_t AdvanceOf(const RealisedFont& font, std::string_view text, bool glyphIndices) {
    return ForEachGlyph(font, text, glyphIndices, [](uint32_t, int64_t) {});
}

}  // namespace text
