// Textout: where it writes, with what, and what it puts back afterwards.
#include "TextScan.h"

namespace {

// Each test runs on its own fixture object, so pen, font and brush changes made by one test cannot
// reach the next. SetUp gives the painter a 220 x 90 image, and the scans below pass the same size
// to cover the whole picture.
class TextoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(p->CreateImage(220, 90), S_OK); }
    PainterRef p;
};

TEST_F(TextoutTest, OnlyATextWritesAtThePenPositionAndMovesThePenToItsEnd) {
    ASSERT_EQ(p->MoveTo(12, 20), S_OK);
    // Measured before the write, with the font the write will use: the omitted colour and style
    // and the size 0 leave the font as it is.
    const int32_t width = TextWidthOf(p.Get(), "Hello"), height = TextHeightOf(p.Get(), "Hello");
    ASSERT_EQ(WriteText(p.Get(), "Hello", Omitted(), 0, 0, 0, Omitted()), S_OK);
    // With other set, the scan takes every pixel that differs from the given colour, so ink is
    // found whatever colour the font has.
    const InkBox ink = ScanFor(p.Get(), 220, 90, "#FFFFFF", /*other=*/true);
    ASSERT_FALSE(ink.Empty());
    // Ink may overhang the text cell by one pixel on the left and right, but not above or below.
    EXPECT_TRUE(ink.Inside(12 - 1, 20, 12 + width + 1, 20 + height)) << ink;
    EXPECT_EQ(PenPosOf(p.Get()), (std::vector<int32_t>{12 + width, 20}));
    EXPECT_EQ(FontSizeOf(p.Get()), 8);
    EXPECT_EQ(FontStyleOf(p.Get()), 0);
}

TEST_F(TextoutTest, ColourSizeAndStyleHoldForThatOneCall) {
    ASSERT_EQ(p->Set_FontColor(Text("#00FF00").Get()), S_OK);
    ASSERT_EQ(p->Set_FontStyle(2), S_OK);
    // The baseline is taken at the stored size of 8. The call then passes 20, so taller ink shows
    // that the argument reached the drawing.
    const int32_t smallHeight = TextHeightOf(p.Get(), "Big");
    ASSERT_EQ(WriteText(p.Get(), "Big", Text("red"), 20, 10, 10, Int(1)), S_OK);
    const InkBox red = ScanFor(p.Get(), 220, 90, "#FF0000");
    EXPECT_GT(red.Height(), smallHeight);
    // Not one green pixel: the passed red replaced the stored font colour for the whole text.
    EXPECT_EQ(ScanFor(p.Get(), 220, 90, "#00FF00").Count, 0u);
    EXPECT_EQ(FontColorOf(p.Get()), "#00FF00");
    EXPECT_EQ(FontSizeOf(p.Get()), 8);
    EXPECT_EQ(FontStyleOf(p.Get()), 2);
}

TEST_F(TextoutTest, BoldStyleDrawsMoreInkThanRegular) {
    // The two texts differ in colour as well as in place, so one scan of the whole image per
    // colour counts each text alone.
    ASSERT_EQ(WriteText(p.Get(), "Weight", Text("red"), 14, 5, 5, Int(0)), S_OK);
    ASSERT_EQ(WriteText(p.Get(), "Weight", Text("blue"), 14, 5, 45, Int(1)), S_OK);
    EXPECT_GT(ScanFor(p.Get(), 220, 90, "#0000FF").Count, ScanFor(p.Get(), 220, 90, "#FF0000").Count);
}

struct PositionCase {
    int32_t X, Y;
    int32_t ExpectedX, ExpectedY;
};

class TextoutPosition : public TextoutTest, public ::testing::WithParamInterface<PositionCase> {};

// Each axis falls back by itself. With the pen at (30, 40), the case {-3, 5} takes x from the pen
// and y from the argument, so the text starts at (30, 5) and the pen ends at (30 + width, 5).
TEST_P(TextoutPosition, ZeroOrNegativeCoordinatesStandForThePenPosition) {
    const PositionCase& c = GetParam();
    ASSERT_EQ(p->MoveTo(30, 40), S_OK);
    const int32_t width = TextWidthOf(p.Get(), "At");
    ASSERT_EQ(WriteText(p.Get(), "At", Omitted(), 0, c.X, c.Y, Omitted()), S_OK);
    EXPECT_EQ(PenPosOf(p.Get()), (std::vector<int32_t>{c.ExpectedX + width, c.ExpectedY}));
    const InkBox ink = ScanFor(p.Get(), 220, 90, "#FFFFFF", true);
    EXPECT_GE(ink.Left, c.ExpectedX - 1);
    EXPECT_GE(ink.Top, c.ExpectedY);
}

INSTANTIATE_TEST_SUITE_P(Coordinates, TextoutPosition,
                         ::testing::Values(PositionCase{0, 50, 30, 50}, PositionCase{-3, 5, 30, 5},
                                           PositionCase{5, 0, 5, 40}, PositionCase{0, -1, 30, 40},
                                           PositionCase{7, 9, 7, 9}));

TEST_F(TextoutTest, AnEmptyColourArgumentWritesBlack) {
    ASSERT_EQ(p->Set_FontColor(Text("red").Get()), S_OK);
    // An empty variant counts as a given colour, unlike Omitted(): the text comes out black, not
    // in the stored red, and the red is back afterwards.
    OleVariant empty;
    ASSERT_EQ(WriteText(p.Get(), "Black", empty, 0, 10, 10, Omitted()), S_OK);
    EXPECT_GT(ScanFor(p.Get(), 220, 90, "#000000").Count, 0u);
    EXPECT_EQ(ScanFor(p.Get(), 220, 90, "#FF0000").Count, 0u);
    EXPECT_EQ(FontColorOf(p.Get()), "#FF0000");
}

// The colour is converted before anything is applied, so the size 30, the style 1 and the position
// (10, 10) of the failing call leave no trace.
TEST_F(TextoutTest, AColourThatCannotBeConvertedChangesNothing) {
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(WriteText(p.Get(), "Never", Text("#GG0000"), 30, 10, 10, Int(1)), E_UNEXPECTED);
    EXPECT_EQ(ScanFor(p.Get(), 220, 90, "#FFFFFF", true).Count, 0u);
    EXPECT_EQ(FontSizeOf(p.Get()), 8);
    EXPECT_EQ(FontStyleOf(p.Get()), 0);
    EXPECT_EQ(PenPosOf(p.Get()), (std::vector<int32_t>{0, 0}));
}

TEST_F(TextoutTest, AStyleThatIsNoIntegerFailsAfterColourAndSizeWereApplied) {
    // Clears the thread's pending error object, so the record taken below can only come from this
    // call.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(WriteText(p.Get(), "Never", Text("red"), 30, 10, 10, Text("bold")), E_UNEXPECTED);
    const auto record = TakeErrorRecord();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Description, "Could not convert variant of type (OleStr) into type (Integer)");
    EXPECT_EQ(ScanFor(p.Get(), 220, 90, "#FFFFFF", true).Count, 0u);
    // Arguments are applied in the order colour, size, style. The failure at the style ends the
    // call before drawing and before the font is put back, so red and 30 stay while the style
    // keeps its old 0.
    EXPECT_EQ(FontColorOf(p.Get()), "#FF0000");
    EXPECT_EQ(FontSizeOf(p.Get()), 30);
    EXPECT_EQ(FontStyleOf(p.Get()), 0);
}

TEST_F(TextoutTest, AStyleCodeOutsideTheTableKeepsTheStyle) {
    // Starts from 3, not the default 0, so a fall back to the default would show.
    ASSERT_EQ(p->Set_FontStyle(3), S_OK);
    for (int32_t code : {16, -1, 1000}) {
        ASSERT_EQ(WriteText(p.Get(), "Kept", Omitted(), 0, 10, 10, Int(code)), S_OK) << code;
        EXPECT_EQ(FontStyleOf(p.Get()), 3) << code;
    }
}

TEST_F(TextoutTest, TheSolidBrushMakesOpaqueCellsAndTheClearBrushLeavesThemTransparent) {
    ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->FillRect(Int(0).Get(), 0, 220, 90), S_OK);
    // White on a red ground makes the cell background visible to the scan.
    ASSERT_EQ(p->Set_BrushColor(Text("white").Get()), S_OK);
    const int32_t width = TextWidthOf(p.Get(), "Cells"), height = TextHeightOf(p.Get(), "Cells");
    ASSERT_EQ(WriteText(p.Get(), "Cells", Omitted(), 0, 10, 10, Omitted()), S_OK);
    const InkBox notRed = ScanFor(p.Get(), 220, 90, "#FF0000", true);
    EXPECT_EQ(notRed.Left, 10);
    EXPECT_EQ(notRed.Top, 10);
    EXPECT_EQ(notRed.Width(), width);
    EXPECT_EQ(notRed.Height(), height);
    // A count equal to the area of the box means that no red pixel is left inside it: the cells
    // are filled completely.
    EXPECT_EQ(notRed.Count, size_t(width) * size_t(height));

    ASSERT_EQ(p->Set_BrushStyle(Text("bsClear").Get()), S_OK);
    ASSERT_EQ(WriteText(p.Get(), "Cells", Omitted(), 0, 10, 50, Omitted()), S_OK);
    const InkBox white = ScanFor(p.Get(), 220, 90, "#FFFFFF");
    // The first text ends at 10 + height. White cells around the second one, which starts at y =
    // 50, would push the bottom edge of the white area past that.
    EXPECT_LT(white.Bottom, 10 + height + 1) << "no white cells around the second text";
}

TEST(TextoutWithoutImage, FailsWithoutAnErrorRecord) {
    PainterRef p;
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(WriteText(p.Get(), "x", Omitted(), 0, 1, 1, Omitted()), E_UNEXPECTED);
    OleString t("x");
    // A marker value: it must still be 7 after both failed getters, which shows that they leave
    // the output alone on failure.
    int32_t value = 7;
    EXPECT_EQ(p->Get_TextWidth(t.Get(), &value), E_UNEXPECTED);
    EXPECT_EQ(p->Get_TextHeight(t.Get(), &value), E_UNEXPECTED);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(p->WriteRectText(0, 0, 10, 10, 0, 0, t.Get()), E_UNEXPECTED);
    EXPECT_EQ(p->WriteRotatedText(t.Get(), 90), E_UNEXPECTED);
    EXPECT_FALSE(TakeErrorRecord().has_value());
}

}  // namespace
