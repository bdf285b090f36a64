// Bitmap sizes, white fill, failure atomicity, rows, deep copies and pixel-format conversions.
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

namespace {

// Checks that a TBitmap keeps its size, pixels, format and handle consistent while it is resized,
// assigned, converted and drawn. The tests mostly write pixels through the canvas and read them
// back through PixelAt, so they compare what a caller sees; one scan line test also looks at the
// raw row bytes. The conversion suite sends each ordered pair of formats through PaintPattern and
// ExpectPattern, which must keep the same colour formula. SimulatedScreen changes a global screen
// depth and puts 24 back in its destructor.
TColor PixelAt(TBitmap& bitmap, int32_t x, int32_t y) { return bitmap.Canvas().Pixels(x, y); }

// ASSERT_EQ leaves this function at the first wrong pixel, so a bad bitmap gives one message and
// not one for each pixel; the calling test still goes on. On an empty bitmap the loops do not run
// and nothing is checked, so the bitmap needs a size first.
void ExpectAllPixels(TBitmap& bitmap, TColor expected) {
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            ASSERT_EQ(PixelAt(bitmap, x, y), expected) << "at " << x << "," << y;
}

TEST(BitmapSize, BothSidesMakeAWhiteDeviceBitmap) {
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetWidth(7);
    EXPECT_TRUE(bitmap.Empty()) << "one side alone makes no pixels";
    EXPECT_EQ(bitmap.Width(), 7);
    EXPECT_EQ(bitmap.Height(), 0);
    bitmap.SetHeight(3);
    ASSERT_FALSE(bitmap.Empty());
    EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
    EXPECT_NE(bitmap.Handle(), nullptr);
    ExpectAllPixels(bitmap, clWhite);
}

TEST(BitmapSize, AZeroSideEmptiesTheBitmap) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.SetWidth(0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
    // Only the width was set to zero, so the height keeps its 4 although no pixels are left.
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(bitmap.Handle(), nullptr);
    EXPECT_EQ(bitmap.Canvas().ClipRect(), (TRect{0, 0, 0, 0})) << "an empty bitmap has nothing to draw on";
}

TEST(BitmapSize, ResizeKeepsTheTopLeftAndWhitensTheRest) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.Canvas().SetPixels(1, 1, clRed);
    bitmap.Canvas().SetPixels(3, 3, clBlue);
    // This goes from 4 by 4 to 6 by 2, wider and shorter in one call: columns 4 and 5 are new and
    // must be white, and row 3 with the blue pixel is dropped.
    bitmap.SetSize(6, 2);
    EXPECT_EQ(PixelAt(bitmap, 1, 1), clRed);
    EXPECT_EQ(PixelAt(bitmap, 5, 0), clWhite);
    // Row 3 exists again from here on, but as new area, so it has to be whitened even if old
    // memory were reused.
    bitmap.SetHeight(5);
    EXPECT_EQ(PixelAt(bitmap, 1, 1), clRed);
    EXPECT_EQ(PixelAt(bitmap, 3, 3), clWhite) << "the cut-off part does not come back";
}

TEST(BitmapSize, ResizeKeepsAnIndexedFormat) {
    TBitmap bitmap;
    // Set while there are no pixels yet, so the bitmap has to remember the format until SetSize
    // creates them.
    bitmap.SetPixelFormat(pf8bit);
    bitmap.SetSize(3, 3);
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    ExpectAllPixels(bitmap, clWhite);
    bitmap.Canvas().SetPixels(0, 0, clRed);
    bitmap.SetWidth(5);
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), clRed);
    // Column 4 was added by the resize; in an indexed bitmap the fill has to use the palette index
    // that stands for white.
    EXPECT_EQ(PixelAt(bitmap, 4, 2), clWhite);
}

// A size that SetSize must refuse, because a side is negative or too large.
struct TImpossibleSize {
    int32_t Width, Height;
};

class BitmapImpossibleSize : public testing::TestWithParam<TImpossibleSize> {};

TEST_P(BitmapImpossibleSize, FailsAndLeavesTheBitmapAsItWas) {
    TBitmap bitmap;
    bitmap.SetSize(10, 5);
    bitmap.Canvas().SetPixels(2, 3, clRed);
    // Kept to show that the same GDI object is still in place afterwards, and not a rebuilt one
    // with equal pixels.
    const HBITMAP before = bitmap.Handle();
    const auto start = std::chrono::steady_clock::now();
    try {
        bitmap.SetSize(GetParam().Width, GetParam().Height);
        // FAIL returns from the test, so an accepted size is reported here and the checks below do
        // not run on a changed bitmap.
        FAIL() << "the size was accepted";
    } catch (const EOutOfResources& failure) {
        EXPECT_EQ(failure.Message(), "Out of system resources");
    }
    // Refused before any memory is touched, so it cannot take long; far more than enough here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(bitmap.Width(), 10);
    EXPECT_EQ(bitmap.Height(), 5);
    EXPECT_EQ(bitmap.Handle(), before);
    EXPECT_EQ(PixelAt(bitmap, 2, 3), clRed);
}

// 70000 by 1 would need little memory, so it is the length of the side that is refused. 100000 by
// 100000 is 10000000000 pixels, which cut to 32 bits would be 1410065408, a positive number that
// looks harmless; the product therefore has to be judged in a wider type or the sides one by one.
INSTANTIATE_TEST_SUITE_P(Sizes, BitmapImpossibleSize,
                         testing::Values(TImpossibleSize{-1, 5}, TImpossibleSize{10, -7},
                                         TImpossibleSize{100000, 100000}, TImpossibleSize{70000, 1},
                                         TImpossibleSize{65535, 65535}));

TEST(BitmapSize, ANegativeSideFailsEvenWhileTheOtherIsZero) {
    TBitmap bitmap;
    // The height is still zero, so the area is zero too: the sign has to be checked before the
    // bitmap is treated as merely empty.
    EXPECT_THROW(bitmap.SetWidth(-5), EOutOfResources);
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_TRUE(bitmap.Empty());
}

TEST(BitmapScanLine, RowsOutsideTheBitmapAreRefused) {
    TBitmap bitmap;
    EXPECT_THROW(bitmap.ScanLine(0), EInvalidGraphic) << "an empty bitmap has no rows";
    bitmap.SetSize(3, 4);
    // With four rows, 4 is the first index past the end and -1 the last one before the start.
    for (int32_t y : {-1, 4, 1000, -100000}) EXPECT_THROW(bitmap.ScanLine(y), EInvalidGraphic) << y;
    // This second call only reads the message. It would pass silently if nothing were thrown, but
    // the loop above already demands the exception for row 4.
    try {
        bitmap.ScanLine(4);
    } catch (const EInvalidGraphic& failure) {
        EXPECT_EQ(failure.Message(), "Scan line index out of range");
    }
}

TEST(BitmapScanLine, ADeviceBitmapBecomesASectionOfItsDepthWithItsPixels) {
    TBitmap bitmap;
    bitmap.SetSize(5, 3);
    bitmap.Canvas().SetPixels(2, 1, TColor(RGB(10, 20, 30)));
    // The call itself converts the bitmap, so the format has to be read after it.
    uint8_t* row = bitmap.ScanLine(1);
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    // Pixel 2 starts at byte 2 * 3 = 6, and a pixel is stored as blue, green, red, so RGB(10, 20,
    // 30) reads 30, 20, 10.
    EXPECT_EQ(row[6], 30);
    EXPECT_EQ(row[7], 20);
    EXPECT_EQ(row[8], 10);
    EXPECT_EQ(bitmap.ScanLine(0)[0], 255) << "still white elsewhere";
    // Rows are a whole number of 32-bit words apart.
    EXPECT_EQ(bitmap.ScanLine(2) - bitmap.ScanLine(1), 16);
    // Writing through the row is what the canvas sees.
    row[0] = 0; row[1] = 0; row[2] = 255;
    // The three bytes are blue 0, green 0, red 255. They were written through a pointer taken
    // before the other ScanLine calls, so those must not have rebuilt the section.
    EXPECT_EQ(PixelAt(bitmap, 0, 1), clRed);
}

TEST(BitmapAssign, CopiesDeeplyAndKeepsTheFormat) {
    TBitmap original;
    original.SetPixelFormat(pf8bit);
    original.SetSize(4, 3);
    original.Canvas().SetPixels(1, 2, clRed);
    original.SetTransparentColor(clLime);
    TBitmap copy;
    copy.Assign(&original);
    EXPECT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.Height(), 3);
    EXPECT_EQ(copy.PixelFormat(), pf8bit);
    EXPECT_NE(copy.Handle(), original.Handle());
    // Without this check a copy that has no palette at all would pass the next one.
    EXPECT_NE(copy.Palette(), nullptr);
    EXPECT_NE(copy.Palette(), original.Palette());
    EXPECT_EQ(copy.TransparentColor(), clLime);
    EXPECT_EQ(PixelAt(copy, 1, 2), clRed);
    copy.Canvas().SetPixels(0, 0, clBlue);
    EXPECT_EQ(PixelAt(original, 0, 0), clWhite) << "the copy shares no pixels";
    // Now the write goes the other way, so that a scheme in which only the copy detaches itself on
    // writing would fail as well.
    original.Canvas().SetPixels(1, 2, clBlue);
    EXPECT_EQ(PixelAt(copy, 1, 2), clRed);
}

TEST(BitmapAssign, NullAndEmptySourcesEmptyTheBitmap) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    bitmap.Assign(nullptr);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
    // Given pixels again, so that the second Assign has something to drop.
    bitmap.SetSize(2, 2);
    TBitmap empty;
    bitmap.Assign(&empty);
    EXPECT_TRUE(bitmap.Empty());
}

TEST(BitmapAssign, CopyOutlivesTheOriginal) {
    TBitmap copy;
    {
        // The inner scope destroys the original before the copy is read, so a copy that had only
        // borrowed its handle would fail.
        TBitmap original;
        original.SetSize(2, 2);
        original.Canvas().SetPixels(1, 1, clNavy);
        copy.Assign(&original);
    }
    EXPECT_EQ(PixelAt(copy, 1, 1), clNavy);
}

// ---- Pixel-format conversions ----

constexpr TPixelFormat AllFormats[] = {pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit};

// Uses the enum value as the index, so the names must stay in the order in which TPixelFormat
// numbers its values. They also end up in generated test names and must therefore be unique and
// plain.
const char* FormatName(TPixelFormat format) {
    static const char* names[] = {"pfDevice", "pf1bit",  "pf4bit",  "pf8bit", "pf15bit",
                                  "pf16bit",  "pf24bit", "pf32bit", "pfCustom"};
    return names[format];
}

// Colours every format holds exactly: channels of 0 or 255 only (black and white for one bit).
std::vector<TColor> ColorsHeldByBoth(TPixelFormat a, TPixelFormat b) {
    // One monochrome side limits the whole trip to two colours, since the pixels have to survive
    // both formats.
    if (a == pf1bit || b == pf1bit) return {clBlack, clWhite};
    return {clBlack, clWhite, clRed, clLime, clBlue, clYellow, clAqua, clFuchsia};
}

// The factor 3 shifts the colours from row to row, so that mixed-up rows show. With eight colours
// pixel (4, 2) gets index (4 + 6) % 8 = 2, which is clRed; with two colours the pattern is a
// checkerboard. ExpectPattern repeats this formula, so both must change together.
void PaintPattern(TBitmap& bitmap, const std::vector<TColor>& colors) {
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            bitmap.Canvas().SetPixels(x, y, colors[size_t(x + 3 * y) % colors.size()]);
}

// A mismatch ends only this function and the test goes on to its next conversion, so step has to
// say which stage a message belongs to.
void ExpectPattern(TBitmap& bitmap, const std::vector<TColor>& colors, const std::string& step) {
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            ASSERT_EQ(PixelAt(bitmap, x, y), colors[size_t(x + 3 * y) % colors.size()])
                << step << " at " << x << "," << y;
}

class BitmapFormatPair : public testing::TestWithParam<std::pair<TPixelFormat, TPixelFormat>> {};

TEST_P(BitmapFormatPair, ConvertsThereAndBackExactly) {
    const auto [from, to] = GetParam();
    const std::vector<TColor> colors = ColorsHeldByBoth(from, to);
    TBitmap bitmap;
    // Set before the size, so that the bitmap is created in this format and the first real
    // conversion is the one under test.
    bitmap.SetPixelFormat(from);
    bitmap.SetSize(9, 5);   // an odd width leaves padding in every depth
    ASSERT_EQ(bitmap.PixelFormat(), from);
    PaintPattern(bitmap, colors);
    // Checked before converting, so that a painting error is not taken for a conversion error.
    ExpectPattern(bitmap, colors, "painted");
    bitmap.SetPixelFormat(to);
    EXPECT_EQ(bitmap.PixelFormat(), to);
    EXPECT_EQ(bitmap.Width(), 9);
    EXPECT_EQ(bitmap.Height(), 5);
    ExpectPattern(bitmap, colors, std::string("to ") + FormatName(to));
    bitmap.SetPixelFormat(from);
    EXPECT_EQ(bitmap.PixelFormat(), from);
    ExpectPattern(bitmap, colors, std::string("back to ") + FormatName(from));
}

// Leaves out pairs of equal formats, which gives 8 * 7 = 56 ordered pairs. Both orders are kept,
// so each conversion is tested as the way out and as the way back.
std::vector<std::pair<TPixelFormat, TPixelFormat>> AllPairs() {
    std::vector<std::pair<TPixelFormat, TPixelFormat>> pairs;
    for (TPixelFormat a : AllFormats)
        for (TPixelFormat b : AllFormats)
            if (a != b) pairs.emplace_back(a, b);
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, BitmapFormatPair, testing::ValuesIn(AllPairs()),
                         [](const testing::TestParamInfo<std::pair<TPixelFormat, TPixelFormat>>& info) {
                             // Gives names such as pf8bit_pf24bit; the order of the pair keeps
                             // them unique.
                             return std::string(FormatName(info.param.first)) + "_" + FormatName(info.param.second);
                         });

TEST(BitmapFormat, IndexedFormatsGetTheirPalettes) {
    const struct {
        TPixelFormat Format;
        UINT Entries;
    } cases[] = {{pf1bit, 2}, {pf4bit, 16}, {pf8bit, 256}};
    for (const auto& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(2, 2);
        bitmap.SetPixelFormat(c.Format);
        ASSERT_NE(bitmap.Palette(), nullptr) << FormatName(c.Format);
        // With no buffer to fill, GetPaletteEntries returns the number of entries in the palette.
        EXPECT_EQ(GetPaletteEntries(bitmap.Palette(), 0, 0, nullptr), c.Entries) << FormatName(c.Format);
        ExpectAllPixels(bitmap, clWhite);
    }
}

TEST(BitmapFormat, AGivenPaletteIsUsedForEightBits) {
    // Colours that the halftone palette does not hold; a given palette keeps them exactly.
    const TColor odd[] = {TColor(RGB(1, 2, 3)), TColor(RGB(200, 100, 7)), TColor(RGB(33, 66, 99))};
    // LOGPALETTE ends in an array declared with one entry, and the further entries follow directly
    // behind it in the same block, so the storage has to be larger than the struct.
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* description = reinterpret_cast<LOGPALETTE*>(storage.data());
    description->palVersion = 0x300;
    description->palNumEntries = 3;
    for (int i = 0; i < 3; ++i)
        description->palPalEntry[i] = PALETTEENTRY{GetRValue(COLORREF(odd[i])), GetGValue(COLORREF(odd[i])),
                                                   GetBValue(COLORREF(odd[i])), 0};
    const HPALETTE palette = CreatePalette(description);
    TBitmap bitmap;
    bitmap.SetSize(3, 1);
    // Painted before the conversion to eight bits, while the bitmap can still hold these colours
    // exactly.
    for (int32_t x = 0; x < 3; ++x) bitmap.Canvas().SetPixels(x, 0, odd[x]);
    bitmap.SetPalette(palette);
    EXPECT_NE(bitmap.Palette(), palette) << "the bitmap keeps its own copy";
    // Deleted before the conversion, so that only the bitmap's own copy can supply the colours.
    DeleteObject(palette);
    bitmap.SetPixelFormat(pf8bit);
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(bitmap, x, 0), odd[x]);
    // 24 bits need no palette, yet the given one has to be remembered so that the way back to
    // eight bits finds the same colours.
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetPixelFormat(pf8bit);
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(bitmap, x, 0), odd[x]) << "after a second trip";
}

TEST(BitmapFormat, CustomIsRefusedAndChangesNothing) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    EXPECT_THROW(bitmap.SetPixelFormat(pfCustom), EInvalidGraphic);
    EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
}

TEST(BitmapFormat, MonochromeIsOneBit) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    EXPECT_FALSE(bitmap.Monochrome());
    bitmap.SetMonochrome(true);
    EXPECT_EQ(bitmap.PixelFormat(), pf1bit);
    EXPECT_TRUE(bitmap.Monochrome());
    bitmap.SetMonochrome(false);
    EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
}

TEST(BitmapCanvas, SurvivesConversionsAndDormancyWithItsSettings) {
    TBitmap bitmap;
    bitmap.SetSize(6, 6);
    // This reference is used until the end of the test, so the canvas object must stay where it is
    // through the conversion and Dormant, even when the context beneath it is replaced.
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetColor(clRed);
    canvas.MoveTo(1, 1);
    canvas.LineTo(4, 1);
    bitmap.SetPixelFormat(pf32bit);
    EXPECT_EQ(&bitmap.Canvas(), &canvas);
    EXPECT_EQ(canvas.PenPos(), (TPoint{4, 1}));
    EXPECT_EQ(canvas.Pixels(2, 1), clRed);
    bitmap.Dormant();
    EXPECT_EQ(canvas.PenPos(), (TPoint{4, 1})) << "a new context starts where the old one stopped";
    canvas.LineTo(4, 4);
    // The pixel lies on the line from (4, 1) to (4, 4), so both the pen's position and its red
    // colour had to reach the new context.
    EXPECT_EQ(canvas.Pixels(4, 2), clRed);
    EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 6, 6}));
}

TEST(BitmapDraw, DrawsAtItsOwnSizeThroughTheCopyMode) {
    TBitmap source;
    source.SetSize(2, 2);
    source.Canvas().SetPixels(0, 0, clRed);
    TBitmap target;
    target.SetSize(5, 5);
    // The 2 by 2 source covers (2, 1) to (3, 2): its red corner lands on (2, 1), and (1, 1) stays
    // outside.
    target.Canvas().Draw(2, 1, source);
    EXPECT_EQ(PixelAt(target, 2, 1), clRed);
    EXPECT_EQ(PixelAt(target, 3, 2), clWhite);
    EXPECT_EQ(PixelAt(target, 1, 1), clWhite);
    // Blackness paints the covered area black whatever the source holds. The mode stays set for
    // the last Draw below, so an empty source that painted anything at (3, 3) would show as black.
    target.Canvas().SetCopyMode(cmBlackness);
    target.Canvas().Draw(0, 0, source);
    EXPECT_EQ(PixelAt(target, 1, 1), clBlack);
    EXPECT_EQ(PixelAt(target, 2, 2), clWhite) << "outside the drawn area";
    TBitmap empty;
    target.Canvas().Draw(3, 3, empty);   // nothing at all
    EXPECT_EQ(PixelAt(target, 3, 3), clWhite);
}

}  // namespace

namespace {

// Restores the real screen's depth whatever the test does.
class SimulatedScreen : public testing::Test {
protected:
    // A destructor also runs when an ASSERT has left the test early. Other tests depend on the
    // value, such as the one that expects a pf24bit section from ScanLine.
    ~SimulatedScreen() override { SetScreenBitsPerPixelForTesting(24); }
};

TEST_F(SimulatedScreen, DeviceBitmapsFollowTheScreensDepth) {
    const struct {
        int Bits;
        TPixelFormat RowFormat;
        // Lists just colours that the depth holds exactly, so one bit gets white and black alone.
        // The number of colours is also the width of the bitmap.
        std::vector<TColor> Colors;
    } cases[] = {{8, pf8bit, {clWhite, clBlack, clRed, clBlue}},
                 {32, pf32bit, {clWhite, TColor(0x123456), clRed}},
                 {1, pf1bit, {clWhite, clBlack}}};
    for (const auto& c : cases) {
        // Set before the bitmap is created, so that its device pixels are made at the simulated
        // depth.
        SetScreenBitsPerPixelForTesting(c.Bits);
        TBitmap bitmap;
        bitmap.SetSize(int32_t(c.Colors.size()), 2);
        EXPECT_EQ(bitmap.PixelFormat(), pfDevice) << c.Bits;
        EXPECT_EQ(bitmap.Canvas().Pixels(0, 1), clWhite) << c.Bits;
        for (size_t x = 0; x < c.Colors.size(); ++x) bitmap.Canvas().SetPixels(int32_t(x), 0, c.Colors[x]);
        // The row is not used: the call is made because it turns the device bitmap into a section,
        // whose format shows the screen's depth.
        bitmap.ScanLine(0);
        EXPECT_EQ(bitmap.PixelFormat(), c.RowFormat) << c.Bits;
        for (size_t x = 0; x < c.Colors.size(); ++x)
            EXPECT_EQ(bitmap.Canvas().Pixels(int32_t(x), 0), c.Colors[x]) << c.Bits << " at " << x;
        // Back to a device bitmap, still at the simulated depth, so the colours must survive this
        // direction too.
        bitmap.SetPixelFormat(pfDevice);
        for (size_t x = 0; x < c.Colors.size(); ++x)
            EXPECT_EQ(bitmap.Canvas().Pixels(int32_t(x), 0), c.Colors[x]) << c.Bits << " back at " << x;
    }
}

}  // namespace

namespace {

TEST(BitmapAssign, AnEmptyTemplateCarriesItsFormatToTheNextSize) {
    TBitmap bitmap;
    bitmap.SetSize(10, 4);
    bitmap.Canvas().SetPixels(0, 0, clRed);
    TBitmap pattern;
    pattern.SetPixelFormat(pf8bit);
    // The source has no pixels but does have a format, so Assign has to do both: drop the old
    // pixels and take over pf8bit.
    bitmap.Assign(&pattern);
    EXPECT_TRUE(bitmap.Empty());
    // The sides are set one at a time, so the format has to last through the step in which the
    // bitmap is still empty.
    bitmap.SetWidth(10);
    bitmap.SetHeight(4);
    EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
    EXPECT_NE(bitmap.Palette(), nullptr);
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), clWhite) << "the former pixels are not carried over";
}

}  // namespace
