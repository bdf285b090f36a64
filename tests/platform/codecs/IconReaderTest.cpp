// The icon reader: the entry chosen for the screen, the colour image and mask of each depth, and
// malformed files.
#include "platform/vcl/IconCodec.h"
#include "platform/vcl/SysUtils.h"
#include "tests/platform/codecs/IconFixture.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// An entry whose every pixel has colour index 1 (or the value itself at direct depths): a marker that
// tells entries apart.
TIconFixtureEntry Marked(int32_t side, uint16_t bits, uint8_t marker) {
    TIconFixtureEntry e;
    e.Width = e.Height = side;
    e.BitsPerPixel = bits;
    // Indexed depths get a full table of 2^bits colours, all black but entry 1, so a wrong index
    // reads as 0 and can't pass for a marker.
    if (bits <= 8) {
        e.Colors.assign(size_t(1) << bits, RGBQUAD{0, 0, 0, 0});
        e.Colors[1] = RGBQUAD{marker, marker, marker, 0};
        e.Pixels.assign(size_t(side) * size_t(side), 1);
    } else {
        // The multiplication puts the marker in all three colour bytes, so 30 gives 0x1E1E1E and
        // the order of the channels doesn't matter here.
        e.Pixels.assign(size_t(side) * size_t(side), 0x010101u * marker);
    }
    return e;
}

// Works on its own copy and clears only the directory's bit count. BitsPerPixel keeps its value,
// so the reader has to learn the depth from the image itself.
TIconFixtureEntry Unlabelled(TIconFixtureEntry e) {
    e.DirectoryBitCount = 0;
    return e;
}

// Reads the marker back from the leftmost pixel of the top row. One pixel is enough because Marked
// gives every pixel of an entry the same value.
uint8_t MarkerOf(const TIconImage& icon) {
    const TDibImage& c = icon.Color;
    if (c.BitsPerPixel <= 8) {
        const uint8_t first = c.Row(0)[0];
        // Packed pixels start in the high bits of a byte: a 4-bit row of ones begins with 0x11,
        // and 0x11 >> 4 is 1; a 1-bit row begins with 0xFF, and 0xFF >> 7 is 1.
        const uint8_t index = c.BitsPerPixel == 8 ? first : c.BitsPerPixel == 4 ? first >> 4 : first >> 7;
        return c.ColorTable.at(index).rgbRed;
    }
    // Direct pixels are stored blue, green, red, so byte 2 is red.
    return c.Row(0)[2];
}

struct ChoiceCase {
    const char* name;
    // The order counts: the first entry is the fallback, and it also wins between equals.
    std::vector<TIconFixtureEntry> entries;
    // Bits per pixel of the screen, the upper limit for an entry's depth.
    int screen;
    uint8_t chosenMarker;
};

class IconChoice : public ::testing::TestWithParam<ChoiceCase> {};

// A 32 x 32 entry qualifies when its depth is at most the screen's. With screen depth 4, the 8-bit
// entry marked 30 is out and the 4-bit one marked 20 wins. With depth 1 neither qualifies, and the
// 16 x 16 entry marked 10 is taken because it stands first.
TEST_P(IconChoice, TakesTheDeepest32By32EntryTheScreenShowsElseTheFirst) {
    const auto file = BuildIconFile(GetParam().entries);
    EXPECT_EQ(MarkerOf(ReadIconFile(file.data(), file.size(), GetParam().screen)), GetParam().chosenMarker);
}

// The fallback ignores depth and size: in No32By32GivesTheFirst the 48 x 48 entry of 32 bits is
// returned for a 24-bit screen, although the 16 x 16 entry of 4 bits would fit it.
INSTANTIATE_TEST_SUITE_P(Icon, IconChoice, ::testing::Values(
    ChoiceCase{"DeepestOnTrueColour", {Marked(16, 8, 10), Marked(32, 4, 20), Marked(32, 8, 30)}, 24, 30},
    ChoiceCase{"LimitedByTheScreen", {Marked(16, 8, 10), Marked(32, 4, 20), Marked(32, 8, 30)}, 4, 20},
    ChoiceCase{"NoneShownGivesTheFirst", {Marked(16, 8, 10), Marked(32, 4, 20), Marked(32, 8, 30)}, 1, 10},
    ChoiceCase{"No32By32GivesTheFirst", {Marked(48, 32, 10), Marked(16, 4, 20)}, 24, 10},
    ChoiceCase{"ThirtyTwoBitsBeyondA24BitScreen", {Marked(32, 32, 10), Marked(32, 8, 20)}, 24, 20},
    ChoiceCase{"ThirtyTwoBitsOnA32BitScreen", {Marked(32, 8, 20), Marked(32, 32, 10)}, 32, 10},
    ChoiceCase{"DepthFromTheImageWhenTheDirectoryLeavesIt0", {Unlabelled(Marked(32, 32, 10)), Marked(32, 8, 20)}, 8, 20},
    ChoiceCase{"EqualDepthsGiveTheFirstOfThem", {Marked(16, 4, 5), Marked(32, 8, 20), Marked(32, 8, 30)}, 24, 20}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

class IconDepths : public ::testing::TestWithParam<uint16_t> {};

TEST_P(IconDepths, ColourImageAndMaskKeepTheirRows) {
    const uint16_t bits = GetParam();
    TIconFixtureEntry e;
    // Five pixels leave padding at the end of the rows at every depth below 32 (15 bytes become 16
    // at 24 bits), and unequal sides expose swapped dimensions.
    e.Width = 5;
    e.Height = 4;
    e.BitsPerPixel = bits;
    if (bits <= 8) {
        e.Colors.assign(size_t(1) << bits, RGBQUAD{0, 0, 0, 0});
        e.Colors[1] = RGBQUAD{10, 20, 30, 0};
    }
    // Pixel i is at column i % 5, row i / 5, counted from the top.
    for (int i = 0; i < 20; ++i) {
        // Indexed images set only the first pixel to index 1. Direct ones carry i in the lowest
        // byte, which is blue.
        e.Pixels.push_back(bits <= 8 ? uint32_t(i == 0) : 0x80000000u | uint32_t(i));   // alpha set
        e.Transparent.push_back(uint8_t(i % 3 == 0));
    }
    const auto file = BuildIconFile({e});
    // No entry is 32 x 32, so the fallback returns this one even at 32 bits, deeper than the 24
    // passed here.
    const TIconImage icon = ReadIconFile(file.data(), file.size(), 24);
    ASSERT_EQ(icon.Color.Width, 5);
    // The header in an icon counts the rows of image and mask together, 8 here, so 4 shows that
    // the reader halved it.
    ASSERT_EQ(icon.Color.Height, 4);
    EXPECT_EQ(icon.Color.BitsPerPixel, bits);
    ASSERT_EQ(icon.Mask.Width, 5);
    ASSERT_EQ(icon.Mask.Height, 4);
    EXPECT_EQ(icon.Mask.BitsPerPixel, 1);
    for (int i = 0; i < 20; ++i) {
        const int32_t x = i % 5, y = i / 5;
        // Mask bits run from the high end of each byte: column 3 is bit 4 of byte 0. A set bit
        // means transparent.
        const bool transparent = (icon.Mask.Row(y)[x / 8] >> (7 - x % 8)) & 1;
        EXPECT_EQ(transparent, i % 3 == 0) << i;
    }
    if (bits <= 8) {
        // RGBQUAD lists blue first, so 30 is the red of {10, 20, 30}.
        EXPECT_EQ(icon.Color.ColorTable.at(1).rgbRed, 30);
        const uint8_t first = icon.Color.Row(0)[0];
        EXPECT_EQ(bits == 8 ? first : bits == 4 ? first >> 4 : first >> 7, 1);
    } else {
        // Pixel 19 is column 4 of row 3, at byte 12 with 24 bits and byte 16 with 32.
        EXPECT_EQ(icon.Color.Row(3)[4 * (bits / 8)], 19);   // the last pixel, top-down
    }
}

// Depth 16 is absent because the reader refuses it; see SixteenBits below.
INSTANTIATE_TEST_SUITE_P(Icon, IconDepths, ::testing::Values(1, 4, 8, 24, 32));

// Turns the outcome into text. The prefix "other: " keeps an exception of the wrong class from
// matching, even if its message is the expected one.
std::string Failure(const std::vector<uint8_t>& file) {
    try {
        ReadIconFile(file.data(), file.size(), 24);
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    } catch (const Exception& e) {
        return "other: " + e.Message();
    }
    return "read";
}

// Writes little-endian. Through at(), an offset beyond the buffer throws instead of damaging
// memory.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + size_t(i)) = uint8_t(v >> (8 * i));
}

struct MalformedIcon {
    const char* name;
    // A plain function pointer, so the file is built when its test runs and not when the table is
    // set up.
    std::vector<uint8_t> (*make)();
};

class IconMalformed : public ::testing::TestWithParam<MalformedIcon> {};

TEST_P(IconMalformed, FailsWithTheIconMessage) {
    EXPECT_EQ(Failure(GetParam().make()), "Icon image is not valid");
}

// Offsets in a file of one entry: the count is at 4, the entry's length at 14 and its position at
// 18; the image header starts at 22, with the height at +8, compression at +16 and colours used at
// +32. A 32 x 32 image stores height 64, hence 63 for an odd one. MaskMissing cuts the mask's 32
// rows of 4 bytes and corrects the entry's length, so only the missing mask can cause the failure.
INSTANTIATE_TEST_SUITE_P(Icon, IconMalformed, ::testing::Values(
    MalformedIcon{"Empty", [] { return std::vector<uint8_t>{}; }},
    MalformedIcon{"Cursor", [] { return BuildIconFile({Marked(32, 8, 1)}, 2); }},
    MalformedIcon{"NoEntries", [] { return BuildIconFile({}); }},
    MalformedIcon{"PngEntry", [] { auto e = Marked(32, 32, 1); e.Png = true; return BuildIconFile({e}); }},
    MalformedIcon{"EntryPastTheFile", [] { auto b = BuildIconFile({Marked(32, 8, 1)}); Put32(b, 18, 0xFFFFFF00); return b; }},
    MalformedIcon{"EntryLongerThanTheFile", [] { auto b = BuildIconFile({Marked(32, 8, 1)}); Put32(b, 14, 0x7FFFFFFF); return b; }},
    MalformedIcon{"CountLies", [] { auto b = BuildIconFile({Marked(32, 8, 1)}); b[4] = 0xFF; b[5] = 0xFF; return b; }},
    MalformedIcon{"OddHeight", [] { auto b = BuildIconFile({Marked(32, 8, 1)}); Put32(b, 22 + 8, 63); return b; }},
    MalformedIcon{"HeightLies", [] { auto b = BuildIconFile({Marked(32, 8, 1)}); Put32(b, 22 + 8, 0x7FFFFFFE); return b; }},
    MalformedIcon{"RunLength", [] { auto b = BuildIconFile({Marked(32, 8, 1)}); Put32(b, 22 + 16, BI_RLE8); return b; }},
    MalformedIcon{"TopDown", [] { auto b = BuildIconFile({Marked(32, 8, 1)}); Put32(b, 22 + 8, uint32_t(-64)); return b; }},
    MalformedIcon{"SixteenBits", [] { return BuildIconFile({Marked(32, 16, 1)}); }},
    MalformedIcon{"MaskMissing", [] { auto b = BuildIconFile({Marked(32, 8, 1)}); b.resize(b.size() - 128); Put32(b, 14, uint32_t(b.size() - 22)); return b; }},
    MalformedIcon{"TableLies", [] { auto b = BuildIconFile({Marked(32, 8, 1)}); Put32(b, 22 + 32, 300); return b; }}),
    [](const ::testing::TestParamInfo<MalformedIcon>& info) { return std::string(info.param.name); });

TEST(IconTruncated, EveryPrefixFails) {
    const auto file = BuildIconFile({Marked(16, 4, 1), Marked(32, 8, 2)});
    // The whole file must read, or the failures below would prove nothing about the cuts.
    ASSERT_EQ(Failure(file), "read");
    for (size_t n = 0; n < file.size(); ++n)
        EXPECT_EQ(Failure(std::vector<uint8_t>(file.begin(), file.begin() + long(n))), "Icon image is not valid") << n;
}

}  // namespace
