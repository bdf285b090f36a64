// The byte roads Bmp and Jpg: complete files in a one-dimensional byte array.
#include "ImageFileFixture.h"

namespace {

// A size of 0 x 0 asks for the default 400 x 300. At 24 bits a row takes 1200 bytes, already a
// multiple of four, so the file has 54 header bytes and 360000 pixel bytes.
TEST(OutputBytes, BmpOfANewImageIsAWhiteFileAtTheScreensDepth) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(0, 0), S_OK);
    const auto bmp = BmpOf(p.Get());
    // This is an ASSERT because the reads below index into the array. Offset 2 holds the file
    // size, 18 the width and 22 the height.
    ASSERT_EQ(bmp.size(), 54u + 1200u * 300u);
    EXPECT_EQ(bmp[0], 0x42);
    EXPECT_EQ(bmp[1], 0x4D);
    EXPECT_EQ(LittleEndian32(bmp, 2), bmp.size());
    EXPECT_EQ(LittleEndian32(bmp, 18), 400u);
    EXPECT_EQ(LittleEndian32(bmp, 22), 300u);
    EXPECT_EQ(BmpBitsPerPixel(bmp), 24);
    EXPECT_TRUE(std::all_of(bmp.begin() + 54, bmp.end(), [](uint8_t b) { return b == 0xFF; }));
}

TEST(OutputBytes, BmpRowsRunBottomUpAndTheImageStaysAsItWas) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(3, 2), S_OK);
    ASSERT_EQ(p->Set_PixelColor(1, 0, Text("#102030").Get()), S_OK);
    const auto bmp = BmpOf(p.Get());
    // Three pixels take 9 bytes, and BMP rows are padded to a multiple of four, which gives 12.
    ASSERT_EQ(bmp.size(), 54u + 12u * 2u);
    // The top row is the file's second: pixel 1 is blue 0x30, green 0x20, red 0x10.
    EXPECT_EQ(bmp[54 + 12 + 3], 0x30);
    EXPECT_EQ(bmp[54 + 12 + 4], 0x20);
    EXPECT_EQ(bmp[54 + 12 + 5], 0x10);
    // A second read must give the same bytes: producing the bottom-up file may not turn the
    // painter's own image over.
    EXPECT_EQ(BmpOf(p.Get()), bmp);
    EXPECT_EQ(Pixel(p.Get(), 1, 0), "#102030");
}

struct QualityCase {
    int32_t given;
    int32_t same;   // the quality the file is encoded at
};

class JpgQuality : public ::testing::TestWithParam<QualityCase> {};

// Above 100 encodes at 100: the low byte of a larger number (256 would give quality 1, 300 quality
// 44) is no quality a script asked for.
TEST_P(JpgQuality, NotGivenIs75AndAbove100Is100) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(40, 30), S_OK);
    ASSERT_EQ(p->Ellipse(Int(5).Get(), 5, 35, 25), S_OK);
    // Encoding one image twice at the same quality yields equal bytes, so the two files can be
    // compared whole, without looking up the quality in them.
    EXPECT_EQ(JpgOf(p.Get(), GetParam().given), JpgOf(p.Get(), GetParam().same));
}

INSTANTIATE_TEST_SUITE_P(Jpg, JpgQuality, ::testing::Values(
    QualityCase{0, 75}, QualityCase{-1, 75}, QualityCase{int32_t(DISP_E_PARAMNOTFOUND), 75},
    QualityCase{150, 100}, QualityCase{256, 100}, QualityCase{300, 100}, QualityCase{100, 100}));

TEST(OutputBytes, JpgIsAJfifFileOfTheImagesSizeAndQualityMatters) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(64, 48), S_OK);
    ASSERT_EQ(p->Set_BrushColor(Text("navy").Get()), S_OK);
    ASSERT_EQ(p->Rectangle(Int(4).Get(), 4, 60, 44), S_OK);
    const auto low = JpgOf(p.Get(), 1);
    const auto high = JpgOf(p.Get(), 100);
    ASSERT_GT(high.size(), 20u);
    EXPECT_EQ(high[0], 0xFF);
    EXPECT_EQ(high[1], 0xD8);
    EXPECT_EQ(std::string(high.begin() + 6, high.begin() + 10), "JFIF");
    EXPECT_LT(low.size(), high.size());
    // The colour is read from the painter, not from the JPEG, and must be exact navy: encoding at
    // quality 1 has not touched the image.
    EXPECT_EQ(Pixel(p.Get(), 30, 20), "#000080");
}

TEST(OutputBytes, AnImageWithoutPixelsHasNoBytes) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(0, 0), S_OK);
    // CreateImage replaces a zero side by its default, so only the size setter can make an image
    // without pixels.
    ASSERT_EQ(p->Set_Width(0), S_OK);
    OleVariant result;
    EXPECT_EQ(FailureOf(p->Get_Bmp(&result)), "Invalid variant type conversion");
    EXPECT_EQ(result.Get().vt, VT_EMPTY);
    EXPECT_EQ(FailureOf(p->Get_Jpg(75, &result)), "Invalid variant type conversion");
    EXPECT_EQ(result.Get().vt, VT_EMPTY);
}

TEST(OutputBytes, WithoutAnImageTheRoadsFailWithoutARecord) {
    PainterRef p;
    OleVariant result;
    // Drops any record left by an earlier test, so that the check below speaks of these two calls
    // alone.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(p->Get_Bmp(&result), E_UNEXPECTED);
    EXPECT_EQ(p->Get_Jpg(0, &result), E_UNEXPECTED);
    EXPECT_FALSE(TakeErrorRecord().has_value());
    // The object still has no image, yet the answer is E_POINTER: the null result pointer is found
    // before the missing image.
    EXPECT_EQ(p->Get_Bmp(nullptr), E_POINTER);
}

}  // namespace
