// The JPEG graphic: compressing a bitmap, and a loaded file assigned to a bitmap.
#include "platform/vcl/Jpeg.h"
#include "tests/platform/codecs/StreamFixture.h"
#include <gtest/gtest.h>

namespace {

// Sets the screen depth for one scope. The setting outlives a test, so the destructor puts back 24
// even when an ASSERT leaves early. It doesn't remember the earlier value, so scopes can't be
// nested.
class ScreenDepth {
public:
    explicit ScreenDepth(int bits) { SetScreenBitsPerPixelForTesting(bits); }
    ~ScreenDepth() { SetScreenBitsPerPixelForTesting(24); }
};

void Paint(TBitmap& bitmap) {
    bitmap.SetSize(48, 32);
    // TColor keeps red in the lowest byte: red 0xC0, green 0x60, blue 0x30.
    bitmap.Canvas().Brush().SetColor(TColor(0x3060C0));
    // Columns 0 to 23 are painted; 24 to 47 keep the white of a new bitmap, which the tests below
    // rely on.
    bitmap.Canvas().FillRect(Rect(0, 0, 24, 32));
}

// Compresses and returns the stream's bytes. The quality must be set before Compress, which is
// where it takes effect.
std::vector<uint8_t> Compressed(TBitmap& bitmap, uint8_t quality) {
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.SetCompressionQuality(quality);
    jpeg.Compress();
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return BytesOf(stream);
}

TEST(JpegGraphic, BitmapCompressesToAJfifFileThatLoadsBack) {
    TBitmap bitmap;
    Paint(bitmap);
    const auto file = Compressed(bitmap, 90);
    ASSERT_GT(file.size(), 100u);
    EXPECT_EQ(std::string(file.begin() + 6, file.begin() + 10), "JFIF");

    TJPEGImage jpeg;
    // The temporary stream is destroyed at the end of this statement, so the graphic can't depend
    // on it afterwards.
    jpeg.LoadFromStream(*StreamOf(file));
    EXPECT_EQ(jpeg.Width(), 48);
    EXPECT_EQ(jpeg.Height(), 32);
    TBitmap back;
    back.Assign(&jpeg);
    EXPECT_EQ(back.PixelFormat(), pf24bit);
    EXPECT_EQ(back.Width(), 48);
    const TColor left = back.Canvas().Pixels(10, 10);
    // Lossy coding shifts flat colours a little, hence the tolerance of 6.
    EXPECT_NEAR(left & 0xFF, 0xC0, 6);
    EXPECT_NEAR((left >> 8) & 0xFF, 0x60, 6);
    EXPECT_NEAR((left >> 16) & 0xFF, 0x30, 6);
    // Exact, because column 40 lies in a block of pure white, away from the edge at column 24.
    EXPECT_EQ(back.Canvas().Pixels(40, 10), clWhite);
}

TEST(JpegGraphic, DefaultQualityIs90AndTheByteIsPassedOn) {
    TJPEGImage jpeg;
    EXPECT_EQ(jpeg.CompressionQuality(), 90);
    TBitmap bitmap;
    Paint(bitmap);
    EXPECT_EQ(Compressed(bitmap, 0), Compressed(bitmap, 1));
    EXPECT_EQ(Compressed(bitmap, 255), Compressed(bitmap, 100));
    // Two qualities within the range must differ, or the equalities above would also hold for a
    // graphic that ignores the byte.
    EXPECT_NE(Compressed(bitmap, 44), Compressed(bitmap, 75));
}

TEST(JpegGraphic, PaletteBitmapIsExpandedBeforeCompressing) {
    TBitmap bitmap;
    Paint(bitmap);
    TBitmap indexed;
    indexed.Assign(&bitmap);
    // The pixels are now table indices. Were they compressed as if they were colours, the white
    // half would not come back white.
    indexed.SetPixelFormat(pf8bit);
    const auto file = Compressed(indexed, 90);
    TJPEGImage jpeg;
    jpeg.LoadFromStream(*StreamOf(file));
    TBitmap back;
    back.Assign(&jpeg);
    EXPECT_EQ(back.Canvas().Pixels(40, 10), clWhite);
}

TEST(JpegGraphic, BitmapWithoutPixelsCompressesToNothing) {
    TBitmap bitmap;
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.Compress();
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    EXPECT_EQ(stream.Size(), 0);
    // Compress on a bitmap of no size is no error: nothing is written and the graphic stays empty.
    EXPECT_TRUE(jpeg.Empty());
}

TEST(JpegGraphic, OnAScreenOf8BitsTheImageGetsAtMost236Colours) {
    TBitmap bitmap;
    Paint(bitmap);
    const auto file = Compressed(bitmap, 90);
    // Set after compressing, so the file is made at 24 bits and only loading and assigning see the
    // 8-bit screen.
    ScreenDepth eightBits(8);
    TJPEGImage jpeg;
    jpeg.LoadFromStream(*StreamOf(file));
    TBitmap back;
    back.Assign(&jpeg);
    EXPECT_EQ(back.PixelFormat(), pf8bit);
    ASSERT_NE(back.Palette(), nullptr);
    PALETTEENTRY entries[256];
    // Returns how many entries were copied; asking for 256 lets a palette beyond the limit show
    // itself.
    EXPECT_LE(GetPaletteEntries(back.Palette(), 0, 256, entries), 236u);
}

TEST(JpegGraphic, MalformedDataFailsAtLoadAndKeepsTheImage) {
    TBitmap bitmap;
    Paint(bitmap);
    TJPEGImage jpeg;
    jpeg.LoadFromStream(*StreamOf(Compressed(bitmap, 75)));
    try {
        // The segment claims 16 bytes, but the data ends after its identifier.
        jpeg.LoadFromStream(*StreamOf({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'}));
        FAIL();
    } catch (const EJPEG& e) {
        // rfind from position 0 gives 0 only if the message starts with the prefix; the number
        // after it is left open.
        EXPECT_EQ(e.Message().rfind("JPEG error #", 0), 0u);
    }
    // The failed load must leave the first image in place.
    EXPECT_EQ(jpeg.Width(), 48);
    EXPECT_THROW(jpeg.SetWidth(10), EInvalidGraphicOperation);
}

}  // namespace
