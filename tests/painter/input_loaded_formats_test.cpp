// A loaded bitmap of any format is drawn on with the shape and text members and written back in its
// own format.
#include "ImageFileFixture.h"
#include "platform/vcl/BmpCodec.h"
#include "tests/platform/codecs/BmpFixture.h"

namespace {

struct LoadedCase {
    const char* name;
    uint16_t bits;
    uint32_t compression;
    uint32_t masks[3];
};

// A 24 x 16 white file of the case's format whose palette (indexed formats) holds white, red and, from
// 4 bits on, black.
std::vector<uint8_t> WhiteFile(const LoadedCase& c) {
    TBmpFixture f;
    f.Width = 24;
    f.Height = 16;
    f.BitsPerPixel = c.bits;
    f.Compression = c.compression;
    std::copy(std::begin(c.masks), std::end(c.masks), f.Masks);
    const size_t stride = ((24 * size_t(c.bits) + 31) / 32) * 4;
    if (c.bits <= 8) {
        f.Colors.assign(size_t(1) << c.bits, RGBQUAD{128, 128, 128, 0});
        f.Colors[0] = RGBQUAD{255, 255, 255, 0};
        f.Colors[1] = RGBQUAD{0, 0, 255, 0};
        if (c.bits > 1) f.Colors.back() = RGBQUAD{0, 0, 0, 0};
        f.Bits.assign(stride * 16, 0);   // index 0: white
    } else {
        f.Bits.assign(stride * 16, 0xFF);
        if (c.bits == 16 && c.compression == BI_RGB)
            for (size_t i = 1; i < f.Bits.size(); i += 2) f.Bits[i] = 0x7F;
    }
    return f.Build();
}

class LoadedFormats : public ImageFileTest, public ::testing::WithParamInterface<LoadedCase> {};

TEST_P(LoadedFormats, DrawnOnAndWrittenBackInTheirOwnFormat) {
    const LoadedCase& c = GetParam();
    PainterRef p;
    ASSERT_EQ(Load(p.Get(), Write("in.bmp", WhiteFile(c))), S_OK);
    ASSERT_EQ(WidthOf(p.Get()), 24);
    EXPECT_EQ(Pixel(p.Get(), 20, 12), "#FFFFFF");

    ASSERT_EQ(p->Set_PenColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->MoveTo(1, 2), S_OK);
    ASSERT_EQ(p->LineTo(20, 2), S_OK);
    ASSERT_EQ(p->Set_BrushColor(Text("black").Get()), S_OK);
    ASSERT_EQ(p->FillRect(Int(2).Get(), 5, 6, 9), S_OK);
    ASSERT_EQ(p->Textout(OleString("Ti").Get(), Text("red").Get(), 8, 10, 6, Omitted().Get()), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 10, 2), "#FF0000");
    // Black is not among a two-colour palette's: red is the nearest.
    const bool mono = c.bits == 1;
    EXPECT_EQ(Pixel(p.Get(), 3, 6), mono ? "#FF0000" : "#000000");

    const auto bmp = BmpOf(p.Get());
    EXPECT_EQ(BmpBitsPerPixel(bmp), c.bits);
    EXPECT_EQ(LittleEndian32(bmp, 30), c.compression);
    const TDibImage written = TrueColorCopy(DecodeBitmapFile(bmp.data(), bmp.size()));
    const uint8_t* line = written.Row(2) + 10 * 3;
    EXPECT_EQ(line[2], 0xFF);
    EXPECT_EQ(line[1], 0x00);
    EXPECT_EQ(line[0], 0x00);
    const uint8_t* box = written.Row(6) + 3 * 3;
    EXPECT_EQ(box[2], mono ? 0xFF : 0x00);
    EXPECT_EQ(box[0] | box[1], 0);
    // The text left red pixels somewhere right of the filled square.
    bool textDrawn = false;
    for (int32_t y = 6; y < 16 && !textDrawn; ++y)
        for (int32_t x = 10; x < 24; ++x)
            if (written.Row(y)[x * 3 + 2] == 0xFF && written.Row(y)[x * 3] == 0) textDrawn = true;
    EXPECT_TRUE(textDrawn);
}

INSTANTIATE_TEST_SUITE_P(LoadFromFile, LoadedFormats, ::testing::Values(
    LoadedCase{"Mono", 1, BI_RGB, {0, 0, 0}},
    LoadedCase{"Sixteen", 4, BI_RGB, {0, 0, 0}},
    LoadedCase{"Indexed", 8, BI_RGB, {0, 0, 0}},
    LoadedCase{"FiveFiveFive", 16, BI_RGB, {0, 0, 0}},
    LoadedCase{"FiveSixFive", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
    LoadedCase{"TrueColour", 24, BI_RGB, {0, 0, 0}},
    LoadedCase{"ThirtyTwo", 32, BI_RGB, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<LoadedCase>& info) { return std::string(info.param.name); });

}  // namespace
