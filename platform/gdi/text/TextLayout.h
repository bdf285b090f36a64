// A text as glyphs along the baseline of a realised font.
#pragma once
#include "platform/gdi/text/RealisedFont.h"
#include <string_view>
#include <vector>

namespace text {

struct PlacedGlyph {
    uint32_t Glyph = 0;
    int64_t Offset = 0;   // pixels along the baseline from the first glyph's origin
};

struct TextRun {
    std::vector<PlacedGlyph> Glyphs;
    int64_t Advance = 0;   // the sum of the glyph advances: the unrotated width
};

// The engine lock is held. `glyphIndices`: each byte is a glyph index of the face.
TextRun LayOut(const RealisedFont& font, std::string_view text, bool glyphIndices);

// The width alone, without keeping the glyphs.
int64_t AdvanceOf(const RealisedFont& font, std::string_view text, bool glyphIndices);

}  // namespace text
