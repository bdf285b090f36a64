/*
 * Opens font files with FreeType, reads their design metrics and renders glyphs to one-bit images,
 * caching faces, advances and images for the process. A caller gets a face from FaceFor, maps
 * characters with GlyphIndex, then asks for advances or rendered images by glyph number. These
 * calls change the face's current charmap, size and transform as well as the shared tables, and
 * take no lock themselves, so callers must serialise them; EngineLock supplies a process-wide
 * mutex.
 */
#include "platform/gdi/text/FontCache.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace text {

// A face with what was read from it at loading. The two charmap pointers belong to Face and are
// null when the font lacks that encoding. Destroying this object does not release Face.
class LoadedFace {
public:
    FT_Face Face = nullptr;
    DesignMetrics Metrics;
    FT_CharMap UnicodeMap = nullptr;
    FT_CharMap SymbolMap = nullptr;
    std::vector<int32_t> Advances;   // design units; -1 until asked for
};

namespace {

// Rendered glyphs take at most this much memory; beyond it the cache starts again empty (images in use
// stay alive through their shared pointers).
constexpr size_t GlyphCacheBudget = size_t(64) << 20;
// Caps the number of distinct styles, whose map entries the byte budget does not count.
constexpr size_t RenderStyleLimit = 1024;
constexpr double SyntheticSlant = 0.2;   // tangent of the shear of synthesised italic

FT_Library Library() {
    // Created once and kept for the process: faces outlive any static destructor that might draw.
    static FT_Library library = [] {
        // A failed initialisation is remembered as null and not tried again; LoadFace then refuses
        // every file.
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

int64_t Magnitude(int64_t value) { return value < 0 ? -value : value; }

// Starts from FreeType's general face fields and replaces them with OS/2 values where that table
// has usable ones. All results are in font design units.
DesignMetrics ReadDesignMetrics(FT_Face face) {
    DesignMetrics metrics;
    metrics.UnitsPerEm = face->units_per_EM;
    metrics.CellAscent = face->ascender;
    // FreeType gives the descender as negative below the baseline, while the cell descent counts
    // downwards as positive.
    metrics.CellDescent = -int64_t(face->descender);
    const int64_t hheaHeight = int64_t(face->ascender) - face->descender;
    metrics.UnderlinePosition = face->underline_position;
    metrics.UnderlineThickness = face->underline_thickness;
    metrics.StrikeOutPosition = metrics.UnitsPerEm / 4;
    metrics.StrikeOutSize = face->underline_thickness;
    metrics.MaxAdvance = face->max_advance_width;
    metrics.AverageWidth = face->max_advance_width / 2;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF, so a non-null pointer alone is not
    // enough.
    if (os2 != nullptr && os2->version != 0xFFFF) {
        if (int64_t(os2->usWinAscent) + os2->usWinDescent > 0) {
            metrics.CellAscent = os2->usWinAscent;
            metrics.CellDescent = os2->usWinDescent;
        }
        if (os2->yStrikeoutSize > 0) {
            metrics.StrikeOutPosition = os2->yStrikeoutPosition;
            metrics.StrikeOutSize = os2->yStrikeoutSize;
        }
        if (os2->xAvgCharWidth > 0) metrics.AverageWidth = os2->xAvgCharWidth;
    }
    // The gap is measured against the general ascender and descender, even when the OS/2 values
    // set the cell. Ascender 1900, descender -480 and height 2450 leave 2450 - 2380 = 70.
    metrics.LineGap = std::max<int64_t>(0, face->height - hheaHeight);
    const FT_BBox& box = face->bbox;
    // Including the em size keeps the radius above zero for a font whose bounding box is empty.
    const int64_t extent = std::max({Magnitude(box.xMin), Magnitude(box.xMax), Magnitude(box.yMin),
                                     Magnitude(box.yMax), metrics.UnitsPerEm});
    // Twice the largest coordinate covers a rotated box, the synthesised slant and boldening.
    metrics.InkRadius = 2 * extent;
    metrics.FixedPitch = FT_IS_FIXED_WIDTH(face);
    const bool heavyClass = os2 != nullptr && os2->version != 0xFFFF && os2->usWeightClass >= 600;
    metrics.IsBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 || heavyClass;
    metrics.IsItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return metrics;
}

// Returns null for a file that cannot be opened or has no scalable outlines. A rejected face is
// released here, since no LoadedFace owns it yet.
std::unique_ptr<LoadedFace> LoadFace(const FaceFile& file) {
    FT_Library library = Library();
    if (library == nullptr || file.Path.empty()) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.Path.c_str(), file.Index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto loaded = std::make_unique<LoadedFace>();
    loaded->Face = face;
    loaded->Metrics = ReadDesignMetrics(face);
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        // The first charmap of each encoding wins; later ones are ignored.
        if (map->encoding == FT_ENCODING_UNICODE && loaded->UnicodeMap == nullptr) loaded->UnicodeMap = map;
        if (map->encoding == FT_ENCODING_MS_SYMBOL && loaded->SymbolMap == nullptr) loaded->SymbolMap = map;
    }
    loaded->Advances.assign(size_t(std::max<FT_Long>(face->num_glyphs, 0)), -1);
    return loaded;
}

// Converts to FreeType's 16.16 fixed point: 0.2 becomes 13107.
FT_Matrix Fixed(double xx, double xy, double yx, double yy) {
    auto fixed = [](double v) { return FT_Fixed(std::lround(v * 65536.0)); };
    return FT_Matrix{fixed(xx), fixed(xy), fixed(yx), fixed(yy)};
}

// FreeType's coordinates run upwards, so an anticlockwise turn on the page is the usual rotation.
FT_Matrix GlyphTransform(const RenderStyle& style) {
    const Direction turn = DirectionOf(style.AngleTenths);
    const double shear = style.Slanted ? SyntheticSlant : 0.0;
    // This is the rotation multiplied by the shear, so the glyph is slanted first and then turned
    // along with its baseline. Unturned and slanted, it gives xy = 0.2: a point 10 units up moves
    // 2 to the right.
    return Fixed(turn.Cos, shear * turn.Cos - turn.Sin, turn.Sin, shear * turn.Sin + turn.Cos);
}

bool CoverageBit(const FT_Bitmap& bitmap, const uint8_t* row, unsigned x) {
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] >> (7 - (x & 7))) & 1;
    return row[x] >= 128;   // a grey rendering, should FreeType give one: half coverage or more
}

// Packs the slot's bitmap into rows of whole bytes, leftmost pixel in the highest bit. The copy is
// needed because the slot is reused by the next glyph load. Blank glyphs, such as a space, give an
// empty image.
GlyphImage CopyBitmap(const FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphImage image;
    if (bitmap.buffer == nullptr || bitmap.width == 0 || bitmap.rows == 0) return image;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return image;
    image.Left = slot->bitmap_left;
    image.Top = slot->bitmap_top;
    image.Width = int32_t(bitmap.width);
    image.Rows = int32_t(bitmap.rows);
    // Rounds up to whole bytes: a width of 10 takes 2.
    image.Pitch = (image.Width + 7) / 8;
    image.Bits.assign(size_t(image.Pitch) * size_t(image.Rows), 0);
    const size_t sourcePitch = size_t(std::abs(bitmap.pitch));
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        // A negative pitch stores the rows bottom-up.
        const unsigned sourceRow = bitmap.pitch >= 0 ? y : bitmap.rows - 1 - y;
        const uint8_t* row = bitmap.buffer + size_t(sourceRow) * sourcePitch;
        uint8_t* target = image.Bits.data() + size_t(y) * size_t(image.Pitch);
        for (unsigned x = 0; x < bitmap.width; ++x)
            if (CoverageBit(bitmap, row, x)) target[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
    return image;
}

// Null means that sizing, loading or rendering failed; a blank glyph yields an image without bits
// instead.
std::shared_ptr<const GlyphImage> Render(LoadedFace& face, const RenderStyle& style, uint32_t glyph) {
    FT_Face ft = face.Face;
    if (style.PixelsPerEm <= 0 || FT_Set_Pixel_Sizes(ft, 0, FT_UInt(style.PixelsPerEm)) != 0) return nullptr;
    FT_Matrix transform = GlyphTransform(style);
    FT_Set_Transform(ft, &transform, nullptr);
    std::shared_ptr<const GlyphImage> image;
    // Embedded bitmaps are excluded because the transform and the boldening need an outline.
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = ft->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE && style.BoldStrength > 0)
            FT_Outline_Embolden(&slot->outline, FT_Pos(style.BoldStrength * 64));
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0)
            image = std::make_shared<const GlyphImage>(CopyBitmap(slot));
    }
    // The face is shared between styles, so the transform must not linger for later loads.
    FT_Set_Transform(ft, nullptr, nullptr);
    return image;
}

// Bytes is the running cost of the cached images and must be reset whenever they are dropped.
struct GlyphCache {
    std::map<RenderStyle, std::unordered_map<uint32_t, std::shared_ptr<const GlyphImage>>> Styles;
    size_t Bytes = 0;
};

GlyphCache& Glyphs() {
    // Allocated and never destroyed, so drawing during process exit still finds the cache.
    static GlyphCache* const cache = new GlyphCache;
    return *cache;
}

}  // namespace

std::mutex& EngineLock() {
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

Direction DirectionOf(int32_t angleTenths) {
    // Brings any angle into 0 to 3599, negative ones included: -900 becomes 2700.
    const int32_t angle = ((angleTenths % 3600) + 3600) % 3600;
    // Right angles exactly, so that turned text lands on whole pixels.
    switch (angle) {
        case 0: return {1.0, 0.0};
        case 900: return {0.0, 1.0};
        case 1800: return {-1.0, 0.0};
        case 2700: return {0.0, -1.0};
        default: {
            const double radians = angle * (3.14159265358979323846 / 1800.0);
            return {std::cos(radians), std::sin(radians)};
        }
    }
}

LoadedFace* FaceFor(const FaceFile& file) {
    static auto* const faces = new std::map<std::pair<std::string, int>, std::unique_ptr<LoadedFace>>;
    auto key = std::make_pair(file.Path, file.Index);
    auto found = faces->find(key);
    // A failed load is stored as null too, so a bad file is tried only once. Returned pointers
    // stay valid because entries are never removed and the faces live on the heap.
    if (found == faces->end()) found = faces->emplace(std::move(key), LoadFace(file)).first;
    return found->second.get();
}

const DesignMetrics& MetricsOf(const LoadedFace& face) { return face.Metrics; }

uint32_t GlyphCount(const LoadedFace& face) { return uint32_t(face.Advances.size()); }

// Returns 0, the font's missing-glyph entry, when there is no usable charmap or no match.
uint32_t GlyphIndex(LoadedFace& face, char32_t codePoint, bool symbol) {
    FT_CharMap map = face.UnicodeMap;
    FT_ULong code = codePoint;
    if (symbol && codePoint < 256 && face.SymbolMap != nullptr) {
        map = face.SymbolMap;
        // Symbol fonts place their characters from 0xF000 up, so code 0x41 is looked up as 0xF041.
        code = 0xF000 + codePoint;
    }
    if (map == nullptr) return 0;
    if (face.Face->charmap != map && FT_Set_Charmap(face.Face, map) != 0) return 0;
    return FT_Get_Char_Index(face.Face, code);
}

int64_t DesignAdvance(LoadedFace& face, uint32_t glyph) {
    // An out-of-range glyph is measured as glyph 0; the next test covers a face with no glyphs at
    // all.
    if (glyph >= face.Advances.size()) glyph = 0;
    if (face.Advances.empty()) return 0;
    int32_t& advance = face.Advances[glyph];
    if (advance < 0) {
        FT_Fixed units = 0;
        // On failure the advance is recorded as 0, which also stops the query from being repeated.
        if (FT_Get_Advance(face.Face, glyph, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
        advance = int32_t(std::clamp<FT_Fixed>(units, 0, 0xFFFF));   // font units are 16-bit
    }
    return advance;
}

std::shared_ptr<const GlyphImage> RenderedGlyph(LoadedFace& face, const RenderStyle& style, uint32_t glyph) {
    GlyphCache& cache = Glyphs();
    auto styleEntry = cache.Styles.find(style);
    if (styleEntry == cache.Styles.end()) {
        // Clear before inserting, so that the new entry and the reference taken to it below
        // survive.
        if (cache.Styles.size() >= RenderStyleLimit) {
            cache.Styles.clear();
            cache.Bytes = 0;
        }
        styleEntry = cache.Styles.try_emplace(style).first;
    }
    auto& images = styleEntry->second;
    auto found = images.find(glyph);
    if (found != images.end()) return found->second;
    std::shared_ptr<const GlyphImage> image = Render(face, style, glyph);
    // The fixed part charges blank and failed glyphs as well, so they cannot pile up uncounted.
    const size_t bytes = (image ? image->Bits.size() : 0) + sizeof(GlyphImage);
    if (cache.Bytes + bytes > GlyphCacheBudget) {
        // Empties the inner maps but keeps the style entries, because `images` refers to one of
        // them and is used again below.
        for (auto& entry : cache.Styles) entry.second.clear();
        cache.Bytes = 0;
    }
    cache.Bytes += bytes;
    // A null image is cached as well, so a glyph that failed is not rendered again until the cache
    // is emptied.
    images.emplace(glyph, image);
    return image;
}

}  // namespace text
