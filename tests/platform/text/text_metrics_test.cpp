// Extents and metrics: the height rule, sums of advances, faces and their aliases.
#include "TextFixture.h"

namespace texttest {
namespace {

// Measures text and fonts without drawing: extents come from Page.Extent, font metrics from this
// helper. Many tests build two pages that differ in one property of the font and compare the
// results, which avoids fixed pixel widths. The pages are 1 by 1 because no pixel is looked at.
// The helper starts from zeroed metrics and records a failure without ending the test, so its
// caller goes on with whatever was filled in.
TEXTMETRIC MetricsOf(Page& page) {
    TEXTMETRIC metrics{};
    EXPECT_TRUE(GetTextMetrics(&page.Dc, &metrics));
    return metrics;
}

class HeightRule : public ::testing::TestWithParam<LONG> {};

TEST_P(HeightRule, NegativeAsksForTheCharacterHeightPositiveForTheCell) {
    const LONG height = GetParam();
    Page page(1, 1, White, {.Height = height});
    const TEXTMETRIC m = MetricsOf(page);
    EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
    if (height > 0) {
        EXPECT_EQ(m.tmHeight, height);
    } else {
        // Internal leading is the part of the cell beyond the character height. With a height of
        // -13, the cell less its leading must be 13.
        EXPECT_EQ(m.tmHeight - m.tmInternalLeading, -height);
    }
    EXPECT_EQ(page.Extent("x").cy, m.tmHeight);
}

// Zero is left out because the test body would expect a character height of 0 for it; it has a
// test of its own below.
INSTANTIATE_TEST_SUITE_P(Heights, HeightRule,
                         ::testing::Values(-1, -8, -12, -13, -100, -1999, 1, 9, 17, 64, 2500));

TEST(HeightRule, ZeroDrawsAsMinusTwelve) {
    Page zero(1, 1, White, {.Height = 0});
    Page twelve(1, 1, White, {.Height = -12});
    EXPECT_EQ(MetricsOf(zero).tmHeight, MetricsOf(twelve).tmHeight);
    EXPECT_EQ(zero.Extent("Same width").cx, twelve.Extent("Same width").cx);
}

TEST(HeightRule, MetricsScaleExactlyBeyondTheRasterisingLimit) {
    // At 100 times the size, every length is 100 times as long within the rounding of each glyph.
    Page small(1, 1, White, {.Height = -200});
    Page large(1, 1, White, {.Height = -20000});
    const std::string text = "Scale";
    // The allowance is 100 for each character, so 500 for the five letters: one pixel of rounding
    // per letter at the small size, enlarged a hundredfold.
    EXPECT_NEAR(large.Extent(text).cx, 100.0 * small.Extent(text).cx, 100.0 * text.size());
    EXPECT_NEAR(MetricsOf(large).tmAscent, 100.0 * MetricsOf(small).tmAscent, 100.0);
    // A sum that overflowed into a negative value, or a glyph given up as too large, would show
    // here.
    EXPECT_GT(large.Extent(text).cx, 0);
}

struct ExtentCase {
    const char* Name;
    FontRequest Font;
};

class Extents : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(Extents, WidthIsTheSumOfTheCharacterAdvances) {
    Page page(1, 1, White, GetParam().Font);
    const std::string text = "Sum of advances: WAVE, fi, 0123!";
    LONG sum = 0;
    // Taking single bytes works because the text is ASCII. A longer UTF-8 sequence would be split
    // into invalid bytes and measured as something else.
    for (char c : text) sum += page.Extent(std::string(1, c)).cx;
    const SIZE whole = page.Extent(text);
    // "WAVE" and "fi" are in the text because kerning or a ligature would make the whole narrower
    // than its parts.
    EXPECT_EQ(whole.cx, sum);
    EXPECT_GT(whole.cx, 0);
}

TEST_P(Extents, EmptyTextHasNoWidthAndTheCellHeight) {
    Page page(1, 1, White, GetParam().Font);
    const SIZE empty = page.Extent("");
    EXPECT_EQ(empty.cx, 0);
    // The height comes from the font and not from the letters, so an empty string is as high as
    // any other.
    EXPECT_EQ(empty.cy, page.Extent("Hg").cy);
    EXPECT_GT(empty.cy, 0);
}

// The turned font, at 45 degrees, must pass the same checks: its extent is still the sum of
// advances by the cell height, not the box around the slanted text.
INSTANTIATE_TEST_SUITE_P(
    Fonts, Extents,
    ::testing::Values(ExtentCase{"Regular", {}}, ExtentCase{"Large", {.Height = -150}},
                      ExtentCase{"Bold", {.Weight = FW_BOLD}},
                      ExtentCase{"SynthesisedBold", {.Face = "DejaVu Math TeX Gyre", .Weight = 900}},
                      ExtentCase{"Italic", {.Italic = true}}, ExtentCase{"Turned", {.Escapement = 450}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Extents, SynthesisedBoldIsWiderThanRegular) {
    Page regular(1, 1, White, {.Height = -30, .Face = "DejaVu Math TeX Gyre"});
    Page bold(1, 1, White, {.Height = -30, .Face = "DejaVu Math TeX Gyre", .Weight = FW_BOLD});
    // Emboldening widens the advances too, so measuring has to allow for it or the extent would be
    // too small for what is drawn.
    EXPECT_GT(bold.Extent("Bold").cx, regular.Extent("Bold").cx);
}

TEST(Extents, ControlCharactersAndTheReplacementCharacterHaveAdvances) {
    Page page(1, 1);
    // An invalid byte draws as U+FFFD.
    EXPECT_EQ(page.Extent("a\xFF"
                          "b")
                  .cx,
              page.Extent("a\xEF\xBF\xBD"
                          "b")
                  .cx);
    // The test allows control characters to have no width, but they must not make the text
    // narrower.
    EXPECT_GE(page.Extent("a\t\r\n\x01"
                          "b")
                  .cx,
              page.Extent("ab").cx);
}

struct AliasCase {
    const char* Face;
    const char* SameAs;
};

class FaceAliases : public ::testing::TestWithParam<AliasCase> {};

TEST_P(FaceAliases, FaceDrawsLikeItsAlias) {
    Page face(1, 1, White, {.Height = -37, .Face = GetParam().Face});
    Page alias(1, 1, White, {.Height = -37, .Face = GetParam().SameAs});
    const std::string text = "The quick brown fox jumps over the lazy dog";
    // Equal widths over a sentence with the whole alphabet stand in for comparing the faces, whose
    // files are not visible from here.
    EXPECT_EQ(face.Extent(text).cx, alias.Extent(text).cx);
    EXPECT_EQ(MetricsOf(face).tmHeight, MetricsOf(alias).tmHeight);
    // The face name reads back what was set.
    EXPECT_STREQ(face.Font->Description.lfFaceName, GetParam().Face);
}

// The names cover classic names, one of them in lower case, metric substitutes such as Arial, and
// names that match nothing. The empty name and the invalid UTF-8 end at the default face like the
// unknown one.
INSTANTIATE_TEST_SUITE_P(
    Names, FaceAliases,
    ::testing::Values(AliasCase{"MS Sans Serif", "Liberation Sans"}, AliasCase{"Default", "Liberation Sans"},
                      AliasCase{"system", "Liberation Sans"}, AliasCase{"MS Shell Dlg", "Liberation Sans"},
                      AliasCase{"Microsoft Sans Serif", "Liberation Sans"},
                      AliasCase{"Arial", "Liberation Sans"}, AliasCase{"Times New Roman", "Liberation Serif"},
                      AliasCase{"Courier New", "Liberation Mono"},
                      AliasCase{"Nonexistent Face 12345", "Liberation Sans"},
                      AliasCase{"", "Liberation Sans"}, AliasCase{"\xFF\xFE not UTF-8", "Liberation Sans"},
                      AliasCase{"dejavu sans", "DejaVu Sans"}));

// This backs up the alias tests, which would also pass if all names led to one face.
TEST(FaceAliases, DistinctFacesMeasureDifferently) {
    Page sans(1, 1, White, {.Height = -37, .Face = "Liberation Sans"});
    Page mono(1, 1, White, {.Height = -37, .Face = "Liberation Mono"});
    EXPECT_NE(sans.Extent("iiiiWWWW").cx, mono.Extent("iiiiWWWW").cx);
}

TEST(FaceAliases, LongFaceNamesKeepThirtyOneBytes) {
    const std::string name(40, 'N');
    LOGFONT description{};
    // The fill covers the whole array, leaving no terminator. Creating the font must end the name
    // itself, which leaves 31 of the 32 bytes for letters.
    std::memset(description.lfFaceName, 'N', LF_FACESIZE);   // not terminated
    std::unique_ptr<GdiFont> font(CreateFontIndirect(&description));
    ASSERT_TRUE(font);
    EXPECT_EQ(std::string(font->Description.lfFaceName), name.substr(0, 31));
}

TEST(TextMetrics, DescribeTheFont) {
    Page page(1, 1, White,
              {.Height = -20, .Weight = FW_BOLD, .Italic = true, .Underline = true, .CharSet = 0});
    const TEXTMETRIC m = MetricsOf(page);
    EXPECT_EQ(m.tmWeight, FW_BOLD);
    EXPECT_EQ(m.tmItalic, 1);
    EXPECT_EQ(m.tmUnderlined, 1);
    EXPECT_EQ(m.tmStruckOut, 0);
    EXPECT_GT(m.tmAveCharWidth, 0);
    // The widest character may equal the average, as it can in a fixed-pitch font.
    EXPECT_GE(m.tmMaxCharWidth, m.tmAveCharWidth);
    EXPECT_EQ(m.tmDigitizedAspectY, 96);
}

TEST(TextMetrics, ANullFontMeasuresInTheDefaultFont) {
    Page page(1, 1);
    page.Dc.Font = nullptr;
    // Height 0 and the face System give the same measurements as having no font selected.
    Page twelve(1, 1, White, {.Height = 0, .Face = "System"});
    EXPECT_EQ(page.Extent("Default font").cx, twelve.Extent("Default font").cx);
    EXPECT_EQ(page.Extent("").cy, twelve.Extent("").cy);
}

TEST(TextMetrics, BadArgumentsFail) {
    Page page(1, 1);
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32(nullptr, "a", 1, &size));
    EXPECT_FALSE(GetTextExtentPoint32(&page.Dc, "a", 1, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32(&page.Dc, "a", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32(&page.Dc, nullptr, 3, &size));
    // A null text is accepted when the count is 0, as an empty string; with a count of 3 it fails.
    EXPECT_TRUE(GetTextExtentPoint32(&page.Dc, nullptr, 0, &size));
    EXPECT_FALSE(GetTextMetrics(&page.Dc, nullptr));
    EXPECT_FALSE(ExtTextOut(nullptr, 0, 0, 0, nullptr, "a", 1, nullptr));
    EXPECT_FALSE(ExtTextOut(&page.Dc, 0, 0, 0, nullptr, nullptr, 1, nullptr));
    EXPECT_FALSE(TextOut(&page.Dc, 0, 0, "a", -1));
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
}

}  // namespace
}  // namespace texttest
