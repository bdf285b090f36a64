// The bitmap's stream form end to end: a canvas written at the screen's depth, loaded files of every
// depth taking the file's format and palette, and written back in that format.
#include "platform/vcl/BmpCodec.h"
#include "platform/vcl/Graphics.h"
#include "tests/platform/codecs/BmpFixture.h"
#include <gtest/gtest.h>

namespace {

// Returns the written bytes as a copy, since the stream's memory goes away with the stream. A
// bitmap that writes nothing gives an empty vector.
std::vector<uint8_t> Saved(TBitmap& bitmap) {
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}

void Load(TBitmap& bitmap, const std::vector<uint8_t>& file) {
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), int64_t(file.size()));
    // Writing leaves the position at the end, and loading starts from the current position, so it
    // is moved back first.
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
}

// Reads a little-endian value. Each byte is widened to unsigned before the shift, so a high top
// byte cannot reach a sign bit, and at() throws if the file is too short.
uint32_t Field32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}

TEST(BitmapStream, CanvasIsWrittenAtTheScreensDepthWithWhiteRows) {
    TBitmap bitmap;
    bitmap.SetSize(7, 3);
    bitmap.Canvas().SetPixels(0, 0, clRed);   // top-left: the last row of the file
    const auto file = Saved(bitmap);
    // Seven pixels of three bytes are 21, padded to 24 a row. With the 14-byte file header and the
    // 40-byte info header the file has 126 bytes.
    ASSERT_EQ(file.size(), 14u + 40u + 24u * 3u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Field32(file, 2), file.size());
    // Pixels start right after the two headers, as no palette lies between them.
    EXPECT_EQ(Field32(file, 10), 54u);
    EXPECT_EQ(file[28], 24);
    // Rows are stored bottom-up, so the top row of the canvas starts at 54 + 48 = 102.
    const size_t lastRow = 54 + 24 * 2;
    EXPECT_EQ(file[lastRow + 0], 0x00);   // blue
    EXPECT_EQ(file[lastRow + 2], 0xFF);   // red
    EXPECT_EQ(file[54 + 3], 0xFF);        // bottom row: white
    EXPECT_EQ(file[54 + 4], 0xFF);
    EXPECT_EQ(BitmapFileSize(bitmap), file.size());
}

TEST(BitmapStream, BitmapWithoutPixelsWritesNothing) {
    TBitmap bitmap;
    EXPECT_TRUE(Saved(bitmap).empty());
    bitmap.SetWidth(10);   // still no height
    EXPECT_TRUE(Saved(bitmap).empty());
    EXPECT_EQ(BitmapFileSize(bitmap), 0u);
}

struct FormatCase {
    const char* name;
    uint16_t bits;
    uint32_t compression;
    // Copied into the fixture as they are; zero for the BI_RGB kinds, whose layout follows from
    // the depth.
    uint32_t masks[3];
    TPixelFormat format;
};

std::vector<RGBQUAD> Colors(int count) {
    std::vector<RGBQUAD> colors;
    for (int i = 0; i < count; ++i) colors.push_back(RGBQUAD{BYTE(i * 9), BYTE(255 - i * 5), BYTE(i * 3 + 1), 0});
    return colors;
}

// Builds a 9 x 4 file whose bytes can survive a load and save unchanged. Nine is odd and one more
// than eight, so the 1-bit and 4-bit rows end in a partly used byte.
TBmpFixture FileOf(const FormatCase& c) {
    TBmpFixture f;
    f.Width = 9;
    f.Height = 4;
    f.BitsPerPixel = c.bits;
    f.Compression = c.compression;
    std::copy(std::begin(c.masks), std::end(c.masks), f.Masks);
    // The 8-bit file gets 40 colours instead of 256, so the tests also see whether a short palette
    // keeps its length.
    if (c.bits <= 8) f.Colors = Colors(c.bits == 8 ? 40 : 1 << c.bits);
    const size_t stride = ((9 * size_t(c.bits) + 31) / 32) * 4;
    // At 8 bits the modulo keeps each index below 40 and so inside the short palette.
    for (size_t i = 0; i < stride * 4; ++i) f.Bits.push_back(uint8_t((i * 53 + 7) % (c.bits == 8 ? 40 : 256)));
    // The writer writes what the reader would: no bits in row padding or a pixel's spare bits.
    for (size_t y = 0; y < 4; ++y) {
        // Bytes that hold pixels, rounded up: 2 of 4 at 1 bit, 5 of 8 at 4 bits, 27 of 28 at 24
        // bits.
        const size_t used = (9 * size_t(c.bits) + 7) / 8;
        for (size_t x = used; x < stride; ++x) f.Bits[y * stride + x] = 0;
        // The ninth pixel is the top bit of the second byte; at 4 bits it is the high half of the
        // fifth. The rest of that byte is cleared.
        if (c.bits == 1) f.Bits[y * stride + 1] &= 0x80;
        if (c.bits == 4) f.Bits[y * stride + 4] &= 0xF0;
        if (c.bits == 32 && c.compression == BI_RGB)
            for (size_t x = 0; x < 9; ++x) f.Bits[y * stride + x * 4 + 3] = 0;
        // The top bit of a 5-5-5 pixel is unused and sits in the second byte. Bit-field files are
        // not cleared this way: bits outside their masks have to come back unchanged.
        if (c.bits == 16 && c.compression == BI_RGB)
            for (size_t x = 0; x < 9; ++x) f.Bits[y * stride + x * 2 + 1] &= 0x7F;
    }
    return f;
}

class LoadedFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LoadedFormats, BitmapTakesTheFilesFormatAndWritesItBack) {
    const FormatCase& c = GetParam();
    const auto file = FileOf(c).Build();
    TBitmap bitmap;
    Load(bitmap, file);
    EXPECT_EQ(bitmap.Width(), 9);
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(bitmap.PixelFormat(), c.format);
    if (c.bits <= 8) {
        ASSERT_NE(bitmap.Palette(), nullptr);
        PALETTEENTRY entries[256];
        // Returns how many entries were fetched, so 40 here means that the palette was not padded
        // to 256.
        const UINT count = GetPaletteEntries(bitmap.Palette(), 0, 256, entries);
        const auto colors = Colors(c.bits == 8 ? 40 : 1 << c.bits);
        ASSERT_EQ(count, colors.size());
        // Entry 1 has red 4 and blue 9, so swapped channels would show.
        EXPECT_EQ(entries[1].peRed, colors[1].rgbRed);
        EXPECT_EQ(entries[1].peBlue, colors[1].rgbBlue);
    }
    // Our fixture's headers differ from the writer's only where the writer records nothing.
    const auto again = Saved(bitmap);
    // Checked first because the comparison below reads as many bytes from the second file as the
    // first one has.
    ASSERT_EQ(again.size(), file.size());
    // Skips the 14 + 40 header bytes and compares masks or palette and all pixels; the compression
    // field at offset 30 is checked by itself.
    EXPECT_TRUE(std::equal(file.begin() + 54, file.end(), again.begin() + 54));
    EXPECT_EQ(Field32(again, 30), c.compression);
}

INSTANTIATE_TEST_SUITE_P(Bmp, LoadedFormats, ::testing::Values(
    FormatCase{"Mono", 1, BI_RGB, {0, 0, 0}, pf1bit},
    FormatCase{"Sixteen", 4, BI_RGB, {0, 0, 0}, pf4bit},
    FormatCase{"Indexed", 8, BI_RGB, {0, 0, 0}, pf8bit},
    FormatCase{"FiveFiveFive", 16, BI_RGB, {0, 0, 0}, pf15bit},
    FormatCase{"FiveSixFive", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, pf16bit},
    FormatCase{"TrueColour", 24, BI_RGB, {0, 0, 0}, pf24bit},
    FormatCase{"ThirtyTwo", 32, BI_RGB, {0, 0, 0}, pf32bit},
    FormatCase{"Swapped", 32, BI_BITFIELDS, {0x0000FF, 0x00FF00, 0xFF0000}, pfCustom},
    FormatCase{"FourFourFour", 16, BI_BITFIELDS, {0x0F00, 0x00F0, 0x000F}, pfCustom}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The size, the format and a pixel set beforehand must all survive, so a failed load may not
// replace any part of the bitmap.
TEST(BitmapStream, MalformedFileLeavesTheBitmapAsItWas) {
    TBitmap bitmap;
    bitmap.SetSize(5, 5);
    bitmap.Canvas().SetPixels(2, 2, clBlue);
    auto file = FileOf(FormatCase{"", 8, BI_RGB, {0, 0, 0}, pf8bit}).Build();
    // One missing byte at the end leaves the headers and palette intact, so the fault lies in the
    // pixel data alone.
    file.resize(file.size() - 1);
    try {
        Load(bitmap, file);
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
    EXPECT_EQ(bitmap.Canvas().Pixels(2, 2), clBlue);
}

TEST(BitmapStream, ReadsFromTheStreamsPosition) {
    const auto file = FileOf(FormatCase{"", 24, BI_RGB, {0, 0, 0}, pf24bit}).Build();
    TMemoryStream stream;
    // Four bytes in front of the file show that offsets inside it count from where the reading
    // began, not from the start of the stream.
    stream.WriteBuffer("junk", 4);
    stream.WriteBuffer(file.data(), int64_t(file.size()));
    stream.SetPosition(4);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(bitmap.Width(), 9);
    // The load uses up the whole file and leaves the stream just behind it.
    EXPECT_EQ(stream.Position(), stream.Size());
}

}  // namespace
