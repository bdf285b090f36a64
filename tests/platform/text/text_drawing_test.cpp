// Where text puts its ink and what it paints around it.
#include "TextFixture.h"

namespace texttest {
namespace {

// Draws text on small in-memory pages and reads the pixels back to check where ink and background
// landed. A test builds a Page, sets colours and modes on its Dc, draws, and then takes bounds,
// counts or the set of colours from the result. Page.Extent gives the size that the ink or the
// fill is held against. Boxes leave out their right and bottom edges, so a box from 10 to 10 + cx
// is cx pixels wide. Where two drawings must agree, they go on separate pages of the same size and
// ground.
struct DrawCase {
    const char* Name;
    FontRequest Font;
    const char* Text;
};

class InkInsideTheCell : public ::testing::TestWithParam<DrawCase> {};

TEST_P(InkInsideTheCell, OnlyTextColourInsideTheTextBox) {
    const DrawCase& c = GetParam();
    Page page(400, 120, White, c.Font);
    page.Dc.TextColor = Red;
    const SIZE extent = page.Extent(c.Text);
    ASSERT_TRUE(page.Draw(20, 30, c.Text));

    const Box ink = BoxOf(page, Red);
    ASSERT_FALSE(ink.Empty());
    // Glyphs may overhang their advance by a pixel (italic ones by a little more).
    const int slack = c.Font.Italic ? extent.cy / 4 : 1;
    // The slack widens the box to the left and right only; above and below, the ink must keep to
    // the cell exactly. An italic cell 20 pixels high gives a slack of 5, so the box starts at x
    // 15.
    const Box cell{20 - slack, 30, 20 + extent.cx + slack, 30 + extent.cy};
    EXPECT_TRUE(ink.Inside(cell)) << ink << " not inside " << cell;
    // A lower bound is needed as well, because a single drawn letter would also lie inside the
    // cell.
    EXPECT_GT(ink.Width(), extent.cx / 2);
    // Aliased text in transparent mode adds its own colour and nothing else.
    EXPECT_EQ(ColoursOf(page), (std::set<COLORREF>{White, Red}));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, InkInsideTheCell,
    ::testing::Values(DrawCase{"Regular", {}, "Hello, World"},
                      DrawCase{"CellHeight", {.Height = 30}, "Quick brown fox"},
                      DrawCase{"DefaultHeight", {.Height = 0}, "Default height"},
                      DrawCase{"OwnBold", {.Weight = FW_BOLD}, "Bold text"},
                      DrawCase{"OwnItalic", {.Italic = true}, "Italic text"},
                      DrawCase{"Serif", {.Height = -20, .Face = "Liberation Serif"}, "Serif face"},
                      DrawCase{"Mono", {.Face = "Courier New"}, "Mono face"},
                      DrawCase{
                          "SynthesisedBold", {.Face = "DejaVu Math TeX Gyre", .Weight = FW_BOLD}, "Bold"},
                      DrawCase{"ClassicName", {.Face = "MS Sans Serif"}, "Classic"},
                      DrawCase{"Unknown", {.Face = "No Such Face At All"}, "Unknown face"},
                      DrawCase{"Underlined", {.Underline = true}, "Underlined"},
                      DrawCase{"StruckOut", {.StrikeOut = true}, "Struck out"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextBackground, OpaqueModeFillsTheCellBoxWithTheBackgroundColour) {
    Page page(300, 80, Red);
    page.Dc.BkMode = OPAQUE;
    page.Dc.BkColor = Blue;
    page.Dc.TextColor = Black;
    const std::string text = "Opaque cells";
    const SIZE extent = page.Extent(text);
    ASSERT_TRUE(page.Draw(10, 20, text));

    const Box cell{10, 20, 10 + extent.cx, 20 + extent.cy};
    // With the last argument true, BoxOf bounds the pixels that are not red, which takes in fill
    // and letters together. The four equal edges therefore also show that no letter sticks out of
    // the cell.
    const Box notRed = BoxOf(page, Red, /*other=*/true);
    EXPECT_EQ(notRed.Left, cell.Left);
    EXPECT_EQ(notRed.Top, cell.Top);
    EXPECT_EQ(notRed.Right, cell.Right);
    EXPECT_EQ(notRed.Bottom, cell.Bottom);
    // The bounds alone would not reveal holes in the fill; a count of zero red pixels does.
    EXPECT_EQ(CountOf(page, Red, cell), 0u);
    EXPECT_GT(CountOf(page, Black, cell), 0u);
    EXPECT_EQ(ColoursOf(page), (std::set<COLORREF>{Red, Blue, Black}));
}

TEST(TextBackground, TransparentModeLeavesTheGroundBetweenLetters) {
    Page page(300, 80, Red);
    page.Dc.BkMode = TRANSPARENT;
    page.Dc.BkColor = Blue;
    const std::string text = "Transparent";
    const SIZE extent = page.Extent(text);
    ASSERT_TRUE(page.Draw(10, 20, text));
    const Box cell{10, 20, 10 + extent.cx, 20 + extent.cy};
    // Blue is set as the background colour just so that a fill made by mistake would show up here.
    EXPECT_EQ(CountOf(page, Blue, WholePage(page)), 0u);
    EXPECT_GT(CountOf(page, Red, cell), CountOf(page, Black, cell));
}

TEST(TextBackground, EmptyTextInOpaqueModePaintsNothing) {
    Page page(50, 50, Red);
    page.Dc.BkMode = OPAQUE;
    page.Dc.BkColor = Blue;
    // Drawing an empty string succeeds. Its cell has no width, so even opaque mode has nothing to
    // fill.
    ASSERT_TRUE(page.Draw(10, 10, ""));
    EXPECT_EQ(ColoursOf(page), (std::set<COLORREF>{Red}));
}

struct RectCase {
    const char* Name;
    RECT Rect;   // as passed, possibly with its corners swapped
    Box Ordered;
};

class OpaqueRectangle : public ::testing::TestWithParam<RectCase> {};

TEST_P(OpaqueRectangle, FillsTheRectangleWithTheBackgroundColour) {
    const RectCase& c = GetParam();
    Page page(200, 100, Red);
    page.Dc.BkColor = Green;
    ASSERT_TRUE(page.Draw(30, 30, "Box", ETO_OPAQUE, &c.Rect));
    const Box green = BoxOf(page, Green);
    EXPECT_EQ(green.Left, c.Ordered.Left);
    EXPECT_EQ(green.Top, c.Ordered.Top);
    EXPECT_EQ(green.Right, c.Ordered.Right);
    EXPECT_EQ(green.Bottom, c.Ordered.Bottom);
    // Letters in the text colour may lie on the green, so the check is that no red is left, not
    // that all pixels are green.
    EXPECT_EQ(CountOf(page, Red, c.Ordered), 0u);
}

// The last case reaches past the 200 by 100 page on all four sides, so the fill is cut to {0, 0,
// 200, 100}.
INSTANTIATE_TEST_SUITE_P(Corners, OpaqueRectangle,
                         ::testing::Values(RectCase{"Ordered", {5, 10, 150, 70}, {5, 10, 150, 70}},
                                           RectCase{"Swapped", {150, 70, 5, 10}, {5, 10, 150, 70}},
                                           RectCase{"PastTheEdges", {-50, -50, 500, 500}, {0, 0, 200, 100}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TextClipping, ClippedTextMatchesUnclippedTextInsideTheRectangle) {
    const std::string text = "A rather long text that runs past the rectangle";
    Page whole(400, 60, White);
    ASSERT_TRUE(whole.Draw(5, 10, text));
    // The second rectangle is the first with its corners swapped, and both must clip alike.
    for (RECT rect : {RECT{20, 12, 60, 25}, RECT{60, 25, 20, 12}}) {
        Page clipped(400, 60, White);
        ASSERT_TRUE(clipped.Draw(5, 10, text, ETO_CLIPPED, &rect));
        const Box inside{20, 12, 60, 25};
        EXPECT_TRUE(BoxOf(clipped, Black).Inside(inside)) << BoxOf(clipped, Black);
        // Comparing pixel by pixel shows that letters are cut at the edge. Dropping or moving a
        // letter that crosses the edge would still pass the bounds check above.
        for (int32_t y = inside.Top; y < inside.Bottom; ++y)
            for (int32_t x = inside.Left; x < inside.Right; ++x) ASSERT_EQ(clipped.At(x, y), whole.At(x, y));
    }
}

TEST(TextClipping, OpaqueAndClippedTogetherStayInsideTheRectangle) {
    Page page(300, 60, Red);
    page.Dc.BkMode = OPAQUE;
    page.Dc.BkColor = Blue;
    const RECT rect{10, 5, 40, 50};
    // The text starts at x 0, ten pixels left of the rectangle, so the fill behind the letters has
    // to be cut as well as the letters.
    ASSERT_TRUE(page.Draw(0, 10, "Wide opaque text", ETO_CLIPPED | ETO_OPAQUE, &rect));
    const Box inside{10, 5, 40, 50};
    EXPECT_TRUE(BoxOf(page, Blue).Inside(inside));
    EXPECT_TRUE(BoxOf(page, Black).Inside(inside));
    EXPECT_EQ(CountOf(page, Red, inside), 0u);
}

TEST(TextClipping, AnEmptyOrOutsideRectangleClipsEverything) {
    // The first rectangle has no width and the second no height; the other two lie wholly off the
    // 200 by 50 page. Drawing still reports success in all four cases.
    for (RECT rect : {RECT{30, 10, 30, 40}, RECT{5, 20, 90, 20}, RECT{-100, -100, -10, -10}, RECT{500, 5, 900, 40}}) {
        Page page(200, 50, Red);
        page.Dc.BkMode = OPAQUE;
        page.Dc.BkColor = Blue;
        ASSERT_TRUE(page.Draw(10, 10, "Nothing shows", ETO_CLIPPED | ETO_OPAQUE, &rect));
        EXPECT_EQ(ColoursOf(page), (std::set<COLORREF>{Red}));
    }
}

TEST(TextClipping, FlagsWithoutEffectDrawAsPlainText) {
    const std::string text = "Same pixels";
    Page plain(200, 40);
    ASSERT_TRUE(plain.Draw(4, 4, text));
    for (UINT flag :
         {ETO_RTLREADING, ETO_NUMERICSLOCAL, ETO_NUMERICSLATIN, ETO_IGNORELANGUAGE, ETO_PDY, ETO_CLIPPED}) {
        Page flagged(200, 40);
        // The rectangle is null, so ETO_CLIPPED has nothing to clip to and the whole text appears.
        ASSERT_TRUE(flagged.Draw(4, 4, text, flag, nullptr));
        EXPECT_EQ(flagged.Bitmap.Pixels, plain.Bitmap.Pixels) << "flag " << flag;
    }
}

TEST(TextMixMode, TextIgnoresThePensMixMode) {
    const std::string text = "Mix modes";
    Page copy(200, 40, Green);
    copy.Dc.TextColor = Blue;
    ASSERT_TRUE(copy.Draw(4, 4, text));
    // If the mode were applied, R2_NOP would leave the page green and R2_BLACK would draw black
    // letters, so equal pixels show that it is ignored.
    for (int mode : {R2_XORPEN, R2_NOP, R2_NOT, R2_BLACK, R2_MERGEPEN}) {
        Page mixed(200, 40, Green);
        mixed.Dc.TextColor = Blue;
        mixed.Dc.Rop2 = mode;
        ASSERT_TRUE(mixed.Draw(4, 4, text));
        EXPECT_EQ(mixed.Bitmap.Pixels, copy.Bitmap.Pixels) << "mode " << mode;
    }
}

TEST(TextLines, UnderlineAndStrikeOutSpanTheTextWidth) {
    struct LineCase {
        FontRequest Font;
        double LowestFraction, HighestFraction;   // where the line may lie, as a fraction of the cell
    };
    for (const LineCase& c : {LineCase{{.Height = -40, .Underline = true}, 0.7, 1.0},
                              LineCase{{.Height = -40, .StrikeOut = true}, 0.3, 0.8}}) {
        Page page(400, 80, White, c.Font);
        // Between the letters, the line is the only ink.
        const std::string gaps = "i  i";
        const SIZE extent = page.Extent(gaps);
        ASSERT_TRUE(page.Draw(10, 10, gaps));
        // Some row holds a run of ink as long as the text: the line, across the gaps.
        bool found = false;
        for (int32_t y = 10; y < 10 + extent.cy && !found; ++y) {
            // The box is one row high and cx wide, so a count of cx means that the row is inked
            // without a gap. Rows that cross only the letters fall short because of the spaces.
            const size_t run = CountOf(page, Black, Box{10, y, 10 + extent.cx, y + 1});
            if (run == size_t(extent.cx)) {
                found = true;
                // The loop stops at the first full row, so this places the top of the line. In a
                // cell 46 pixels high, a line starting 40 rows down gives about 0.87, inside the
                // underline's range of 0.7 to 1.0.
                const double fraction = double(y - 10) / extent.cy;
                EXPECT_GE(fraction, c.LowestFraction);
                EXPECT_LE(fraction, c.HighestFraction);
            }
        }
        // If no full row turned up, the range checks above would not have run, and the test would
        // pass without a line.
        EXPECT_TRUE(found);
    }
}

}  // namespace
}  // namespace texttest
