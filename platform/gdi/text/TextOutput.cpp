// The text calls of the device context: fonts from descriptions, drawing, measuring.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/text/TextCanvas.h"
#include "platform/gdi/text/TextLayout.h"
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace {

using namespace text;

constexpr BOOL Succeeded = 1, Failed = 0;

// Shares ownership of the image, so it stays alive for painting after the engine lock is released.
struct PositionedGlyph {
    std::shared_ptr<const GlyphImage> Image;
    int64_t X = 0, Y = 0;   // the origin on the bitmap
};

// Everything ExtTextOut needs from the shared cache, taken under the lock in one go so that painting
// runs without it.
struct PreparedText {
    // A copy, since the realised font itself may only be read under the lock.
    FontMetrics Metrics;
    Direction Baseline;
    int64_t Advance = 0;
    bool Underline = false, StrikeOut = false;
    std::vector<PositionedGlyph> Glyphs;
};

// Sorts the corners, so a rectangle given with swapped sides does not count as empty.
ClipBox OrderedBox(const RECT& rect) {
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

// The point of text space (x along the baseline, y down across it, from the cell's top left) on the
// page.
PointF OnPage(int x, int y, const Direction& baseline, double along, double across) {
    // At 90 degrees (Cos 0, Sin 1), 10 along gives (x, y - 10), up the page, and 5 across gives (x
    // + 5, y).
    return {x + along * baseline.Cos + across * baseline.Sin,
            y - along * baseline.Sin + across * baseline.Cos};
}

// The band of text space from `top` to `bottom` across the baseline, as long as the text.
Quad Band(int x, int y, const PreparedText& text, double top, double bottom) {
    // The corners run round the band in order, as the quadrilateral fill expects.
    const double length = double(text.Advance);
    return {OnPage(x, y, text.Baseline, 0, top), OnPage(x, y, text.Baseline, length, top),
            OnPage(x, y, text.Baseline, length, bottom), OnPage(x, y, text.Baseline, 0, bottom)};
}

// A coarse test on the square around the origin. It may keep a glyph whose ink misses the clip
// box, which costs only time, because the canvas clips exactly.
bool NearClip(const ClipBox& clip, int64_t x, int64_t y, int64_t radius) {
    return x + radius >= clip.Left && x - radius < clip.Right && y + radius >= clip.Top &&
           y - radius < clip.Bottom;
}

// Holds the engine lock from realising the font to fetching the last image, and returns only
// copies and shared images. `x` and `y` are the top left of the text cell, not the baseline.
PreparedText Prepare(GdiFont* font, std::string_view bytes, bool glyphIndices, int x, int y,
                     const ClipBox& clip, bool draws) {
    std::lock_guard<std::mutex> hold(EngineLock());
    const RealisedFont& realised = Realise(font);
    PreparedText prepared;
    prepared.Metrics = realised.Metrics;
    prepared.Baseline = realised.Baseline;
    prepared.Underline = realised.Description.lfUnderline != 0;
    prepared.StrikeOut = realised.Description.lfStrikeOut != 0;
    // The advance is still needed when glyphs are too large to rasterise: background, underline
    // and strike-out are painted from it. This return also covers a null face, which is never
    // marked as rasterised, so the code below may dereference it.
    if (!draws || !realised.Rasterised) {
        prepared.Advance = AdvanceOf(realised, bytes, glyphIndices);
        return prepared;
    }
    TextRun run = LayOut(realised, bytes, glyphIndices);
    prepared.Advance = run.Advance;
    const PointF origin = OnPage(x, y, realised.Baseline, 0, double(realised.Metrics.Ascent));
    // The ink radius in pixels, plus what bold adds and two spare pixels for rounding. A radius of
    // 3000 units at 20 pixels per em and 2048 units per em gives 29 + 0 + 2 = 31.
    const int64_t radius = ScaleDesign(MetricsOf(*realised.Face).InkRadius, realised.Metrics.PixelsPerEm,
                                       MetricsOf(*realised.Face).UnitsPerEm) +
                           realised.Style.BoldStrength + 2;
    for (const PlacedGlyph& placed : run.Glyphs) {
        // Each origin is computed from the start of the run and rounded once, so errors do not
        // build up along a slanted baseline.
        const int64_t gx = std::llround(origin.X + double(placed.Offset) * realised.Baseline.Cos);
        const int64_t gy = std::llround(origin.Y - double(placed.Offset) * realised.Baseline.Sin);
        // Skipping here, before the cache is asked, keeps long text outside the clip box from
        // rendering glyphs nobody sees.
        if (!NearClip(clip, gx, gy, radius)) continue;
        auto image = RenderedGlyph(*realised.Face, realised.Style, placed.Glyph);
        // Glyphs without ink, such as a space, and those that cannot be rendered are dropped;
        // their advance is already in the offsets.
        if (image && image->Rows > 0) prepared.Glyphs.push_back({std::move(image), gx, gy});
    }
    return prepared;
}

// The order matters, as later layers cover earlier ones: opaque rectangle, text background,
// glyphs, then lines. Needs a non-null bitmap.
void Paint(DeviceContext& dc, int x, int y, UINT options, const std::optional<ClipBox>& rect,
           const PreparedText& text, const ClipBox& clip) {
    TextCanvas canvas(*dc.Bitmap, clip);
    if (rect && (options & ETO_OPAQUE)) canvas.Fill(*rect, dc.BkColor);
    const FontMetrics& metrics = text.Metrics;
    // Depends on the background mode alone; ETO_OPAQUE governs only the rectangle above.
    if (dc.BkMode == OPAQUE && text.Advance > 0)
        canvas.Fill(Band(x, y, text, 0, double(metrics.Height)), dc.BkColor);
    for (const PositionedGlyph& glyph : text.Glyphs)
        canvas.Draw(*glyph.Image, glyph.X, glyph.Y, dc.TextColor);
    // Lines go through the same band as the background, so they turn with the text.
    auto line = [&](int64_t top, int64_t thickness) {
        canvas.Fill(Band(x, y, text, double(top), double(top + thickness)), dc.TextColor);
    };
    if (text.Advance > 0 && text.Underline) line(metrics.UnderlineTop, metrics.UnderlineThickness);
    if (text.Advance > 0 && text.StrikeOut) line(metrics.StrikeOutTop, metrics.StrikeOutThickness);
}

}  // namespace

// Only copies the description. The face is looked up when the font is first realised, so an
// unknown face name does not fail here.
HFONT CreateFontIndirect(const LOGFONT* font) {
    if (font == nullptr) return nullptr;
    try {
        auto* made = new GdiFont;
        made->Description = *font;
        made->Description.lfFaceName[LF_FACESIZE - 1] = '\0';   // at most 31 bytes of face name
        return made;
    } catch (...) {
        return nullptr;
    }
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length,
                const int* /*dx: advances are always the font's*/) {
    // Null text is accepted when the length is 0, so a call can fill just the rectangle.
    if (dc == nullptr || (text == nullptr && length > 0)) return Failed;
    try {
        const std::string_view bytes(text ? text : "", length);
        // A screen context, or one without a bitmap, paints nothing, yet the call succeeds.
        const bool draws = dc->Bitmap != nullptr && !dc->IsScreen;
        std::optional<ClipBox> box;
        if (rect) box = OrderedBox(*rect);
        ClipBox clip{0, 0, 0, 0};
        if (draws) {
            clip = {0, 0, dc->Bitmap->Width, dc->Bitmap->Height};
            // ETO_CLIPPED has no effect without a rectangle.
            if (box && (options & ETO_CLIPPED)) clip = clip.Intersect(*box);
        }
        // Preparation finishes before the first pixel is painted, so an exception in it leaves the
        // bitmap untouched. An empty clip box skips the glyph images.
        const PreparedText prepared =
            Prepare(dc->Font, bytes, (options & ETO_GLYPH_INDEX) != 0, x, y, clip, draws && !clip.IsEmpty());
        if (draws) Paint(*dc, x, y, options, box, prepared, clip);
        return Succeeded;
    } catch (...) {
        return Failed;
    }
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
    // Must come before the cast, which would turn a negative length into a huge one.
    if (length < 0) return Failed;
    return ExtTextOut(dc, x, y, 0, nullptr, text, UINT(length), nullptr);
}

// Measures along the baseline, so the font's angle does not change the result. `size` is left as
// it was when measuring throws.
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size) {
    if (dc == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) return Failed;
    try {
        const std::string_view bytes(text ? text : "", size_t(length));
        // Held to the end of the block, because realising the font, measuring and reading its
        // metrics all need it.
        std::lock_guard<std::mutex> hold(EngineLock());
        const RealisedFont& font = Realise(dc->Font);
        size->cx = Saturate(AdvanceOf(font, bytes, false));
        size->cy = Saturate(font.Metrics.Height);
        return Succeeded;
    } catch (...) {
        return Failed;
    }
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    if (dc == nullptr || metrics == nullptr) return Failed;
    try {
        std::lock_guard<std::mutex> hold(EngineLock());
        const RealisedFont& font = Realise(dc->Font);
        const FontMetrics& m = font.Metrics;
        const LOGFONT& d = font.Description;
        *metrics = TEXTMETRIC{};
        // Metrics are 64-bit and are clamped to the range of LONG, not wrapped, for extreme font
        // heights.
        metrics->tmHeight = Saturate(m.Height);
        metrics->tmAscent = Saturate(m.Ascent);
        metrics->tmDescent = Saturate(m.Descent);
        metrics->tmInternalLeading = Saturate(m.InternalLeading);
        metrics->tmExternalLeading = Saturate(m.ExternalLeading);
        metrics->tmAveCharWidth = Saturate(m.AverageWidth);
        metrics->tmMaxCharWidth = Saturate(m.MaxWidth);
        // Weight and style flags echo the requested description, not the face that was found;
        // weight 0 is reported as normal.
        metrics->tmWeight = d.lfWeight == 0 ? FW_NORMAL : d.lfWeight;
        metrics->tmDigitizedAspectX = ScreenPixelsPerInch;
        metrics->tmDigitizedAspectY = ScreenPixelsPerInch;
        metrics->tmFirstChar = 0x20;
        metrics->tmLastChar = 0xFF;
        metrics->tmDefaultChar = '?';
        metrics->tmBreakChar = 0x20;
        metrics->tmItalic = d.lfItalic ? 1 : 0;
        metrics->tmUnderlined = d.lfUnderline ? 1 : 0;
        metrics->tmStruckOut = d.lfStrikeOut ? 1 : 0;
        // Low bit set means variable pitch; 0x06: an outline (TrueType-like) font.
        const bool fixed = font.Face != nullptr && MetricsOf(*font.Face).FixedPitch;
        // Gives 0x07 for a variable-pitch face, or when there is no face, and 0x06 for a
        // fixed-pitch one.
        metrics->tmPitchAndFamily = BYTE(0x06 | (fixed ? 0 : 1));
        metrics->tmCharSet = d.lfCharSet;
        return Succeeded;
    } catch (...) {
        return Failed;
    }
}
