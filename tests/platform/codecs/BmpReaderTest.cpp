// The BMP reader on files built field by field: every header kind, depth, compression and row order,
// and malformed files of every kind.
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/SysUtils.h"
#include "tests/platform/codecs/BmpFixture.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Feeds hand-made BMP files to DecodeBitmapFile and checks either the image that comes out or the
// way it fails. A test fills a TBmpFixture, changes the fields it is about, turns it into bytes
// with Build and decodes those bytes. Tests of good files inspect the returned TDibImage, whose
// Row(0) is the top row whatever the order in the file. Tests of bad files go through ReadFailure,
// which folds exception type and message into one string, so one comparison checks both. EightBit
// supplies the valid 3 x 2 file that the header, malformed and truncation tests start from.
std::string ReadFailure(const std::vector<uint8_t>& file) {
    try {
        DecodeBitmapFile(file.data(), file.size());
    } catch (const EInvalidGraphic& e) {
        return "EInvalidGraphic: " + e.Message();
    } catch (const EOutOfResources& e) {
        return "EOutOfResources: " + e.Message();
    } catch (const Exception& e) {
        // Handlers are tried in order, so the broad one stands last; a failure of another kind
        // then shows as "other: " and matches no expected string.
        return "other: " + e.Message();
    }
    return "read";
}

const std::string NotValid = "EInvalidGraphic: Bitmap image is not valid";

// Makes a ramp from 0 to 255 whose channels differ in the low bits, so a swap of red and blue
// shows. Entry 5 of 16 has v = 5 * 255 / 15 = 85, which gives blue 84, green 85 and red 87. A
// count of 0 gives an empty table.
std::vector<RGBQUAD> Grey(int count) {
    std::vector<RGBQUAD> colors;
    for (int i = 0; i < count; ++i) {
        // With a single entry count - 1 would be zero, so the divisor becomes 1.
        const BYTE v = BYTE(i * 255 / (count > 1 ? count - 1 : 1));
        colors.push_back(RGBQUAD{BYTE(v ^ 1), v, BYTE(v ^ 2), 0});   // three distinct channels
    }
    return colors;
}

// A 3 x 2 image of 8 bits: file rows (bottom-up) 7 8 9 / 1 2 3, padded to 4 bytes.
TBmpFixture EightBit(uint32_t headerSize) {
    TBmpFixture f;
    f.HeaderSize = headerSize;
    f.Width = 3;
    f.Height = 2;
    f.BitsPerPixel = 8;
    f.Colors = Grey(16);
    // A core header has no field for the colour count, so the depth alone sets the table's size:
    // 256 entries at 8 bits, where the longer headers can say 16.
    if (headerSize == 12) f.Colors = Grey(256);
    f.Bits = {7, 8, 9, 0, 1, 2, 3, 0};
    return f;
}

class HeaderKinds : public ::testing::TestWithParam<uint32_t> {};

TEST_P(HeaderKinds, ReadsSizePaletteAndBottomUpRows) {
    const TBmpFixture f = EightBit(GetParam());
    const auto file = f.Build();
    const TDibImage image = DecodeBitmapFile(file.data(), file.size());
    EXPECT_EQ(image.Width, 3);
    EXPECT_EQ(image.Height, 2);
    EXPECT_EQ(image.BitsPerPixel, 8);
    // Stops the test on a mismatch, since the next lines index entry 5 without a bounds check.
    ASSERT_EQ(image.ColorTable.size(), f.Colors.size());
    EXPECT_EQ(image.ColorTable[5].rgbRed, f.Colors[5].rgbRed);
    EXPECT_EQ(image.ColorTable[5].rgbGreen, f.Colors[5].rgbGreen);
    EXPECT_EQ(image.ColorTable[5].rgbBlue, f.Colors[5].rgbBlue);
    EXPECT_EQ(image.Row(0)[0], 1);   // the file's last row is the top row
    EXPECT_EQ(image.Row(0)[2], 3);
    EXPECT_EQ(image.Row(1)[0], 7);
    EXPECT_EQ(image.Row(1)[2], 9);
}

// Size 12 takes the path with 16-bit width and height and 3-byte colours; sizes above 40 add
// fields that Build fills with zeros here, as the fixture's masks are unset.
INSTANTIATE_TEST_SUITE_P(Bmp, HeaderKinds, ::testing::Values(12u, 40u, 52u, 56u, 108u, 124u));

struct DepthCase {
    uint16_t bits;
    std::vector<uint8_t> fileRows;   // two rows of 2 pixels, bottom-up, padded
    // The full table of the depth, 2 to the power of bits, or 0 where pixels hold colours
    // directly.
    int colors;
};

class Depths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(Depths, BothRowOrdersGiveTheSameImage) {
    const DepthCase& c = GetParam();
    TBmpFixture bottomUp;
    bottomUp.Width = 2;
    bottomUp.Height = 2;
    bottomUp.BitsPerPixel = c.bits;
    bottomUp.Colors = Grey(c.colors);
    bottomUp.Bits = c.fileRows;
    TBmpFixture topDown = bottomUp;
    topDown.Height = -2;
    // Half of the data is one padded row: at 24 bits 16 / 2 = 8 bytes, 6 for the two pixels and 2
    // of padding.
    const size_t stride = c.fileRows.size() / 2;
    // Puts the second stored row first, so {5, 6, 0, 0, 7, 8, 0, 0} becomes {7, 8, 0, 0, 5, 6, 0,
    // 0}; without the swap the negative height would describe a flipped image.
    topDown.Bits.assign(c.fileRows.begin() + long(stride), c.fileRows.end());
    topDown.Bits.insert(topDown.Bits.end(), c.fileRows.begin(), c.fileRows.begin() + long(stride));

    const auto a = bottomUp.Build();
    const auto b = topDown.Build();
    const TDibImage fromBottomUp = DecodeBitmapFile(a.data(), a.size());
    const TDibImage fromTopDown = DecodeBitmapFile(b.data(), b.size());
    EXPECT_EQ(fromBottomUp.BitsPerPixel, c.bits);
    EXPECT_EQ(fromBottomUp.Height, 2);
    // The sign only tells the row order and must not survive into the decoded height.
    EXPECT_EQ(fromTopDown.Height, 2);
    EXPECT_EQ(fromBottomUp.Pixels, fromTopDown.Pixels);
    // Top row of the image is the file's second row.
    EXPECT_TRUE(std::equal(fromBottomUp.Row(0), fromBottomUp.Row(0) + stride, c.fileRows.begin() + long(stride)));
    EXPECT_EQ(fromBottomUp.ColorTable.size(), size_t(c.colors));
    // Without BI_BITFIELDS the masks stay zero, which stands for the depth's default layout; the
    // OR is zero only if all three are.
    EXPECT_EQ(fromBottomUp.RedMask | fromBottomUp.GreenMask | fromBottomUp.BlueMask, 0u);
}

// Pixels fill a byte from its high end: 0x40 at 1 bit is indices 0 and 1, 0x80 is 1 and 0, and
// 0x12 at 4 bits is 1 and 2.
INSTANTIATE_TEST_SUITE_P(Bmp, Depths, ::testing::Values(
    DepthCase{1, {0x40, 0, 0, 0, 0x80, 0, 0, 0}, 2},
    DepthCase{4, {0x12, 0, 0, 0, 0x34, 0, 0, 0}, 16},
    DepthCase{8, {5, 6, 0, 0, 7, 8, 0, 0}, 256},
    DepthCase{16, {1, 2, 3, 4, 5, 6, 7, 8}, 0},
    DepthCase{24, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}, 0},
    DepthCase{32, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}, 0}));

struct MaskCase {
    uint32_t headerSize;
    uint16_t bits;
    uint32_t masks[3];
    uint32_t keptRed;   // 0: normalised to the default layout
};

class BitFields : public ::testing::TestWithParam<MaskCase> {};

TEST_P(BitFields, MasksAreKeptUnlessTheyAreTheDefault) {
    const MaskCase& c = GetParam();
    TBmpFixture f;
    f.HeaderSize = c.headerSize;
    f.BitsPerPixel = c.bits;
    f.Compression = BI_BITFIELDS;
    std::copy(std::begin(c.masks), std::end(c.masks), f.Masks);
    // Four bytes are one whole row at both depths: a 16-bit pixel plus two bytes of padding, or
    // one 32-bit pixel.
    f.Bits = {0x12, 0x34, 0x56, 0x78};
    const auto file = f.Build();
    const TDibImage image = DecodeBitmapFile(file.data(), file.size());
    EXPECT_EQ(image.RedMask, c.keptRed);
    if (c.keptRed != 0) {
        EXPECT_EQ(image.GreenMask, c.masks[1]);
        EXPECT_EQ(image.BlueMask, c.masks[2]);
    }
    // The pixel bytes stay as stored: masks describe them and cause no conversion.
    EXPECT_EQ(image.Row(0)[0], 0x12);
    EXPECT_EQ(image.Row(0)[1], 0x34);
}

// At 40 bytes the masks follow the header as 12 extra bytes; from 52 on they are part of it, and
// both forms must read alike. The defaults are 5-5-5 at 16 bits (red 0x7C00) and one byte per
// channel with red 0xFF0000 at 32 bits.
INSTANTIATE_TEST_SUITE_P(Bmp, BitFields, ::testing::Values(
    MaskCase{40, 16, {0xF800, 0x07E0, 0x001F}, 0xF800},
    MaskCase{52, 16, {0xF800, 0x07E0, 0x001F}, 0xF800},
    MaskCase{56, 16, {0x7C00, 0x03E0, 0x001F}, 0},
    MaskCase{108, 32, {0xFF0000, 0x00FF00, 0x0000FF}, 0},
    MaskCase{124, 32, {0x0000FF, 0x00FF00, 0xFF0000}, 0x0000FF},
    MaskCase{40, 16, {0x0F00, 0x00F0, 0x000F}, 0x0F00}));

TEST(BmpRunLength, Rle8RunsAbsoluteRunsDeltaAndEndOfLine) {
    TBmpFixture f;
    f.Width = 5;
    f.Height = 3;
    f.BitsPerPixel = 8;
    f.Compression = BI_RLE8;
    f.Colors = Grey(256);
    // An absolute run that would end at x = 6 on a row of 5 pixels.
    f.Bits = {3, 9, 0, 3, 1, 2, 3, 0, 0, 1};
    // The run of 3 leaves x at 3, and 3 more pixels would reach 6: the run must be refused, not
    // clipped or wrapped.
    EXPECT_EQ(ReadFailure(f.Build()), NotValid);

    // One more pixel per row makes the same opening bytes legal, so the width was the reason for
    // the failure above.
    f.Width = 6;
    f.Bits = {3, 9, 0, 3, 1, 2, 3, 0,   // bottom row: 9 9 9, then absolute 1 2 3 and its pad byte
              0, 0,                     // end of line
              0, 2, 2, 1,               // delta: right 2, up 1: skips the middle row
              2, 4,                     // top row: 0 0 4 4 0 0
              0, 1};                    // end of bitmap
    const auto file = f.Build();
    const TDibImage image = DecodeBitmapFile(file.data(), file.size());
    const std::vector<uint8_t> top(image.Row(0), image.Row(0) + 6);
    const std::vector<uint8_t> middle(image.Row(1), image.Row(1) + 6);
    const std::vector<uint8_t> bottom(image.Row(2), image.Row(2) + 6);
    EXPECT_EQ(bottom, (std::vector<uint8_t>{9, 9, 9, 1, 2, 3}));
    // The delta passes over this row, and pixels that no run writes read as index 0.
    EXPECT_EQ(middle, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(top, (std::vector<uint8_t>{0, 0, 4, 4, 0, 0}));
}

TEST(BmpRunLength, Rle4AlternatesNibblesAndPadsAbsoluteRuns) {
    TBmpFixture f;
    f.Width = 6;
    f.Height = 2;
    f.BitsPerPixel = 4;
    f.Compression = BI_RLE4;
    f.Colors = Grey(16);
    f.Bits = {5, 0x12,              // bottom row: 1 2 1 2 1
              0, 0,                 // end of line
              0, 3, 0x34, 0x50,     // absolute 3 4 5 (two bytes, already even)
              3, 0x67,              // 6 7 6
              0, 1};
    const auto file = f.Build();
    const TDibImage image = DecodeBitmapFile(file.data(), file.size());
    EXPECT_EQ(image.Row(1)[0], 0x12);
    EXPECT_EQ(image.Row(1)[1], 0x12);
    // The run covers 5 of 6 pixels: the high nibble is its last 1, the low one is the pixel left
    // at 0.
    EXPECT_EQ(image.Row(1)[2], 0x10);
    EXPECT_EQ(image.Row(0)[0], 0x34);
    // Two runs share this byte: the absolute one ends at x = 2 in the high nibble with 5, and the
    // next begins at x = 3 in the low nibble with 6, so writing one must keep the other.
    EXPECT_EQ(image.Row(0)[1], 0x56);
    EXPECT_EQ(image.Row(0)[2], 0x76);
}

// Rows of 65535 bytes pad to 65536, so the image would need 65536 * 65535 = 4294901760 bytes.
TEST(BmpRunLength, ImageSizeAboveThePlatformLimitFailsBeforeAllocating) {
    TBmpFixture f;
    f.Width = 65535;
    f.Height = 65535;
    f.BitsPerPixel = 8;
    f.Compression = BI_RLE8;
    f.Colors = Grey(2);
    // End of bitmap at once is well-formed run-length data, so the failure has to come from the
    // size.
    f.Bits = {0, 1};
    EXPECT_EQ(ReadFailure(f.Build()), "EOutOfResources: Out of system resources");
}

// One way to spoil a good file. The name becomes the test's suffix, so it must be unique and hold
// only letters, digits and underscores.
struct MalformedCase {
    const char* name;
    // Either changes the fixture and leaves the bytes empty, or builds the file itself and patches
    // it. A plain function pointer takes only lambdas without captures.
    void (*mutate)(TBmpFixture&, std::vector<uint8_t>&);
};

// at() throws when the position lies outside the file, so a patch with a wrong offset fails the
// test instead of writing past the buffer.
void SetByte(std::vector<uint8_t>& file, size_t at, uint8_t v) { file.at(at) = v; }
void Set32(std::vector<uint8_t>& file, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file.at(at + size_t(i)) = uint8_t(v >> (8 * i));
}

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, FailsWithTheBitmapMessage) {
    TBmpFixture f = EightBit(40);
    std::vector<uint8_t> file;
    GetParam().mutate(f, file);
    // Bytes filled in by the case are used as they are; building again would lose the patch.
    if (file.empty()) file = f.Build();
    EXPECT_EQ(ReadFailure(file), NotValid);
}

// Some lies are patched in after Build because Build would act on them: a PixelOffset of
// 0x7FFFFFFF in the fixture would make it pad the file to 2 GB, while Set32 at byte 10 changes
// only the field. Byte 14 holds the header size.
INSTANTIATE_TEST_SUITE_P(Bmp, Malformed, ::testing::Values(
    MalformedCase{"Signature", [](TBmpFixture& f, std::vector<uint8_t>& b) { b = f.Build(); SetByte(b, 1, 'A'); }},
    MalformedCase{"HeaderSize64", [](TBmpFixture& f, std::vector<uint8_t>& b) { b = f.Build(); Set32(b, 14, 64); }},
    MalformedCase{"HeaderSizeHuge", [](TBmpFixture& f, std::vector<uint8_t>& b) { b = f.Build(); Set32(b, 14, 0xFFFFFFFF); }},
    MalformedCase{"ZeroWidth", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Width = 0; }},
    MalformedCase{"NegativeWidth", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Width = -3; }},
    MalformedCase{"ZeroHeight", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Height = 0; }},
    MalformedCase{"Depth2", [](TBmpFixture& f, std::vector<uint8_t>&) { f.BitsPerPixel = 2; }},
    MalformedCase{"Depth0", [](TBmpFixture& f, std::vector<uint8_t>&) { f.BitsPerPixel = 0; }},
    MalformedCase{"CoreDepth16", [](TBmpFixture& f, std::vector<uint8_t>&) { f.HeaderSize = 12; f.BitsPerPixel = 16; f.Colors.clear(); }},
    MalformedCase{"Rle8On4Bits", [](TBmpFixture& f, std::vector<uint8_t>&) { f.BitsPerPixel = 4; f.Compression = BI_RLE8; }},
    MalformedCase{"Rle4On8Bits", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Compression = BI_RLE4; }},
    MalformedCase{"BitFieldsOn8Bits", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Compression = BI_BITFIELDS; }},
    MalformedCase{"UnknownCompression", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Compression = 4; }},
    MalformedCase{"TopDownRunLength", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Height = -2; f.Compression = BI_RLE8; f.Bits = {0, 1}; }},
    MalformedCase{"MoreColoursThanTheDepthHas", [](TBmpFixture& f, std::vector<uint8_t>&) { f.ColorsUsed = 257; }},
    MalformedCase{"ColourCountHuge", [](TBmpFixture& f, std::vector<uint8_t>&) { f.ColorsUsed = 0xFFFFFFFF; }},
    MalformedCase{"ColourTablePastTheFile", [](TBmpFixture& f, std::vector<uint8_t>&) { f.ColorsUsed = 200; f.Bits.clear(); }},
    MalformedCase{"PixelsInsideTheTable", [](TBmpFixture& f, std::vector<uint8_t>&) { f.PixelOffset = 14 + 40 + 8; }},
    MalformedCase{"PixelsPastTheEnd", [](TBmpFixture& f, std::vector<uint8_t>& b) { b = f.Build(); Set32(b, 10, 0x7FFFFFFF); }},
    MalformedCase{"RowsMissing", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Bits.resize(7); }},
    MalformedCase{"HeightLies", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Height = 0x7FFFFFFF; }},
    MalformedCase{"HeightMostNegative", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Height = INT32_MIN; }},
    MalformedCase{"WidthLies", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Width = 0x7FFFFFFF; }},
    MalformedCase{"MaskOverlap", [](TBmpFixture& f, std::vector<uint8_t>&) {
        f.BitsPerPixel = 16; f.Colors.clear(); f.Compression = BI_BITFIELDS;
        // Red 0xF800 and green 0x0FE0 share the bit 0x0800.
        f.Masks[0] = 0xF800; f.Masks[1] = 0x0FE0; f.Masks[2] = 0x1F; }},
    MalformedCase{"MaskNotContiguous", [](TBmpFixture& f, std::vector<uint8_t>&) {
        f.BitsPerPixel = 16; f.Colors.clear(); f.Compression = BI_BITFIELDS;
        // Green 0x05E0 has bits 5 to 8 and bit 10, with a gap at bit 9.
        f.Masks[0] = 0xF000; f.Masks[1] = 0x05E0; f.Masks[2] = 0x1F; }},
    MalformedCase{"MaskOutsideThePixel", [](TBmpFixture& f, std::vector<uint8_t>&) {
        f.BitsPerPixel = 16; f.Colors.clear(); f.Compression = BI_BITFIELDS;
        f.Masks[0] = 0x1F0000; f.Masks[1] = 0x07E0; f.Masks[2] = 0x1F; }},
    MalformedCase{"MaskWiderThanAByte", [](TBmpFixture& f, std::vector<uint8_t>&) {
        f.BitsPerPixel = 32; f.Colors.clear(); f.Compression = BI_BITFIELDS;
        f.Masks[0] = 0x3FF00000; f.Masks[1] = 0x000FFC00; f.Masks[2] = 0x3FF; }},
    MalformedCase{"MaskZero", [](TBmpFixture& f, std::vector<uint8_t>&) {
        f.BitsPerPixel = 32; f.Colors.clear(); f.Compression = BI_BITFIELDS;
        f.Masks[0] = 0; f.Masks[1] = 0xFF00; f.Masks[2] = 0xFF; }},
    MalformedCase{"RleRunPastTheRow", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Compression = BI_RLE8; f.Bits = {4, 1, 0, 1}; }},
    MalformedCase{"RleDeltaPastTheImage", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Compression = BI_RLE8; f.Bits = {0, 2, 0, 3, 0, 1}; }},
    MalformedCase{"RleAbsoluteRunPastTheData", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Compression = BI_RLE8; f.Bits = {0, 3, 1}; }},
    MalformedCase{"RleEndsBeforeTheImage", [](TBmpFixture& f, std::vector<uint8_t>&) { f.Compression = BI_RLE8; f.Bits = {3, 1, 0, 0}; }},
    MalformedCase{"RleDeltaPastTheRow", [](TBmpFixture& f, std::vector<uint8_t>&) {
        // The delta goes 4 pixels right on a row of 3 and no rows up, so only x leaves the image.
        f.Compression = BI_RLE8; f.Bits = {0, 2, 4, 0, 0, 1}; }}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// Every proper prefix of a valid file of each kind is malformed, and reading it stays inside it (the
// sanitizer build checks that).
TEST(BmpTruncated, EveryPrefixFails) {
    std::vector<TBmpFixture> kinds = {EightBit(12), EightBit(40), EightBit(124)};
    TBmpFixture rle = EightBit(40);
    rle.Compression = BI_RLE8;
    // Both rows are complete before the final end-of-bitmap pair, so a file cut just there has all
    // its pixels and must still fail.
    rle.Bits = {3, 1, 0, 0, 0, 3, 4, 5, 6, 0, 0, 1};
    kinds.push_back(rle);
    TBmpFixture fields;
    fields.BitsPerPixel = 16;
    fields.Compression = BI_BITFIELDS;
    fields.Masks[0] = 0xF800; fields.Masks[1] = 0x07E0; fields.Masks[2] = 0x1F;
    fields.Bits = {1, 2, 0, 0};
    kinds.push_back(fields);
    for (const TBmpFixture& kind : kinds) {
        const auto file = kind.Build();
        // If the whole file did not read, the failures of its prefixes would prove nothing.
        ASSERT_EQ(ReadFailure(file), "read");
        for (size_t n = 0; n < file.size(); ++n) {
            // A fresh copy of n bytes puts the end of the allocation at the end of the prefix, so
            // the sanitizer sees a read beyond it; passing the full buffer with a smaller size
            // would hide one.
            const std::vector<uint8_t> prefix(file.begin(), file.begin() + long(n));
            EXPECT_EQ(ReadFailure(prefix), NotValid) << "header " << kind.HeaderSize << ", " << n << " bytes";
        }
    }
}

}  // namespace
