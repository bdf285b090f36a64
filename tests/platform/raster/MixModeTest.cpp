// The pen's mix modes act bit by bit on the stored value: the colour-table index of an indexed
// bitmap, the packed colour of a true-colour one. Lines, outlines and interiors are mixed; FillRect
// and FrameRect copy.
#include "SceneRunner.h"
#include <gtest/gtest.h>

namespace {

using rastertest::Canvas;

struct ModeRule {
    int Mode;
    const char* Name;
    uint32_t (*Rule)(uint32_t d, uint32_t p);
};

// One entry for each of the sixteen possible bitwise functions of a stored bit d and a pen bit p.
// The rules work on 32 bits, so inverting ones set bits above the pixel's width and each test
// trims the result before comparing: NotCopyPen with p = 0x0F gives 0xFFFFFFF0, which an 8-bit
// pixel keeps as 0xF0.
const ModeRule Modes[] = {
    {R2_BLACK, "Black", [](uint32_t, uint32_t) { return 0u; }},
    {R2_NOTMERGEPEN, "NotMergePen", [](uint32_t d, uint32_t p) { return ~(d | p); }},
    {R2_MASKNOTPEN, "MaskNotPen", [](uint32_t d, uint32_t p) { return d & ~p; }},
    {R2_NOTCOPYPEN, "NotCopyPen", [](uint32_t, uint32_t p) { return ~p; }},
    {R2_MASKPENNOT, "MaskPenNot", [](uint32_t d, uint32_t p) { return p & ~d; }},
    {R2_NOT, "Not", [](uint32_t d, uint32_t) { return ~d; }},
    {R2_XORPEN, "XorPen", [](uint32_t d, uint32_t p) { return d ^ p; }},
    {R2_NOTMASKPEN, "NotMaskPen", [](uint32_t d, uint32_t p) { return ~(d & p); }},
    {R2_MASKPEN, "MaskPen", [](uint32_t d, uint32_t p) { return d & p; }},
    {R2_NOTXORPEN, "NotXorPen", [](uint32_t d, uint32_t p) { return ~(d ^ p); }},
    {R2_NOP, "Nop", [](uint32_t d, uint32_t) { return d; }},
    {R2_MERGENOTPEN, "MergeNotPen", [](uint32_t d, uint32_t p) { return d | ~p; }},
    {R2_COPYPEN, "CopyPen", [](uint32_t, uint32_t p) { return p; }},
    {R2_MERGEPENNOT, "MergePenNot", [](uint32_t d, uint32_t p) { return p | ~d; }},
    {R2_MERGEPEN, "MergePen", [](uint32_t d, uint32_t p) { return d | p; }},
    {R2_WHITE, "White", [](uint32_t, uint32_t) { return ~0u; }},
};

class MixModeRule : public testing::TestWithParam<ModeRule> {};

uint32_t Stored24(const Canvas& c, int x, int y) {
    const uint8_t* p = c.Bitmap.Row(y) + 3 * x;
    return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

TEST_P(MixModeRule, LinesMixTheIndexOfAnIndexedBitmapBitByBit) {
    const ModeRule& m = GetParam();
    // A grey ramp of 256 entries: colour (v, v, v) is index v, so the pen's index is known exactly.
    for (uint32_t d : {0x00u, 0x5Au, 0xC3u, 0xFFu})
        for (uint32_t p : {0x00u, 0x0Fu, 0xA5u, 0xFFu}) {
            Canvas c(8, 2, 8);
            // Writes the index d straight into the pixels, so the old value does not depend on any
            // drawing call.
            std::fill(c.Bitmap.Pixels.begin(), c.Bitmap.Pixels.end(), uint8_t(d));
            c.UsePen(PS_SOLID, 1, RGB(uint8_t(p), uint8_t(p), uint8_t(p)));
            c.Dc.Rop2 = m.Mode;
            MoveToEx(&c.Dc, 1, 0, nullptr);
            // A line leaves out its end point: this one covers x = 1 to 4, so pixel 2 is mixed and
            // pixel 5 must still hold d. With d = 0x5A and p = 0x0F, XorPen leaves 0x55 at pixel 2
            // and MaskNotPen leaves 0x50.
            LineTo(&c.Dc, 5, 0);
            EXPECT_EQ(c.Bitmap.Row(0)[2], uint8_t(m.Rule(d, p))) << m.Name << " d=" << d << " p=" << p;
            EXPECT_EQ(c.Bitmap.Row(0)[5], uint8_t(d)) << "end point drawn";
            EXPECT_EQ(c.Bitmap.Row(1)[2], uint8_t(d)) << "row below touched";
        }
}

TEST_P(MixModeRule, InteriorsAndOutlinesOfATrueColourBitmapMixTheirColour) {
    const ModeRule& m = GetParam();
    const uint32_t d = 0x3C5AA5;   // stored B, G, R bytes read as a little-endian value
    const COLORREF pen = RGB(0x12, 0xF0, 0x0F), brush = RGB(0x81, 0x7E, 0x33);
    // The same colours in stored order. A COLORREF keeps red in its low byte, while the bitmap
    // stores blue first, so the pen is 0x0FF012 as a COLORREF but 0x12F00F as a stored value.
    // XorPen on the outline therefore expects 0x3C5AA5 ^ 0x12F00F = 0x2EAAAA.
    const uint32_t penValue = 0x12F00F, brushValue = 0x817E33;
    Canvas c(12, 12);
    // Stepping by three through the whole buffer stays in phase with the pixels because a row of
    // 12 takes 36 bytes, a multiple of four that needs no padding. Another width could shift the
    // pattern from row to row.
    for (size_t i = 0; i < c.Bitmap.Pixels.size(); i += 3) {
        c.Bitmap.Pixels[i] = 0xA5;
        c.Bitmap.Pixels[i + 1] = 0x5A;
        c.Bitmap.Pixels[i + 2] = 0x3C;
    }
    c.UsePen(PS_SOLID, 1, pen);
    c.UseSolidBrush(brush);
    c.Dc.Rop2 = m.Mode;
    // Right and bottom are exclusive, so the figure spans 1 to 10: (1, 5) lies on the left
    // outline, (5, 5) in the interior and (0, 0) outside.
    Rectangle(&c.Dc, 1, 1, 11, 11);
    EXPECT_EQ(Stored24(c, 1, 5), m.Rule(d, penValue) & 0xFFFFFF) << m.Name << " outline";
    EXPECT_EQ(Stored24(c, 5, 5), m.Rule(d, brushValue) & 0xFFFFFF) << m.Name << " interior";
    EXPECT_EQ(Stored24(c, 0, 0), d) << "outside the figure";
}

TEST_P(MixModeRule, FillRectAndFrameRectCopyWhateverTheMode) {
    const ModeRule& m = GetParam();
    Canvas c(10, 10);
    c.UseSolidBrush(RGB(0x10, 0x20, 0x30));
    c.Dc.Rop2 = m.Mode;
    // The frame covers 5 to 8 with a border one pixel wide, so (5, 7) is on it and (7, 7) keeps
    // the canvas's initial white.
    const RECT fill{0, 0, 4, 4}, frame{5, 5, 9, 9};
    FillRect(&c.Dc, &fill, c.Dc.Brush);
    FrameRect(&c.Dc, &frame, c.Dc.Brush);
    EXPECT_EQ(c.Rgb(2, 2), 0x102030u);
    EXPECT_EQ(c.Rgb(5, 7), 0x102030u);
    EXPECT_EQ(c.Rgb(7, 7), 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(AllSixteen, MixModeRule, testing::ValuesIn(Modes),
                         [](const testing::TestParamInfo<ModeRule>& info) { return std::string(info.param.Name); });

TEST(MixModeFormats, SubBytePixelsKeepTheirNeighbours) {
    for (int bits : {1, 4}) {
        Canvas c(16, 1, bits);
        std::fill(c.Bitmap.Pixels.begin(), c.Bitmap.Pixels.end(), uint8_t(0));
        c.UsePen(PS_SOLID, 1, RGB(255, 255, 255));
        c.Dc.Rop2 = R2_XORPEN;
        MoveToEx(&c.Dc, 3, 0, nullptr);
        LineTo(&c.Dc, 5, 0);   // pixels 3 and 4
        // White is the last entry of the grey ramp, index 1 or 15, so XOR over index 0 sets every
        // bit of the pixel.
        const uint32_t top = (1u << bits) - 1;
        for (int x = 0; x < 16; ++x) {
            const int perByte = 8 / bits;
            // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 is the low
            // half of byte 1 and x = 4 the high half of byte 2; at 1 bit, both lie in byte 0, at
            // shifts 4 and 3.
            const uint32_t v = (c.Bitmap.Row(0)[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & top;
            EXPECT_EQ(v, (x == 3 || x == 4) ? top : 0u) << bits << " bits, x=" << x;
        }
    }
}

}  // namespace
