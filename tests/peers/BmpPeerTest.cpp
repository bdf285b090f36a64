// BMP files checked against independent readers and writers: what we write, gdk-pixbuf (every kind)
// and libgd (8 and 24 bits) read to the same pixels; what libgd writes and what the fixture builder
// makes for the kinds no peer writes, we read to the pixels the peers see.
#include "platform/vcl/BmpCodec.h"
#include "tests/peers/PeerReaders.h"
#include "tests/platform/codecs/BmpFixture.h"
#include <gtest/gtest.h>
#include <random>

namespace {

// One pixel format to write. Masks of zero leave the channel layout to the default for the depth;
// the 5-6-5 case is the one that states its own.
struct KindCase {
    const char* name;
    int bits;
    uint32_t masks[3];
    int tolerance;   // 16-bit channels widen to 8 bits by each reader's own rule
    bool gdReads;
};

TDibImage Noise(const KindCase& c, int32_t width, int32_t height) {
    // A seed built from depth and width makes each picture repeatable: 8 bits and width 13 give 8
    // * 7919 + 13 = 63365.
    std::mt19937 random(uint32_t(c.bits * 7919 + width));
    TDibImage image;
    image.Width = width;
    image.Height = height;
    image.BitsPerPixel = c.bits;
    image.RedMask = c.masks[0];
    image.GreenMask = c.masks[1];
    image.BlueMask = c.masks[2];
    // The table is filled to its full size, so whatever index the random bytes form has a colour.
    if (c.bits <= 8)
        for (int i = 0; i < (1 << c.bits); ++i)
            image.ColorTable.push_back(RGBQUAD{BYTE(random()), BYTE(random()), BYTE(random()), 0});
    image.Pixels.resize(image.Stride() * size_t(height));
    // The fill covers whole strides, padding included, so a reader that took padding for pixels
    // would see noise there.
    for (auto& p : image.Pixels) p = uint8_t(random());
    if (c.bits == 32)   // the unused top byte stays clear, as bitmaps keep it
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) image.Row(y)[x * 4 + 3] = 0;
    return image;
}

class WrittenKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(WrittenKinds, PeersReadWhatWeWrite) {
    const KindCase& c = GetParam();
    const TDibImage image = Noise(c, 13, 7);   // odd width: row padding shows
    const auto file = EncodeBitmapFile(image);
    const auto pixbuf = ReadWithPixbuf(file);
    ASSERT_TRUE(pixbuf.has_value());
    // The size must match before the pixels are compared: MaxChannelDifference walks our width and
    // height, and the peer's At does no range check.
    ASSERT_EQ(pixbuf->Width, 13);
    ASSERT_EQ(pixbuf->Height, 7);
    // The 16-bit kinds need the slack of 8: a full 5-bit channel, 31, becomes 31 * 255 / 31 = 255
    // in ColorAt but 248 in a reader that just shifts it left by three. The other kinds must match
    // exactly.
    EXPECT_LE(MaxChannelDifference(image, *pixbuf), c.tolerance);
    if (c.gdReads) {
        const auto gd = ReadWithGd(file);
        ASSERT_TRUE(gd.has_value());
        ASSERT_EQ(gd->Width, 13);
        EXPECT_LE(MaxChannelDifference(image, *gd), c.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Bmp, WrittenKinds, ::testing::Values(
    KindCase{"Mono", 1, {0, 0, 0}, 0, false},
    KindCase{"Sixteen", 4, {0, 0, 0}, 0, false},
    KindCase{"Indexed", 8, {0, 0, 0}, 0, true},
    KindCase{"FiveFiveFive", 16, {0, 0, 0}, 8, false},
    KindCase{"FiveSixFive", 16, {0xF800, 0x07E0, 0x001F}, 8, false},
    KindCase{"TrueColour", 24, {0, 0, 0}, 0, true},
    KindCase{"ThirtyTwo", 32, {0, 0, 0}, 0, false}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// libgd writes palette images as 8-bit files, plain or RLE8, and true-colour images as 24-bit files.
struct GdCase {
    const char* name;
    bool trueColor;
    int compression;
    int bits;
};

class GdWritten : public ::testing::TestWithParam<GdCase> {};

// libgd writes the file and also serves as the reference reader, so our decoder is held to libgd's
// own view of its output. These depths need no channel widening, hence the difference of 0.
TEST_P(GdWritten, WeReadWhatLibgdWrites) {
    const GdCase& c = GetParam();
    gdImagePtr gd = c.trueColor ? gdImageCreateTrueColor(37, 11) : gdImageCreate(37, 11);
    std::vector<int> colors;
    // In a palette image the call returns an index, in a true-colour image a packed colour.
    // Keeping the returned values lets the same pixel loop serve both. The channels stay within 0
    // to 255: i = 39 gives 234, 60 and 1443 % 256 = 163.
    for (int i = 0; i < 40; ++i) colors.push_back(gdImageColorAllocate(gd, i * 6, 255 - i * 5, (i * 37) % 256));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 37; ++x)
            // Long runs and single pixels, so RLE8 uses both of its run kinds.
            gdImageSetPixel(gd, x, y, colors[size_t(x < 20 ? y % 3 : (x * y + x) % 40)]);
    int size = 0;
    void* bytes = gdImageBmpPtr(gd, &size, c.compression);
    ASSERT_NE(bytes, nullptr);
    // The buffer belongs to libgd, so the bytes are copied out before gdFree releases it.
    const std::vector<uint8_t> file(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
    gdFree(bytes);
    gdImageDestroy(gd);

    const TDibImage image = DecodeBitmapFile(file.data(), file.size());
    EXPECT_EQ(image.BitsPerPixel, c.bits);
    const auto peer = ReadWithGd(file);
    ASSERT_TRUE(peer.has_value());
    ASSERT_EQ(image.Width, peer->Width);
    ASSERT_EQ(image.Height, peer->Height);
    EXPECT_EQ(MaxChannelDifference(image, *peer), 0);
}

INSTANTIATE_TEST_SUITE_P(Bmp, GdWritten, ::testing::Values(
    GdCase{"Palette", false, 0, 8}, GdCase{"PaletteRle8", false, 1, 8}, GdCase{"TrueColour", true, 0, 24}),
    [](const ::testing::TestParamInfo<GdCase>& info) { return std::string(info.param.name); });

// Kinds no peer writes, from the fixture builder: gdk-pixbuf must accept each and see our pixels.
struct FixtureCase {
    const char* name;
    // A plain function pointer: RunLength8 and RunLength4 fit directly, and the lambdas in the
    // list convert because they capture nothing. The fixture is built when the test runs, not when
    // the list is set up.
    TBmpFixture (*make)();
    int tolerance;
    // Set for run-length files that leave pixels undefined. The peer shows those as transparent,
    // and the comparison passes over them.
    bool skipsPixels = false;
};

std::vector<RGBQUAD> Palette(int count) {
    std::vector<RGBQUAD> colors;
    // The casts wrap modulo 256, so larger tables still get varied colours: i = 100 gives 1700 %
    // 256 = 164 for blue and 255 - 300 = -45, stored as 211, for green.
    for (int i = 0; i < count; ++i) colors.push_back(RGBQUAD{BYTE(i * 17), BYTE(255 - i * 3), BYTE(i * 91), 0});
    return colors;
}

// Height must be 5 or -5, since five rows of data are written either way; the negative value marks
// a file stored top-down.
TBmpFixture Indexed(uint32_t headerSize, uint16_t bits, int32_t height) {
    TBmpFixture f;
    f.HeaderSize = headerSize;
    f.Width = 11;
    f.Height = height;
    f.BitsPerPixel = bits;
    f.Colors = Palette(1 << bits);
    // Rows are padded to four bytes. Eleven pixels take 4 bytes at 1 bit, 8 at 4 bits and 12 at 8
    // bits.
    const size_t stride = ((11 * size_t(bits) + 31) / 32) * 4;
    for (size_t i = 0; i < stride * 5; ++i) f.Bits.push_back(uint8_t(i * 29 + 3));
    if (bits == 8) f.Colors = Palette(256);
    return f;
}

TBmpFixture Direct(uint32_t headerSize, uint16_t bits, uint32_t compression, uint32_t r, uint32_t g, uint32_t b) {
    TBmpFixture f;
    f.HeaderSize = headerSize;
    f.Width = 11;
    f.Height = 5;
    f.BitsPerPixel = bits;
    f.Compression = compression;
    f.Masks[0] = r; f.Masks[1] = g; f.Masks[2] = b;
    // The same rounding gives 24 bytes at 16 bits (22 used), 36 at 24 bits (33 used) and 44 at 32
    // bits, which needs no padding.
    const size_t stride = ((11 * size_t(bits) + 31) / 32) * 4;
    for (size_t i = 0; i < stride * 5; ++i) f.Bits.push_back(uint8_t(i * 29 + 3));
    if (bits == 32)
        for (size_t y = 0; y < 5; ++y)
            for (size_t x = 0; x < 11; ++x) f.Bits[y * stride + x * 4 + 3] = 0xFF;   // opaque alpha
    return f;
}

TBmpFixture RunLength8() {
    TBmpFixture f = Indexed(40, 8, 5);
    f.Compression = BI_RLE8;
    // Rows count from the bottom. Row 1 is five literal pixels and a run of six, 11 in all. The
    // delta, taken at the start of row 2, moves to x = 3 in row 3, where four pixels of 7 follow.
    // Row 4 gets two pixels before the end mark. All of row 2 and the rest of rows 3 and 4 stay
    // undefined, which is why the case sets skipsPixels.
    f.Bits = {11, 3, 0, 0,                    // a whole row of 3
              0, 5, 1, 2, 3, 4, 5, 0, 6, 9,   // absolute run (padded), then a run
              0, 0, 0, 2, 3, 1,               // end of line, delta right 3 up 1
              4, 7, 0, 0, 2, 8, 0, 1};
    return f;
}

TBmpFixture RunLength4() {
    TBmpFixture f = Indexed(40, 4, 5);
    f.Compression = BI_RLE4;
    // Each byte holds two pixels, and a run alternates between them: 11, 0x12 gives 1, 2, 1 and so
    // on. The literal run of five takes the nibbles 3 to 7 from three bytes, the last nibble
    // unused, plus one byte to reach an even count. Rows 0 to 2 are full, row 3 gets four pixels
    // and row 4 none.
    f.Bits = {11, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 6, 0xAB, 0, 0, 11, 0xCD, 0, 0, 4, 0xEF, 0, 1};
    return f;
}

class FixtureKinds : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureKinds, PixbufAgreesWithOurReader) {
    // The same bytes go to both readers, so any difference comes from the reading and not from the
    // fixture.
    const auto file = GetParam().make().Build();
    const TDibImage image = DecodeBitmapFile(file.data(), file.size());
    const auto peer = ReadWithPixbuf(file);
    ASSERT_TRUE(peer.has_value()) << "the peer refused the fixture";
    ASSERT_EQ(image.Width, peer->Width);
    ASSERT_EQ(image.Height, peer->Height);
    EXPECT_LE(MaxChannelDifference(image, *peer, GetParam().skipsPixels), GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Bmp, FixtureKinds, ::testing::Values(
    FixtureCase{"Core1", [] { return Indexed(12, 1, 5); }, 0},
    FixtureCase{"Core4", [] { return Indexed(12, 4, 5); }, 0},
    FixtureCase{"Core8", [] { return Indexed(12, 8, 5); }, 0},
    FixtureCase{"Info1", [] { return Indexed(40, 1, 5); }, 0},
    FixtureCase{"Info4TopDown", [] { return Indexed(40, 4, -5); }, 0},
    FixtureCase{"V3Header8", [] { return Indexed(56, 8, 5); }, 0},
    FixtureCase{"V4Header8", [] { return Indexed(108, 8, 5); }, 0},
    FixtureCase{"V5Header8TopDown", [] { return Indexed(124, 8, -5); }, 0},
    FixtureCase{"Rle8", RunLength8, 0, true},
    FixtureCase{"Rle4", RunLength4, 0, true},
    FixtureCase{"Plain16", [] { return Direct(40, 16, BI_RGB, 0, 0, 0); }, 8},
    FixtureCase{"Fields565", [] { return Direct(40, 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x1F); }, 8},
    FixtureCase{"Fields565V5", [] { return Direct(124, 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x1F); }, 8},
    FixtureCase{"Plain24V4", [] { return Direct(108, 24, BI_RGB, 0, 0, 0); }, 0},
    FixtureCase{"Plain32", [] { return Direct(40, 32, BI_RGB, 0, 0, 0); }, 0},
    FixtureCase{"Fields32", [] { return Direct(40, 32, BI_BITFIELDS, 0xFF0000, 0xFF00, 0xFF); }, 0}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) { return std::string(info.param.name); });

}  // namespace
