// The face cache on a font made in the test: character maps, design metrics and rendered glyphs whose
// exact size is known.
#include "TestFont.h"
#include "platform/gdi/text/FontCache.h"
#include "platform/gdi/text/TextMetrics.h"
#include <gtest/gtest.h>

namespace texttest {
namespace {

using text::EngineLock;
using text::FaceFor;
using text::GlyphImage;
using text::LoadedFace;
using text::RenderStyle;

// Writes small font files whose measurements are known and checks what the face cache reads, maps
// and renders from them. Load takes the engine lock just for opening the face and releases it on
// return; the tests then lock again for their own calls on the face. Load must not be called while
// the lock is held, since a std::mutex cannot be locked twice by one thread. The TestFontFile
// stays in scope for as long as its face is used. The last test scales plain numbers and needs
// neither a file nor the lock.
LoadedFace* Load(const TestFontFile& file) {
    std::lock_guard<std::mutex> hold(EngineLock());
    return FaceFor(text::FaceFile{file.Path, 0});
}

TEST(FaceCache, ReadsTheDesignMetricsOfTheFace) {
    TestFontFile file({});
    LoadedFace* face = Load(file);
    ASSERT_NE(face, nullptr);
    std::lock_guard<std::mutex> hold(EngineLock());
    const text::DesignMetrics& design = text::MetricsOf(*face);
    EXPECT_EQ(design.UnitsPerEm, 1000);
    EXPECT_EQ(design.CellAscent, 800);   // no OS/2 table: the horizontal header's values
    EXPECT_EQ(design.CellDescent, 200);
    EXPECT_EQ(design.UnderlinePosition, -125);   // the centre: the top at -100, half of 50 below it
    EXPECT_EQ(text::GlyphCount(*face), 2u);
    EXPECT_EQ(text::DesignAdvance(*face, 1), 600);
    EXPECT_EQ(text::DesignAdvance(*face, 0), 500);
    EXPECT_EQ(text::DesignAdvance(*face, 7), 500);   // a glyph the face lacks counts as the missing one
    // Asking again for the same path and index gives the same pointer, so the face was kept and
    // not loaded a second time.
    EXPECT_EQ(FaceFor(text::FaceFile{file.Path, 0}), face);
}

TEST(FaceCache, UnreadableFilesGiveNoFace) {
    TestFontFile file({});
    // The temporary stream is closed at the end of this statement, so the new bytes are in the
    // file before FaceFor opens it. No face has been loaded from this file object yet.
    std::ofstream(file.Path, std::ios::binary | std::ios::trunc) << "not a font at all";
    std::lock_guard<std::mutex> hold(EngineLock());
    // FaceFor is called directly because the lock is already held, and Load would lock it again.
    EXPECT_EQ(FaceFor(text::FaceFile{file.Path, 0}), nullptr);
    EXPECT_EQ(FaceFor(text::FaceFile{file.Path + ".missing", 0}), nullptr);
    EXPECT_EQ(FaceFor(text::FaceFile{"", 0}), nullptr);
}

struct MapCase {
    const char* Name;
    TestFontLayout Font;
    char32_t CodePoint;
    bool Symbol;
    // The expected index: 1 is the glyph that the font maps, 0 the missing glyph.
    uint32_t Glyph;
};

class CharacterMaps : public ::testing::TestWithParam<MapCase> {};

TEST_P(CharacterMaps, CodePointsReachTheirGlyphs) {
    const MapCase& c = GetParam();
    TestFontFile file(c.Font);
    LoadedFace* face = Load(file);
    ASSERT_NE(face, nullptr);
    std::lock_guard<std::mutex> hold(EngineLock());
    EXPECT_EQ(text::GlyphIndex(*face, c.CodePoint, c.Symbol), c.Glyph);
}

// The last value is the code under which the font maps its glyph.
constexpr TestFontLayout UnicodeFont{3, 1, 'A'};
// 'A' is 0x41, so 0xF041 is 0xF000 plus that code.
constexpr TestFontLayout SymbolFont{3, 0, 0xF041};
// The code itself is in the map, yet the lookup is expected to give 0: with the symbol charset,
// codes from 256 on find no glyph.
constexpr TestFontLayout HighSymbolFont{3, 0, 0x0141};

// The symbol flag prefers a symbol map but does not require one: a font with only a Unicode map
// still finds 'A'. Without the flag a symbol map is not used, so the same 'A' gives 0.
INSTANTIATE_TEST_SUITE_P(
    Maps, CharacterMaps,
    ::testing::Values(MapCase{"Unicode", UnicodeFont, 'A', false, 1},
                      MapCase{"UnicodeMissing", UnicodeFont, 'B', false, 0},
                      MapCase{"SymbolCharsetWithoutSymbolMap", UnicodeFont, 'A', true, 1},
                      MapCase{"SymbolMapAtF000PlusCode", SymbolFont, 'A', true, 1},
                      MapCase{"SymbolMapOtherCode", SymbolFont, 'B', true, 0},
                      MapCase{"SymbolMapWithoutSymbolCharset", SymbolFont, 'A', false, 0},
                      MapCase{"SymbolCharsetFromCode256On", HighSymbolFont, 0x0141, true, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Emboldening keeps the left and bottom edges and grows the glyph rightwards and upwards, by as much
// as the advance grows.
struct RenderCase {
    const char* Name;
    int64_t PixelsPerEm;
    int64_t BoldStrength;
    bool Slanted;
    int32_t AngleTenths;
    // Left counts pixels rightwards from the origin, and Top counts upwards from the baseline to
    // the upper edge of the image.
    struct {
        int32_t Left, Top, Width, Rows;
    } Expected;
};

class RenderedGlyphs : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderedGlyphs, TheRectangleGlyphHasItsExactSize) {
    const RenderCase& c = GetParam();
    TestFontFile file({});
    LoadedFace* face = Load(file);
    ASSERT_NE(face, nullptr);
    std::lock_guard<std::mutex> hold(EngineLock());
    const RenderStyle style{face, c.PixelsPerEm, c.BoldStrength, c.Slanted, c.AngleTenths};
    const auto image = text::RenderedGlyph(*face, style, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Left, c.Expected.Left);
    EXPECT_EQ(image->Top, c.Expected.Top);
    EXPECT_EQ(image->Width, c.Expected.Width);
    EXPECT_EQ(image->Rows, c.Expected.Rows);
    ASSERT_EQ(image->Bits.size(), size_t(image->Pitch) * size_t(image->Rows));
    // Slanting leaves empty corners, so the check for full coverage is skipped there. Bits run
    // from the highest down: x = 10 is in byte 1, shifted right by 5.
    if (!c.Slanted && c.AngleTenths % 900 == 0) {
        // An upright rectangle covers its whole image.
        for (int32_t y = 0; y < image->Rows; ++y)
            for (int32_t x = 0; x < image->Width; ++x)
                ASSERT_TRUE((image->Bits[size_t(y) * image->Pitch + x / 8] >> (7 - x % 8)) & 1)
                    << x << "," << y;
    }
    EXPECT_EQ(text::RenderedGlyph(*face, style, 1), image);   // the second time from the cache
}

// At 100 pixels per em the glyph spans x 0 to 50 and y 0 to 70. A quarter turn anticlockwise takes
// (x, y) to (-y, x), so it spans x -70 to 0 and y 0 to 50, which gives {-70, 50, 70, 50}. A bold
// strength of 4 adds 4 to width and height, and the slant widens the image by 14.
INSTANTIATE_TEST_SUITE_P(Styles, RenderedGlyphs,
                         ::testing::Values(RenderCase{"Upright", 100, 0, false, 0, {0, 70, 50, 70}},
                                           RenderCase{"Quarter", 100, 0, false, 900, {-70, 50, 70, 50}},
                                           RenderCase{"Half", 100, 0, false, 1800, {-50, 0, 50, 70}},
                                           RenderCase{"ThreeQuarters", 100, 0, false, 2700, {0, 0, 70, 50}},
                                           RenderCase{"Bold", 100, 4, false, 0, {0, 74, 54, 74}},
                                           RenderCase{"Slanted", 100, 0, true, 0, {0, 70, 64, 70}},
                                           RenderCase{"Small", 10, 0, false, 0, {0, 7, 5, 7}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ScaledMetrics, FollowTheHeightRuleInExactArithmetic) {
    text::DesignMetrics design;
    design.UnitsPerEm = 1000;
    design.CellAscent = 800;
    design.CellDescent = 200;
    struct Case {
        LONG Height;
        int64_t PixelsPerEm, Ascent, Descent;
    };
    // Ascent and descent are rounded separately: 12 pixels give 9.6 and 2.4, so 10 and 2; 13 give
    // 10.4 and 2.6, so 10 and 3. Negating INT32_MIN gives 2147483648, which needs 64 bits, and
    // four fifths of it is 1717986918.4.
    for (const Case& c : {Case{-100, 100, 80, 20}, Case{100, 100, 80, 20}, Case{0, 12, 10, 2},
                          Case{-13, 13, 10, 3}, Case{INT32_MIN, int64_t(1) << 31, 1717986918, 429496730},
                          Case{INT32_MAX, INT32_MAX, 1717986918, 429496729}}) {
        const text::FontMetrics m = text::ScaleMetrics(design, c.Height);
        EXPECT_EQ(m.PixelsPerEm, c.PixelsPerEm) << c.Height;
        EXPECT_EQ(m.Ascent, c.Ascent) << c.Height;
        EXPECT_EQ(m.Descent, c.Descent) << c.Height;
        EXPECT_EQ(m.Height, m.Ascent + m.Descent) << c.Height;
    }
    // Values beyond 32 bits stop at the nearest limit instead of wrapping; the low 32 bits of 2 to
    // the power 40 would be 0.
    EXPECT_EQ(text::Saturate(int64_t(1) << 40), INT32_MAX);
    EXPECT_EQ(text::Saturate(-(int64_t(1) << 40)), INT32_MIN);
}

}  // namespace
}  // namespace texttest
