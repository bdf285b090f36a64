// JPEG coding over libjpeg: what the encoder writes, what the decoder makes of it, and how failures
// and oversized files end.
#include "platform/vcl/JpegCodec.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace {

TDibImage Gradient(int32_t width, int32_t height) {
    TDibImage image;
    image.Width = width;
    image.Height = height;
    image.BitsPerPixel = 24;
    // The stride depends on width and depth, so both are set before the buffer is sized.
    image.Pixels.resize(image.Stride() * size_t(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.Row(y) + x * 3;
            // Dividing by the width keeps the ramp just under 255: column 39 of 40 gives 39 * 255
            // / 40 = 248.
            p[0] = uint8_t(x * 255 / width);        // blue grows to the right
            p[1] = uint8_t(y * 255 / height);       // green grows downwards
            p[2] = uint8_t(200);                    // red constant
        }
    return image;
}

// The average absolute difference per channel byte, leaving out row padding. Both images must have
// 24 bits, and b must be at least as large as a, which must not be empty.
double MeanChannelError(const TDibImage& a, const TDibImage& b) {
    double sum = 0;
    for (int32_t y = 0; y < a.Height; ++y)
        for (int32_t x = 0; x < a.Width * 3; ++x) sum += std::abs(int(a.Row(y)[x]) - int(b.Row(y)[x]));
    // The conversion to double comes first, so the product isn't computed in 32-bit integers.
    return sum / (double(a.Width) * a.Height * 3);
}

// Names the exception class together with its message. Any other exception passes through and
// fails the calling test.
std::string Failure(const std::vector<uint8_t>& file) {
    try {
        DecompressJpeg(file.data(), file.size(), TJpegTarget::TrueColor);
    } catch (const EJPEG& e) {
        // Twelve characters are exactly "JPEG error #"; the number after them is cut off so that
        // different libjpeg errors compare equal.
        return "EJPEG: " + e.Message().substr(0, 12);
    } catch (const EOutOfResources& e) {
        return "EOutOfResources: " + e.Message();
    }
    return "decoded";
}

TEST(JpegEncoder, WritesAJfifFileThatDecodesCloseToTheImage) {
    const TDibImage image = Gradient(40, 24);
    const auto file = CompressJpeg(image, 90);
    // Guards the reads below, which reach byte 9.
    ASSERT_GT(file.size(), 10u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    // The start marker and the first segment's marker and length take two bytes each, which puts
    // the identifier at byte 6.
    EXPECT_EQ(std::string(file.begin() + 6, file.begin() + 10), "JFIF");
    const TDibImage back = DecompressJpeg(file.data(), file.size(), TJpegTarget::TrueColor);
    EXPECT_EQ(back.Width, 40);
    EXPECT_EQ(back.Height, 24);
    EXPECT_EQ(back.BitsPerPixel, 24);
    EXPECT_LT(MeanChannelError(image, back), 4.0);
    // Channels stay in place (B,G,R in the image): red is the constant one.
    EXPECT_NEAR(back.Row(12)[20 * 3 + 2], 200, 8);
    // Blue at the right end of the top row, where Gradient wrote 248.
    EXPECT_NEAR(back.Row(0)[39 * 3], 248, 12);
}

struct QualityCase {
    int given;
    int same;   // the quality libjpeg actually uses
};

class JpegQuality : public ::testing::TestWithParam<QualityCase> {};

// Compares whole files byte for byte: quality 0 and -5 must encode exactly as 1, and 101 and 255
// exactly as 100.
TEST_P(JpegQuality, LibjpegLimitsTheQuality) {
    const TDibImage image = Gradient(16, 16);
    EXPECT_EQ(CompressJpeg(image, GetParam().given), CompressJpeg(image, GetParam().same));
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegQuality,
                         ::testing::Values(QualityCase{0, 1}, QualityCase{-5, 1}, QualityCase{101, 100},
                                           QualityCase{255, 100}));

TEST(JpegEncoder, HigherQualityKeepsMore) {
    const TDibImage image = Gradient(64, 64);
    const auto low = CompressJpeg(image, 10);
    const auto high = CompressJpeg(image, 100);
    // Both the size and the error are compared, so an encoder that ignored the quality would fail.
    EXPECT_LT(low.size(), high.size());
    const TDibImage lowBack = DecompressJpeg(low.data(), low.size(), TJpegTarget::TrueColor);
    const TDibImage highBack = DecompressJpeg(high.data(), high.size(), TJpegTarget::TrueColor);
    EXPECT_LT(MeanChannelError(image, highBack), MeanChannelError(image, lowBack));
}

TEST(JpegDecoder, PaletteTargetGivesAtMost236Colours) {
    const TDibImage image = Gradient(64, 64);
    const auto file = CompressJpeg(image, 90);
    const TDibImage back = DecompressJpeg(file.data(), file.size(), TJpegTarget::Palette);
    EXPECT_EQ(back.BitsPerPixel, 8);
    ASSERT_GT(back.ColorTable.size(), 16u);
    // The upper bound is the palette's limit; the lower one above rejects a decoder that falls
    // back to a table of 16 colours or fewer.
    ASSERT_LE(back.ColorTable.size(), 236u);
    double error = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const uint8_t index = back.Row(y)[x];
            // Must stop the test, since the next line indexes the table with this value.
            ASSERT_LT(index, back.ColorTable.size());
            const RGBQUAD& c = back.ColorTable[index];
            const uint8_t* p = image.Row(y) + x * 3;
            // The bytes are promoted to int, so a negative difference doesn't wrap. The sum covers
            // three channels, hence the division by 64 * 64 * 3 below.
            error += std::abs(c.rgbBlue - p[0]) + std::abs(c.rgbGreen - p[1]) + std::abs(c.rgbRed - p[2]);
        }
    // The bound is looser than the 4.0 for true colour, because each pixel is also moved to a
    // table colour.
    EXPECT_LT(error / (64 * 64 * 3), 12.0);
}

TEST(JpegDecoder, SizeComesFromTheHeader) {
    // Neither side is a multiple of 8, so a size rounded up to whole JPEG blocks, such as 40 x 24,
    // would show.
    const auto file = CompressJpeg(Gradient(33, 17), 75);
    const TJpegSize size = ReadJpegSize(file.data(), file.size());
    EXPECT_EQ(size.Width, 33);
    EXPECT_EQ(size.Height, 17);
}

// The frame header's height and width, patched in place.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> file, uint16_t width, uint16_t height) {
    // Looks for the baseline frame marker FF C0, starting after the two bytes of the start marker.
    // The bound i + 9 keeps the last write, at i + 8, inside the file.
    for (size_t i = 2; i + 9 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            // Two marker bytes, two length bytes and one precision byte come first. Height
            // precedes width, each with its high byte first: 65000 is stored as FD E8.
            file[i + 5] = uint8_t(height >> 8);
            file[i + 6] = uint8_t(height);
            file[i + 7] = uint8_t(width >> 8);
            file[i + 8] = uint8_t(width);
            return file;
        }
    }
    // Marks the test as failed but carries on and returns the file unpatched.
    ADD_FAILURE() << "no frame header";
    return file;
}

TEST(JpegDecoder, AHugeClaimFailsBeforeAnyPixelBufferIsMade) {
    // Beyond the platform's bitmap limit, within libjpeg's own.
    const auto big = WithFrameSize(CompressJpeg(Gradient(8, 8), 75), 65000, 65000);
    // Reading the size alone still succeeds. Decoding would need 65000 * 65000 * 3 bytes, over 12
    // GB.
    EXPECT_EQ(ReadJpegSize(big.data(), big.size()).Width, 65000);
    EXPECT_EQ(Failure(big), "EOutOfResources: Out of system resources");
    // Beyond libjpeg's own limit it fails there first.
    const auto biggest = WithFrameSize(CompressJpeg(Gradient(8, 8), 75), 65535, 65535);
    // libjpeg accepts sides up to 65500, so 65535 is refused by the library and 65000 is not.
    EXPECT_EQ(Failure(biggest), "EJPEG: JPEG error #");
}

TEST(JpegDecoder, MalformedDataFailsWithTheLibjpegMessageNumber) {
    // In turn: no data, a start marker followed by half a marker, bytes without a start marker,
    // and a frame of width 0.
    EXPECT_EQ(Failure({}), "EJPEG: JPEG error #");
    EXPECT_EQ(Failure({0xFF, 0xD8, 0xFF}), "EJPEG: JPEG error #");
    EXPECT_EQ(Failure(std::vector<uint8_t>(100, 0x42)), "EJPEG: JPEG error #");
    EXPECT_EQ(Failure(WithFrameSize(CompressJpeg(Gradient(8, 8), 75), 0, 8)), "EJPEG: JPEG error #");
    // Called directly because Failure cuts off the number that is checked here.
    try {
        DecompressJpeg(nullptr, 0, TJpegTarget::TrueColor);
        FAIL();
    } catch (const EJPEG& e) {
        // An empty input is libjpeg's "empty input file" message: a number, nothing after it.
        const std::string text = e.Message();
        ASSERT_GT(text.size(), 12u);
        // Skips the 12 characters of the prefix. atoi gives 0 for text that isn't a number, so a
        // positive result proves that one follows.
        EXPECT_GT(std::atoi(text.c_str() + 12), 0);
    }
}

// Cut anywhere before the image data, a file has no usable header.
TEST(JpegDecoder, EveryPrefixOfTheHeadersFails) {
    const auto file = CompressJpeg(Gradient(8, 8), 75);
    size_t scanStart = 0;
    // Keeps the last FF DA. Inside the coded data an FF byte is followed by a stuffed 00, so no
    // false match comes after the real scan marker.
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) scanStart = i;
    ASSERT_GT(scanStart, 0u);
    for (size_t n = 0; n < scanStart; ++n) {
        const std::vector<uint8_t> prefix(file.begin(), file.begin() + long(n));
        EXPECT_EQ(Failure(prefix), "EJPEG: JPEG error #") << n;
    }
}

}  // namespace
