// The canvas's defaults, its selection of pen, brush and font, and the settings' own rules.
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks what a canvas and its pen, brush and font report, and what they put into the device
// context. The fixture gives each test a new 20 by 10 bitmap. Tests of the selection change a
// setting, then draw or measure, since that is the step that brings the setting to the device, and
// only then query the context through Selected or the GDI getters. Pens, brushes and fonts are
// also tested alone by reading their GDI objects back with GetObject. CanvasText starts from a red
// surface, so that background, cells and letters can be counted apart.
class CanvasOnBitmap : public testing::Test {
protected:
    CanvasOnBitmap() { Bitmap.SetSize(20, 10); }
    TCanvas& Canvas() { return Bitmap.Canvas(); }
    HGDIOBJ Selected(UINT kind) { return GetCurrentObject(Canvas().Handle(), kind); }
    TBitmap Bitmap;
};

TEST_F(CanvasOnBitmap, HasTheDefaults) {
    TCanvas& canvas = Canvas();
    EXPECT_EQ(canvas.Pen().Color(), clBlack);
    EXPECT_EQ(canvas.Pen().Width(), 1);
    EXPECT_EQ(canvas.Pen().Style(), psSolid);
    EXPECT_EQ(canvas.Pen().Mode(), pmCopy);
    EXPECT_EQ(canvas.Brush().Color(), clWhite);
    EXPECT_EQ(canvas.Brush().Style(), bsSolid);
    EXPECT_EQ(canvas.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(canvas.Font().Size(), 8);
    // Eight points at 96 pixels per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus
    // sign marks a character height and not a cell height.
    EXPECT_EQ(canvas.Font().Height(), -11);
    EXPECT_EQ(canvas.Font().Charset(), DEFAULT_CHARSET);
    EXPECT_TRUE(canvas.Font().Style().Empty());
    EXPECT_EQ(canvas.Font().Pitch(), fpDefault);
    // The property keeps the system colour itself; it becomes a real colour only on its way to the
    // device.
    EXPECT_EQ(canvas.Font().Color(), clWindowText);
    EXPECT_EQ(canvas.CopyMode(), 0x00CC0020);
    EXPECT_EQ(canvas.TextFlags(), 0);
    EXPECT_EQ(canvas.PenPos(), (TPoint{0, 0}));
    EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 20, 10}));
}

TEST_F(CanvasOnBitmap, DrawingSelectsPenBrushAndTheirDeviceSettings) {
    TCanvas& canvas = Canvas();
    canvas.Pen().SetMode(pmXor);
    canvas.Brush().SetColor(clRed);
    canvas.Rectangle(1, 1, 5, 5);
    const HDC dc = canvas.Handle();
    EXPECT_EQ(Selected(OBJ_PEN), canvas.Pen().Handle());
    EXPECT_EQ(Selected(OBJ_BRUSH), canvas.Brush().Handle());
    EXPECT_EQ(GetROP2(dc), R2_XORPEN);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // The device's background colour follows the brush, so with a solid brush the gaps are filled
    // in red.
    EXPECT_EQ(GetBkColor(dc), RGB(255, 0, 0));
    canvas.Brush().SetStyle(bsCross);
    canvas.Rectangle(1, 1, 5, 5);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << "hatches and pen gaps show what is beneath";
    canvas.Font().SetColor(clWindowText);
    // Measuring depends on the selected font, so this call has to select it even though it draws
    // nothing.
    canvas.TextExtent("x");
    EXPECT_EQ(Selected(OBJ_FONT), canvas.Font().Handle());
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(CanvasOnBitmap, EveryPenModeBecomesItsMixMode) {
    const struct {
        TPenMode Mode;
        int Rop2;
    } cases[] = {{pmBlack, R2_BLACK},           {pmWhite, R2_WHITE},           {pmNop, R2_NOP},
                 {pmNot, R2_NOT},               {pmCopy, R2_COPYPEN},          {pmNotCopy, R2_NOTCOPYPEN},
                 {pmMergePenNot, R2_MERGEPENNOT}, {pmMaskPenNot, R2_MASKPENNOT}, {pmMergeNotPen, R2_MERGENOTPEN},
                 {pmMaskNotPen, R2_MASKNOTPEN}, {pmMerge, R2_MERGEPEN},        {pmNotMerge, R2_NOTMERGEPEN},
                 {pmMask, R2_MASKPEN},          {pmNotMask, R2_NOTMASKPEN},    {pmXor, R2_XORPEN},
                 {pmNotXor, R2_NOTXORPEN}};
    for (const auto& c : cases) {
        Canvas().Pen().SetMode(c.Mode);
        // The pen is already at (0, 0), so the line has no length; it is there to bring the mode
        // to the device.
        Canvas().LineTo(0, 0);
        EXPECT_EQ(GetROP2(Canvas().Handle()), c.Rop2) << int(c.Mode);
    }
}

TEST_F(CanvasOnBitmap, RefreshDeselectsAndTheNextOperationSelectsAgain) {
    TCanvas& canvas = Canvas();
    canvas.MoveTo(3, 4);
    // An empty text leaves no ink, so the black pixel checked further down can only come from the
    // line.
    canvas.TextOut(3, 4, "");
    // TextOut moves the pen, so the start of the line is set again.
    canvas.MoveTo(3, 4);
    canvas.LineTo(6, 4);
    canvas.Refresh();
    // Stock objects take the place of the canvas's own. GDI does not delete an object that is
    // still selected into a context, so the own ones must be out before they can be replaced or
    // freed.
    EXPECT_EQ(Selected(OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(Selected(OBJ_BRUSH), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(Selected(OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(canvas.PenPos(), (TPoint{6, 4})) << "the pen position stays";
    EXPECT_EQ(canvas.Pixels(4, 4), clBlack) << "nothing in the image changes";
    canvas.LineTo(6, 8);
    EXPECT_EQ(Selected(OBJ_PEN), canvas.Pen().Handle());
    EXPECT_EQ(Selected(OBJ_BRUSH), canvas.Brush().Handle());
    // The line went from the kept position (6, 4) to (6, 8), so (6, 6) lies on it.
    EXPECT_EQ(canvas.Pixels(6, 6), clBlack);
    canvas.TextWidth("abc");
    EXPECT_EQ(Selected(OBJ_FONT), canvas.Font().Handle());
}

TEST_F(CanvasOnBitmap, ChangingASelectedPenTakesEffectAtTheNextLine) {
    TCanvas& canvas = Canvas();
    canvas.LineTo(5, 0);
    // The pen is selected at this moment, so its old object has to give way to a new one before
    // the next line; the line already drawn stays black.
    canvas.Pen().SetColor(clRed);
    canvas.MoveTo(0, 2);
    canvas.LineTo(5, 2);
    EXPECT_EQ(canvas.Pixels(2, 2), clRed);
    EXPECT_EQ(canvas.Pixels(2, 0), clBlack);
    canvas.Brush().SetColor(clBlue);
    canvas.FillRect(TRect{0, 5, 3, 7});
    EXPECT_EQ(canvas.Pixels(1, 6), clBlue);
}

TEST_F(CanvasOnBitmap, TextOutMovesThePenToTheEndOfTheText) {
    TCanvas& canvas = Canvas();
    const int32_t width = canvas.TextWidth("Hi");
    canvas.TextOut(2, 3, "Hi");
    // The pen moves right by the measured width and stays at the y given to TextOut.
    EXPECT_EQ(canvas.PenPos(), (TPoint{2 + width, 3}));
    canvas.TextRect(TRect{0, 0, 4, 4}, 0, 0, "Hi");
    EXPECT_EQ(canvas.PenPos(), (TPoint{2 + width, 3})) << "TextRect leaves the pen";
    EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST_F(CanvasOnBitmap, PixelsOutsideTheBitmapReadAllBitsSet) {
    // All bits set is the value GDI's GetPixel returns for a point outside the clipping region.
    // Column 20 is the first one outside, since the columns run from 0 to 19.
    EXPECT_EQ(Canvas().Pixels(-1, 0), TColor(-1));
    EXPECT_EQ(Canvas().Pixels(20, 0), TColor(-1));
    Canvas().SetPixels(25, 25, clRed);   // changes nothing, fails nothing
    Canvas().SetPixels(19, 9, clBtnFace);
    // The system colour is resolved when it is written, so the pixel reads back as a plain colour
    // and not as clBtnFace.
    EXPECT_EQ(Canvas().Pixels(19, 9), TColor(GetSysColor(COLOR_BTNFACE)));
}

TEST(ColorToRGB, SystemColorsBecomeTheSystemsColours) {
    for (int index : {0, 5, 8, 13, 15, 24}) {
        EXPECT_EQ(ColorToRGB(SystemColor(index)), TColor(GetSysColor(index))) << index;
        // System colours carry a mark in the top byte, as in 0xFF000008, which makes them
        // negative; a resolved colour must have lost it.
        EXPECT_GE(ColorToRGB(SystemColor(index)), 0);
    }
    EXPECT_EQ(clWindowText, TColor(0xFF000008));
    EXPECT_EQ(ColorToRGB(clWindowText), TColor(GetSysColor(COLOR_WINDOWTEXT)));
}

TEST(ColorToRGB, OtherValuesPassUnchanged) {
    // clNone and clDefault pass through as well, so a caller cannot count on getting a drawable
    // colour back for them.
    for (TColor color : {clBlack, clWhite, clRed, TColor(0x123456), clNone, clDefault})
        EXPECT_EQ(ColorToRGB(color), color);
}

TEST(Pen, RefusesNegativeWidthsAndRebuildsItsObject) {
    TPen pen;
    // A negative width is ignored and the former width stays, while zero is accepted.
    pen.SetWidth(-3);
    EXPECT_EQ(pen.Width(), 1);
    pen.SetWidth(0);
    EXPECT_EQ(pen.Width(), 0);
    pen.SetColor(clRed);
    LOGPEN description{};
    // GetObject reads the GDI object and not the property, so this shows that Handle supplies an
    // object made after the change.
    ASSERT_NE(GetObject(pen.Handle(), int(sizeof description), &description), 0);
    EXPECT_EQ(description.lopnColor, RGB(255, 0, 0));
    pen.SetStyle(psDot);
    ASSERT_NE(GetObject(pen.Handle(), int(sizeof description), &description), 0);
    EXPECT_EQ(description.lopnStyle, PS_DOT);
}

TEST(Brush, ClearMakesWhiteAndAColourMakesSolid) {
    TBrush brush;
    brush.SetColor(clRed);
    brush.SetStyle(bsClear);
    // Making the brush clear overwrites its colour, so the red is lost.
    EXPECT_EQ(brush.Color(), clWhite);
    // Giving a clear brush a colour makes it solid, so whoever wants a clear brush has to set the
    // style last.
    brush.SetColor(clBlue);
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(brush.Color(), clBlue);
    brush.SetStyle(bsDiagCross);
    brush.SetColor(clRed);
    EXPECT_EQ(brush.Style(), bsDiagCross) << "only a clear brush turns solid";
    LOGBRUSH description{};
    ASSERT_NE(GetObject(brush.Handle(), int(sizeof description), &description), 0);
    EXPECT_EQ(description.lbStyle, BS_HATCHED);
    EXPECT_EQ(description.lbHatch, uintptr_t(HS_DIAGCROSS));
}

TEST(Font, SizeAndHeightFollowThePixelsPerInch) {
    // The height is -points * 96 / 72, rounded to the nearest pixel: 10 points are 13.33 and give
    // -13, 20 points are 26.67 and give -27. Reading the size back has to round too, since 13
    // pixels are 9.75 points and must read as 10.
    const struct {
        int32_t Points, Height;
    } cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {20, -27}, {72, -96}, {1, -1}};
    TFont font;
    ASSERT_EQ(font.PixelsPerInch(), 96);
    for (const auto& c : cases) {
        font.SetSize(c.Points);
        EXPECT_EQ(font.Height(), c.Height) << c.Points;
        EXPECT_EQ(font.Size(), c.Points) << c.Points;
    }
    font.SetHeight(20);   // a cell height reads back as a negative size
    // 20 * 72 / 96 is 15, with the sign turned round.
    EXPECT_EQ(font.Size(), -15);
    font.SetHeight(0);
    EXPECT_EQ(font.Size(), 0);
}

TEST(Font, NamesAreCutAtThirtyOneBytesOnACharacterBoundary) {
    // LOGFONT's face name has 32 characters including the terminator, which leaves 31 bytes. 30
    // bytes plus a two-byte character make 32, so the whole character goes and 30 bytes remain;
    // half a character would be invalid UTF-8. With 29 bytes before it the same character ends
    // exactly at 31, and just the "x" is cut.
    const struct {
        std::string Given, Kept;
    } cases[] = {
        {std::string(40, 'a'), std::string(31, 'a')},
        {std::string(31, 'b'), std::string(31, 'b')},
        {std::string(30, 'c') + "\xC3\xA9", std::string(30, 'c')},                // é would straddle
        {std::string(29, 'd') + "\xC3\xA9x", std::string(29, 'd') + "\xC3\xA9"},  // é fits
        {std::string(29, 'e') + "\xE2\x82\xAC", std::string(29, 'e')},            // € would straddle
        {"Arial", "Arial"},
    };
    for (const auto& c : cases) {
        TFont font;
        font.SetName(c.Given);
        EXPECT_EQ(font.Name(), c.Kept) << c.Given;
        EXPECT_LE(font.Name().size(), MaxFontNameBytes);
        LOGFONT description{};
        ASSERT_NE(GetObject(font.Handle(), int(sizeof description), &description), 0);
        // Compares up to the terminator, so it also shows that the name was ended properly inside
        // the struct.
        EXPECT_STREQ(description.lfFaceName, c.Kept.c_str());
    }
    TFont font;
    font.SetName("");
    EXPECT_EQ(font.Name(), "MS Sans Serif") << "an empty name is ignored";
}

TEST(Font, HandleDescribesTheSettings) {
    TFont font;
    font.SetName("Courier New");
    font.SetSize(12);
    font.SetStyle(TFontStyles{fsBold, fsUnderline});
    font.SetCharset(ANSI_CHARSET);
    font.SetPitch(fpFixed);
    LOGFONT description{};
    ASSERT_NE(GetObject(font.Handle(), int(sizeof description), &description), 0);
    EXPECT_EQ(description.lfHeight, -16);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_EQ(description.lfItalic, 0);
    EXPECT_EQ(description.lfUnderline, 1);
    EXPECT_EQ(description.lfCharSet, ANSI_CHARSET);
    // The two lowest bits hold the pitch, and 1 is FIXED_PITCH.
    EXPECT_EQ(description.lfPitchAndFamily & 3, 1);
    EXPECT_STREQ(description.lfFaceName, "Courier New");
    font.SetName("default");
    ASSERT_NE(GetObject(font.Handle(), int(sizeof description), &description), 0);
    EXPECT_STREQ(description.lfFaceName, "MS Sans Serif") << "Default stands for the default face";
}

TEST(Font, AnInstalledObjectSetsThePropertiesUntilOneOtherThanColourChanges) {
    TFont font;
    LOGFONT turned{};
    turned.lfHeight = -20;
    // 900 tenths of a degree are a quarter turn. The properties set here do not include an angle,
    // so the escapement tells the installed object, with 900, from a font built out of the
    // properties, with 0.
    turned.lfEscapement = turned.lfOrientation = 900;
    turned.lfWeight = 700;
    turned.lfItalic = 1;
    turned.lfCharSet = 238;
    std::strcpy(turned.lfFaceName, "Arial");
    const HFONT object = CreateFontIndirect(&turned);
    font.SetHandle(object);
    EXPECT_EQ(font.Handle(), object);
    EXPECT_EQ(font.Name(), "Arial");
    EXPECT_EQ(font.Height(), -20);
    EXPECT_EQ(font.Charset(), 238);
    EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsItalic}));
    font.SetColor(clRed);
    EXPECT_EQ(font.Handle(), object) << "the colour is not part of the object";
    font.SetName("Arial");   // the same face still stands for a font built from the properties
    LOGFONT named{};
    ASSERT_NE(GetObject(font.Handle(), int(sizeof named), &named), 0);
    EXPECT_EQ(named.lfEscapement, 0);
    // SetName has already replaced the first object, so a new one is installed to try the same
    // with the style.
    font.SetHandle(CreateFontIndirect(&turned));
    font.SetStyle(TFontStyles{});
    LOGFONT rebuilt{};
    ASSERT_NE(GetObject(font.Handle(), int(sizeof rebuilt), &rebuilt), 0);
    EXPECT_EQ(rebuilt.lfEscapement, 0);
    // The height taken over from the installed object stays in the properties, while its angle is
    // gone.
    EXPECT_EQ(rebuilt.lfHeight, -20);
}

TEST(FontStyles, AreBitsZeroToThree) {
    EXPECT_EQ(TFontStyles{fsBold}.Bits(), 1);
    EXPECT_EQ(TFontStyles{fsItalic}.Bits(), 2);
    EXPECT_EQ(TFontStyles{fsUnderline}.Bits(), 4);
    EXPECT_EQ(TFontStyles{fsStrikeOut}.Bits(), 8);
    // Bold is 1 and strikeout is 8, so the set is 9.
    EXPECT_EQ((TFontStyles{fsBold, fsStrikeOut}), TFontStyles::FromBits(9));
    // Bits above the four styles are dropped, so two sets with the same styles also compare equal.
    EXPECT_EQ(TFontStyles::FromBits(0xFF).Bits(), 0x0F);
}

TEST(Screen, TakesThePixelsPerInchAndListsFonts) {
    EXPECT_EQ(Screen().PixelsPerInch(), 96);
    const auto& fonts = Screen().Fonts();
    EXPECT_FALSE(fonts.empty());
    EXPECT_EQ(&fonts, &Screen().Fonts()) << "built once";
    for (const std::string& name : fonts) EXPECT_FALSE(name.empty());
}

}  // namespace

namespace {

// Right and Bottom are not counted, as usual for rectangles. The comparison is exact and Pixels
// gives plain colours, so a system colour has to be resolved by the caller first, as the tests do
// with GetSysColor.
int CountPixels(TCanvas& canvas, const TRect& area, TColor color) {
    int count = 0;
    for (int32_t y = area.Top; y < area.Bottom; ++y)
        for (int32_t x = area.Left; x < area.Right; ++x) count += canvas.Pixels(x, y) == color;
    return count;
}

class CanvasText : public testing::Test {
protected:
    CanvasText() {
        Bitmap.SetSize(60, 30);
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(Canvas().ClipRect());
        // White again after the red fill, so that text cells filled by the brush stand out from
        // the surface.
        Canvas().Brush().SetColor(clWhite);
    }
    TCanvas& Canvas() { return Bitmap.Canvas(); }
    TBitmap Bitmap;
};

TEST_F(CanvasText, ASolidBrushGivesOpaqueCellsAndAClearOneLetsTheRedShow) {
    const TSize extent = Canvas().TextExtent("HH");
    ASSERT_GT(extent.cx, 0);
    const TRect cells{0, 0, extent.cx, extent.cy};
    Canvas().TextOut(0, 0, "HH");
    EXPECT_GT(CountPixels(Canvas(), cells, clWhite), 0) << "cells in the brush colour";
    // In an opaque cell each pixel is either brush colour or letter, so no red may be left.
    EXPECT_EQ(CountPixels(Canvas(), cells, clRed), 0);
    Canvas().Brush().SetStyle(bsClear);
    // The second text goes below the first. Finding no white in its area requires that the first
    // cells end at row 15 or above.
    const TRect second{0, 15, extent.cx, 15 + extent.cy};
    Canvas().TextOut(0, 15, "HH");
    EXPECT_EQ(CountPixels(Canvas(), second, clWhite), 0);
    EXPECT_GT(CountPixels(Canvas(), second, clRed), 0) << "red between the letters";
    EXPECT_GT(CountPixels(Canvas(), second, TColor(GetSysColor(COLOR_WINDOWTEXT))), 0) << "the letters";
}

TEST_F(CanvasText, TextRectFillsWithTheBrushOrItsInverseUnlessClear) {
    const struct {
        TBrushStyle Style;
        // The colour expected in the whole rectangle. clBlue is 0xFF0000, so its inverse, used for
        // the hatched brush, is 0xFFFFFF & ~0xFF0000 = 0x00FFFF, a yellow; a clear brush leaves
        // the red surface.
        TColor Fill;
    } cases[] = {{bsSolid, clBlue}, {bsCross, TColor(0xFFFFFF & ~clBlue)}, {bsClear, clRed}};
    for (const auto& c : cases) {
        // The colour goes before the style, since a colour set on a clear brush would turn it
        // solid again.
        Canvas().Brush().SetColor(clBlue);
        Canvas().Brush().SetStyle(c.Style);
        const TRect area{10, 5, 30, 20};
        Canvas().TextRect(area, 10, 5, "");
        // The text is empty, so no letters disturb the count: all 20 * 15 = 300 pixels must have
        // the fill colour.
        EXPECT_EQ(CountPixels(Canvas(), area, c.Fill), area.Width() * area.Height()) << int(c.Style);
        EXPECT_EQ(Canvas().Pixels(9, 5), clRed) << "nothing outside the rectangle";
        // Repaints the area red for the next case, which the clear brush relies on. The brush is
        // made solid first, since a hatched one would not cover the area evenly.
        Canvas().Brush().SetStyle(bsSolid);
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(area);
    }
}

}  // namespace
