// WriteRectText's clipping and backgrounds, WriteRotatedText's landing, and measuring.
#include "TextScan.h"

namespace {

// Gives each test a new 220 by 160 image; the scans below pass the same size, so they cover every
// pixel.
class PainterTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(p->CreateImage(220, 160), S_OK); }
    // Paints the whole image and leaves the brush in that colour, so a test that needs another
    // brush sets it afterwards. A failed ASSERT leaves only this helper, not the calling test.
    void Fill(const std::string& colour) {
        ASSERT_EQ(p->Set_BrushColor(Text(colour).Get()), S_OK);
        ASSERT_EQ(p->FillRect(Int(0).Get(), 0, 220, 160), S_OK);
    }
    HRESULT WriteRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y,
                      const std::string& text) {
        OleString t(text);
        return p->WriteRectText(x1, y1, x2, y2, x, y, t.Get());
    }
    HRESULT Rotated(const std::string& text, int32_t angle) {
        OleString t(text);
        return p->WriteRotatedText(t.Get(), angle);
    }
    PainterRef p;
};

// The two corners may come in either order; the test sorts them before comparing.
struct RectCase {
    const char* Name;
    int32_t X1, Y1, X2, Y2;
};

class RectText : public PainterTextTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectText, ASolidBrushFillsTheRectangleAndTheTextIsCutAtItsEdges) {
    const RectCase& c = GetParam();
    Fill("red");
    ASSERT_EQ(p->Set_BrushColor(Text("blue").Get()), S_OK);
    // The pen is parked away from the text position (20, 20), so the last check can tell that
    // WriteRectText did not move it.
    ASSERT_EQ(p->MoveTo(3, 4), S_OK);
    ASSERT_EQ(WriteRect(c.X1, c.Y1, c.X2, c.Y2, 20, 20, "A long text cut off at the edge"), S_OK);
    const int32_t left = std::min(c.X1, c.X2), right = std::max(c.X1, c.X2);
    const int32_t top = std::min(c.Y1, c.Y2), bottom = std::max(c.Y1, c.Y2);
    // Everything that is not red counts as painted, so blue background and black text are measured
    // together. Right and Bottom are exclusive: for 20, 20, 30, 40 the box is 10 by 20 and Count
    // must be 200, which leaves no room for gaps inside or ink outside.
    const InkBox painted = ScanFor(p.Get(), 220, 160, "#FF0000", /*other=*/true);
    EXPECT_EQ(painted.Left, left);
    EXPECT_EQ(painted.Top, top);
    EXPECT_EQ(painted.Right, right);
    EXPECT_EQ(painted.Bottom, bottom);
    EXPECT_EQ(painted.Count, size_t(right - left) * size_t(bottom - top));
    EXPECT_GT(ScanFor(p.Get(), 220, 160, "#000000").Count, 0u) << "some text inside";
    EXPECT_EQ(PenPosOf(p.Get()), (std::vector<int32_t>{3, 4}));
}

// The second case is the first with its corners exchanged, so both must give the same box. The
// text is too long for the narrow ones and has to be cut.
INSTANTIATE_TEST_SUITE_P(Rectangles, RectText,
                         ::testing::Values(RectCase{"TenPixelsWide", 20, 20, 30, 40},
                                           RectCase{"CornersSwapped", 30, 40, 20, 20},
                                           RectCase{"Wide", 15, 18, 200, 45}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PainterTextTest, RectTextWithAClearBrushLeavesTheGround) {
    Fill("red");
    // Set after Fill, so that the ground is still painted with the earlier brush style.
    ASSERT_EQ(p->Set_BrushStyle(Text("bsClear").Get()), S_OK);
    ASSERT_EQ(WriteRect(10, 10, 200, 60, 12, 12, "Transparent"), S_OK);
    // Fill left no white anywhere, so a white pixel here could only come from an opaque text
    // background.
    EXPECT_EQ(ScanFor(p.Get(), 220, 160, "#FFFFFF").Count, 0u);
    const InkBox ink = ScanFor(p.Get(), 220, 160, "#FF0000", true);
    EXPECT_GT(ink.Count, 0u);
    EXPECT_TRUE(ink.Inside(10, 10, 200, 60));
}

// The inverse is taken per channel: #FFFFFF minus #0000FF gives #FFFF00. Only the outer edges of
// the yellow are compared, not its count, because the text covers part of it.
TEST_F(PainterTextTest, RectTextWithAHatchedBrushHasTheInverseColourAsBackground) {
    Fill("white");
    ASSERT_EQ(p->Set_BrushColor(Text("#0000FF").Get()), S_OK);
    ASSERT_EQ(p->Set_BrushStyle(Text("bsCross").Get()), S_OK);
    ASSERT_EQ(WriteRect(10, 10, 60, 40, 12, 12, "Hatch"), S_OK);
    const InkBox yellow = ScanFor(p.Get(), 220, 160, "#FFFF00");
    EXPECT_EQ(yellow.Left, 10);
    EXPECT_EQ(yellow.Top, 10);
    EXPECT_EQ(yellow.Right, 60);
    EXPECT_EQ(yellow.Bottom, 40);
}

// At 90 degrees the ink goes up from (100, 130), yet the pen advances to the right by the text
// width, as it would for level text.
TEST_F(PainterTextTest, RotatedTextRunsUpFromThePenAndThePenMovesRight) {
    ASSERT_EQ(p->Set_FontStyle(1), S_OK);
    ASSERT_EQ(p->Set_FontSize(12), S_OK);
    ASSERT_EQ(p->MoveTo(100, 130), S_OK);
    // Has to be measured before Rotated, which drops the bold style; the later, narrower width is
    // the one the pen moves by.
    const int32_t width = TextWidthOf(p.Get(), "Upwards");   // bold, before the turn
    ASSERT_EQ(Rotated("Upwards", 90), S_OK);
    EXPECT_EQ(FontStyleOf(p.Get()), 0) << "the turned font has no style";
    EXPECT_EQ(FontSizeOf(p.Get()), 12);
    const int32_t turnedWidth = TextWidthOf(p.Get(), "Upwards");
    const int32_t height = TextHeightOf(p.Get(), "Upwards");
    EXPECT_LT(turnedWidth, width);
    EXPECT_EQ(PenPosOf(p.Get()), (std::vector<int32_t>{100 + turnedWidth, 130}));
    const InkBox ink = ScanFor(p.Get(), 220, 160, "#FFFFFF", true);
    // The turned text swaps its extents: the cell height runs to the right of x = 100 and the
    // width runs up from y = 130. One pixel of slack is allowed on each side.
    EXPECT_TRUE(ink.Inside(99, 130 - turnedWidth - 1, 100 + height + 1, 131)) << ink;
    EXPECT_GT(ink.Height(), ink.Width());
}

TEST_F(PainterTextTest, TheTurnedFontStaysForOneMoreTextoutOnly) {
    ASSERT_EQ(p->MoveTo(40, 150), S_OK);
    // An empty string leaves no ink but still selects the turned font, so the red pixels scanned
    // later belong to the next call alone.
    ASSERT_EQ(Rotated("", 90), S_OK);
    // A colour keeps the turned font; the restoring of size and style after the call does not.
    ASSERT_EQ(WriteText(p.Get(), "Still up", Text("red"), 0, 0, 0, Omitted()), S_OK);
    ASSERT_EQ(WriteText(p.Get(), "Flat again", Text("blue"), 0, 60, 20, Omitted()), S_OK);
    // Separate colours let both strings be measured in one image; the taller box is the upright
    // text and the wider box the level one.
    const InkBox up = ScanFor(p.Get(), 220, 160, "#FF0000");
    const InkBox flat = ScanFor(p.Get(), 220, 160, "#0000FF");
    EXPECT_GT(up.Height(), up.Width()) << up;
    EXPECT_GT(flat.Width(), flat.Height()) << flat;
}

TEST_F(PainterTextTest, TheTurnedFontKeepsFaceSizeAndCharacterSet) {
    OleString face("Liberation Serif");
    ASSERT_EQ(p->Set_FontName(face.Get()), S_OK);
    ASSERT_EQ(p->Set_FontSize(15), S_OK);
    ASSERT_EQ(p->Set_FontCharset(Text("GREEK_CHARSET").Get()), S_OK);
    // A style other than 0 is set first, so that reading 0 after the turn shows it was dropped
    // while face, size and character set stayed.
    ASSERT_EQ(p->Set_FontStyle(14), S_OK);
    for (int32_t angle : {30, 60}) {   // the second turn starts from the first one's font
        ASSERT_EQ(Rotated("Kept", angle), S_OK);
        BSTR text = nullptr;
        ASSERT_EQ(p->Get_FontName(&text), S_OK);
        EXPECT_EQ(AnsiFromBstr(text), "Liberation Serif");
        // The caller owns the returned BSTR, so each pass frees its own.
        SysFreeString(text);
        EXPECT_EQ(FontSizeOf(p.Get()), 15);
        EXPECT_EQ(FontStyleOf(p.Get()), 0);
        EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_FontCharset(r); }), "GREEK_CHARSET");
    }
}

// Covers negative angles, more than a full turn and both ends of int32_t; INT32_MIN has no
// positive counterpart, so code that negates the angle must allow for it. Only the result code is
// checked, and the pen is not put back between calls.
TEST_F(PainterTextTest, AnyAngleDraws) {
    ASSERT_EQ(p->MoveTo(110, 80), S_OK);
    for (int32_t angle : {0, 45, 180, 270, 360, -90, 1000, INT32_MAX, INT32_MIN})
        EXPECT_EQ(Rotated("Angle", angle), S_OK) << angle;
}

// A half turn about the pen at (150, 100) puts the text to its left and above it, so the box spans
// x from 150 - width to 150 and y from 100 - height to 100, plus one pixel of slack.
TEST_F(PainterTextTest, HalfTurnWritesLeftwardsAboveThePen) {
    ASSERT_EQ(p->MoveTo(150, 100), S_OK);
    const int32_t width = TextWidthOf(p.Get(), "Mirror"), height = TextHeightOf(p.Get(), "Mirror");
    ASSERT_EQ(Rotated("Mirror", 180), S_OK);
    const InkBox ink = ScanFor(p.Get(), 220, 160, "#FFFFFF", true);
    EXPECT_TRUE(ink.Inside(150 - width - 1, 100 - height - 1, 151, 101)) << ink;
}

// The width of "ab" must equal the separate widths of "a" and "b", so no kerning may enter the
// measurement.
TEST_F(PainterTextTest, WidthsAddUpAndHeightsAreTheCellHeight) {
    EXPECT_EQ(TextWidthOf(p.Get(), ""), 0);
    EXPECT_EQ(TextWidthOf(p.Get(), "ab"), TextWidthOf(p.Get(), "a") + TextWidthOf(p.Get(), "b"));
    const int32_t height = TextHeightOf(p.Get(), "x");
    EXPECT_GT(height, 0);
    // The height comes from the font and not from the glyphs: a full stop measures as tall as
    // "Ag", and so do the two- and three-byte UTF-8 characters at the end.
    for (const char* text : {"Ag", "|", ".", "\xC3\x89\xE2\x82\xAC"})
        EXPECT_EQ(TextHeightOf(p.Get(), text), height);
    ASSERT_EQ(p->Set_FontSize(24), S_OK);
    EXPECT_GT(TextHeightOf(p.Get(), "x"), height);
}

}  // namespace
