// Any size, angle, text and face a script can pass: no crash, bounded time, sane results.
#include "TextFixture.h"
#include "platform/gdi/text/TextDecoding.h"
#include <climits>
#include <vector>

namespace texttest {
namespace {

// Drives text drawing and measuring with extreme input and checks that the calls still succeed and
// give usable results. The font and text tests build a Page with a size, a background and a font
// request, in some cases switch its Dc to an opaque background, and then judge the extent, the
// pixel counts or the raw pixels. Two of them draw the same bytes on a pair of pages and compare
// the bitmaps. The Decoding suite needs no page: it feeds a table of byte sequences to
// text::DecodeAnsiText and compares the code points.
TEST(ExtremeFonts, EverySizeAndAngleDrawsAndMeasures) {
    // INT_MIN and its neighbour are both listed because INT_MIN has no positive counterpart in an
    // int, while INT_MIN + 1 negates to INT_MAX.
    const LONG heights[] = {INT_MIN, INT_MIN + 1, -100000, -2001, -2000, -1, 1, 2000, 2001, 100000, INT_MAX};
    const LONG angles[] = {INT_MIN, -3601, -1, 0, 1, 450, 900, 3599, 3600, INT_MAX};
    for (LONG height : heights)
        for (LONG angle : angles) {
            // Eleven heights times ten angles make 110 pages, each with a font of its own.
            Page page(64, 64, White, {.Height = height, .Escapement = angle});
            const SIZE extent = page.Extent("Wg");
            EXPECT_GE(extent.cx, 0) << height << " " << angle;
            // The width may come out as zero, but the height may not, not even for a requested
            // height of 1 or -1.
            EXPECT_GT(extent.cy, 0) << height << " " << angle;
            EXPECT_TRUE(page.Draw(10, 10, "Wg"));
            // A position at the end of the int range leaves no room to add an extent to it, so the
            // cell's far edge cannot be computed in plain int.
            EXPECT_TRUE(page.Draw(INT_MIN, INT_MAX, "Wg"));
            // With an opaque background the next draw has a cell to fill as well, so the far-off
            // position also goes through the background path.
            page.Dc.BkMode = OPAQUE;
            EXPECT_TRUE(page.Draw(INT_MAX, INT_MIN, "Wg"));
        }
}

TEST(ExtremeFonts, HugeSizesSaturateInsteadOfWrapping) {
    Page page(8, 8, White, {.Height = INT_MIN});
    const SIZE extent = page.Extent(std::string(1000, 'W'));
    // A wrapped sum could come out small or negative, so the exact upper limit is demanded and not
    // just a large value.
    EXPECT_EQ(extent.cx, INT_MAX);
    EXPECT_EQ(extent.cy, INT_MAX);
}

TEST(ExtremeFonts, HugeOpaqueTextFillsTheVisiblePartOfItsCell) {
    Page page(32, 32, Red, {.Height = -100000});
    page.Dc.BkMode = OPAQUE;
    page.Dc.BkColor = Blue;
    ASSERT_TRUE(page.Draw(0, 0, "M"));
    // No red left means that the blue cell or the glyph covered all 32 by 32 pixels, although only
    // a tiny corner of the cell lies on the page.
    EXPECT_EQ(CountOf(page, Red, WholePage(page)), 0u);
}

TEST(ExtremeTexts, AMegabyteOfTextDrawsAndMeasures) {
    Page page(200, 40);
    std::string text(size_t(1) << 20, 'x');
    // The step 7 and the modulus 256 share no factor, so the stored values run 0, 7, ... 252, 3,
    // 10 and so on through all 256.
    for (size_t i = 0; i < text.size(); i += 7) text[i] = char(i % 256);   // all bytes, valid or not
    const SIZE extent = page.Extent(text);
    EXPECT_GT(extent.cx, 200);
    EXPECT_TRUE(page.Draw(0, 0, text));
    // Escapement counts tenths of a degree, so 300 turns the same text by 30 degrees.
    page.UseFont({.Height = -16, .Escapement = 300});
    EXPECT_TRUE(page.Draw(100, 20, text));
}

TEST(ExtremeTexts, ControlCharactersAndInvalidSequencesDraw) {
    // The explicit length 5 keeps the leading zero byte; without it the string would end there and
    // be empty.
    const std::vector<std::string> texts = {std::string("\0\1\2\x1F\x7F", 5),
                                            "\t\r\n",
                                            "\x80",
                                            "\xC0\xAF",
                                            "\xE0\x80\x80",
                                            "\xED\xA0\x80",
                                            "\xF4\x90\x80\x80",
                                            "\xF8\x88\x80\x80\x80",
                                            "\xFF\xFE",
                                            "abc\xE2\x82",
                                            "\xF0\x9F\x98\x80"};
    for (const std::string& text : texts) {
        Page page(100, 30);
        EXPECT_TRUE(page.Draw(2, 2, text));
        EXPECT_GE(page.Extent(text).cx, 0);
    }
}

TEST(GlyphIndices, EachByteIsAGlyphAndNothingPastTheTextIsRead) {
    Page page(200, 40);
    page.Dc.BkMode = OPAQUE;
    page.Dc.BkColor = Blue;
    // Exactly as long as the text, no terminator: reading past it would be caught by the sanitizer.
    const std::vector<char> glyphs = {char(36), char(68), char(250)};
    // Calling ExtTextOut directly with the vector's pointer and size keeps std::string, which adds
    // a terminator, out of the path.
    EXPECT_TRUE(
        ExtTextOut(&page.Dc, 2, 2, ETO_GLYPH_INDEX, nullptr, glyphs.data(), UINT(glyphs.size()), nullptr));
    // Black shows that glyphs were inked, blue that the cells behind them were filled.
    EXPECT_GT(CountOf(page, Black, WholePage(page)), 0u);
    EXPECT_GT(CountOf(page, Blue, WholePage(page)), 0u);
}

TEST(GlyphIndices, IndicesDrawOtherGlyphsThanTheSameBytesAsCharacters) {
    Page characters(200, 40), indices(200, 40);
    const std::string text = "AAAA";
    ASSERT_TRUE(characters.Draw(2, 2, text));
    ASSERT_TRUE(indices.Draw(2, 2, text, ETO_GLYPH_INDEX));
    // Font, position and bytes are the same on both pages, so only the flag can make the pixels
    // differ: 'A' is byte 65, which the second page takes as glyph number 65.
    EXPECT_NE(characters.Bitmap.Pixels, indices.Bitmap.Pixels);
}

TEST(SymbolCharset, AFaceWithoutSymbolMapDrawsItsUnicodeCharacters) {
    Page unicode(200, 40, White, {.Face = "DejaVu Sans"});
    Page symbol(200, 40, White, {.Face = "DejaVu Sans", .CharSet = SYMBOL_CHARSET});
    ASSERT_TRUE(unicode.Draw(2, 2, "abc"));
    ASSERT_TRUE(symbol.Draw(2, 2, "abc"));
    EXPECT_EQ(unicode.Bitmap.Pixels, symbol.Bitmap.Pixels);
}

struct DecodeCase {
    // Becomes part of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* Name;
    // A std::string and not a pointer, so that the Nul case can carry a zero byte in the middle.
    std::string Bytes;
    std::u32string CodePoints;
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, InvalidSequencesBecomeReplacementCharacters) {
    const std::vector<char32_t> decoded = text::DecodeAnsiText(GetParam().Bytes);
    // Comparing whole strings also checks how many replacement characters a bad sequence gives.
    EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), GetParam().CodePoints);
}

// The start of a valid sequence that is cut short gives one U+FFFD, so E2 82 before "a" gives
// U+FFFD and "a". Bytes that cannot belong together give one each: A0 may not follow ED, so ED A0
// 80 gives three. The literal before "a" is split because the hex escape would otherwise take in
// the "a" as a digit.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Decoding,
    ::testing::Values(DecodeCase{"Ascii", "Az", U"Az"}, DecodeCase{"TwoBytes", "\xC3\xA9", U"\u00E9"},
                      DecodeCase{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
                      DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      DecodeCase{"LoneContinuation", "a\x80z", U"a\uFFFDz"},
                      DecodeCase{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      DecodeCase{"OverlongThree", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"TruncatedAtEnd", "ab\xE2\x82", U"ab\uFFFD"},
                      DecodeCase{"TruncatedBeforeAscii",
                                 "\xE2\x82"
                                 "a",
                                 U"\uFFFDa"},
                      DecodeCase{"InvalidLead", "\xFF\xFE", U"\uFFFD\uFFFD"},
                      DecodeCase{"Nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace texttest
