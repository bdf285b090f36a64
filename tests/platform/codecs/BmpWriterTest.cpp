// The BMP writer: the layout of what it writes at every depth, and round trips through the reader.
#include "platform/vcl/BmpCodec.h"
#include <gtest/gtest.h>

namespace {

// Encodes small images with EncodeBitmapFile and checks the bytes at fixed file offsets, then
// decodes them again with DecodeBitmapFile. A WriterCase supplies both the input for Patterned and
// the expected header values. Both checks are needed: a mistake shared by writer and reader would
// pass the round trip, and only the offsets would show it. The last test lets
// EncodeBitmapFileHeaders write what precedes the rows and fills in the rows itself.
uint32_t Field32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}
uint16_t Field16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }

struct WriterCase {
    const char* name;
    int bits;
    uint32_t masks[3];
    size_t colors;
    uint32_t compression;
    // 12 when the three masks follow the 40-byte header, otherwise 0.
    uint32_t maskBytes;
};

// A 5 x 3 image whose every byte differs from its neighbours, so row order and padding show.
TDibImage Patterned(const WriterCase& c) {
    TDibImage image;
    image.Width = 5;
    image.Height = 3;
    image.BitsPerPixel = c.bits;
    image.RedMask = c.masks[0];
    image.GreenMask = c.masks[1];
    image.BlueMask = c.masks[2];
    for (size_t i = 0; i < c.colors; ++i)
        image.ColorTable.push_back(RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0});
    image.Pixels.resize(image.Stride() * 3);
    // Steps of 37 modulo 256 give 11, 48, 85, in the padding too; with 20 colours these become 11,
    // 8, 5.
    for (size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = uint8_t(i * 37 + 11);
    // Indices must name colours of the table: keep them below its size.
    if (c.bits == 8)
        for (auto& p : image.Pixels) p = uint8_t(p % c.colors);
    return image;
}

class WriterLayout : public ::testing::TestWithParam<WriterCase> {};

TEST_P(WriterLayout, HeadersDescribeTheImageAtItsOwnDepth) {
    const WriterCase& c = GetParam();
    const TDibImage image = Patterned(c);
    const auto file = EncodeBitmapFile(image);
    // With masks this is 14 + 40 + 12 = 66, with 20 colours 14 + 40 + 80 = 134.
    const uint32_t offset = 14 + 40 + c.maskBytes + uint32_t(c.colors) * 4;
    // Has to stop the test on a mismatch: the row comparisons below use iterators without bounds
    // checks.
    ASSERT_EQ(file.size(), offset + image.Stride() * 3);
    EXPECT_EQ(EncodedBitmapFileSize(image), file.size());
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Field32(file, 2), file.size());
    EXPECT_EQ(Field32(file, 6), 0u);
    EXPECT_EQ(Field32(file, 10), offset);
    // Stays 40 with masks present, as they follow the header and do not count as part of it.
    EXPECT_EQ(Field32(file, 14), 40u);
    EXPECT_EQ(Field32(file, 18), 5u);
    EXPECT_EQ(Field32(file, 22), 3u);
    EXPECT_EQ(Field16(file, 26), 1);
    EXPECT_EQ(Field16(file, 28), c.bits);
    EXPECT_EQ(Field32(file, 30), c.compression);
    EXPECT_EQ(Field32(file, 34), image.Stride() * 3);
    // A count of 0 would mean a full table at indexed depths, so a table of 20 has to be stated.
    EXPECT_EQ(Field32(file, 46), c.bits <= 8 ? c.colors : 0u);
    if (c.maskBytes) {
        EXPECT_EQ(Field32(file, 54), c.masks[0]);
        EXPECT_EQ(Field32(file, 58), c.masks[1]);
        EXPECT_EQ(Field32(file, 62), c.masks[2]);
    }
    // Rows run bottom-up: the file's first row is the image's last.
    EXPECT_TRUE(std::equal(image.Row(2), image.Row(2) + image.Stride(), file.begin() + offset));
    EXPECT_TRUE(std::equal(image.Row(0), image.Row(0) + image.Stride(), file.end() - long(image.Stride())));
}

TEST_P(WriterLayout, RoundTripsThroughTheReader) {
    const TDibImage image = Patterned(GetParam());
    const auto file = EncodeBitmapFile(image);
    const TDibImage back = DecodeBitmapFile(file.data(), file.size());
    EXPECT_EQ(back.Width, image.Width);
    EXPECT_EQ(back.Height, image.Height);
    EXPECT_EQ(back.BitsPerPixel, image.BitsPerPixel);
    EXPECT_EQ(back.RedMask, image.RedMask);
    EXPECT_EQ(back.GreenMask, image.GreenMask);
    EXPECT_EQ(back.BlueMask, image.BlueMask);
    // Pixels holds whole strides, so the patterned padding bytes must survive both ways as well.
    EXPECT_EQ(back.Pixels, image.Pixels);
    ASSERT_EQ(back.ColorTable.size(), image.ColorTable.size());
    for (size_t i = 0; i < image.ColorTable.size(); ++i) {
        EXPECT_EQ(back.ColorTable[i].rgbRed, image.ColorTable[i].rgbRed);
        EXPECT_EQ(back.ColorTable[i].rgbGreen, image.ColorTable[i].rgbGreen);
        EXPECT_EQ(back.ColorTable[i].rgbBlue, image.ColorTable[i].rgbBlue);
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, WriterLayout, ::testing::Values(
    WriterCase{"Mono", 1, {0, 0, 0}, 2, BI_RGB, 0},
    WriterCase{"Sixteen", 4, {0, 0, 0}, 16, BI_RGB, 0},
    WriterCase{"PartialTable", 8, {0, 0, 0}, 20, BI_RGB, 0},
    WriterCase{"FullTable", 8, {0, 0, 0}, 256, BI_RGB, 0},
    WriterCase{"FiveFiveFive", 16, {0, 0, 0}, 0, BI_RGB, 0},
    WriterCase{"FiveSixFive", 16, {0xF800, 0x07E0, 0x001F}, 0, BI_BITFIELDS, 12},
    WriterCase{"TrueColour", 24, {0, 0, 0}, 0, BI_RGB, 0},
    WriterCase{"ThirtyTwo", 32, {0, 0, 0}, 0, BI_RGB, 0},
    WriterCase{"ThirtyTwoSwapped", 32, {0x0000FF, 0x00FF00, 0xFF0000}, 0, BI_BITFIELDS, 12}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

TEST(BmpWriter, HeadersLeaveExactlyTheRowsToFill) {
    TDibImage format;
    format.Width = 2;
    format.Height = 4;
    format.BitsPerPixel = 8;
    format.ColorTable.assign(3, RGBQUAD{1, 2, 3, 0});
    // The size follows from the format alone, as no pixels are set: 54 for the headers, 12 for the
    // colours and 4 * 4 for the rows, 82 in all.
    std::vector<uint8_t> file(size_t(EncodedBitmapFileSize(format)));
    uint8_t* rows = EncodeBitmapFileHeaders(format, file.data());
    ASSERT_EQ(size_t(file.data() + file.size() - rows), format.Stride() * 4);
    // A row is 2 pixels padded to 4 bytes, filled with its own position in the file.
    for (int32_t stored = 0; stored < 4; ++stored) std::fill_n(rows + stored * 4, 4, uint8_t(stored));
    const TDibImage back = DecodeBitmapFile(file.data(), file.size());
    // Stored row 0 is the bottom one, so the top row reads back as 3.
    for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(back.Row(y)[0], 3 - y);
    EXPECT_EQ(back.ColorTable.size(), 3u);
}

}  // namespace
