// JPEG files checked against libjpeg-turbo's own coder: what we compress decodes there to the right
// size, quantisation tables and colours; what it writes (greyscale, progressive) we decode; and a
// progressive file too large for libjpeg's memory cap fails in libjpeg, not in an allocation of ours.
#include "platform/vcl/JpegCodec.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>
#include <string>

namespace {

// A 24-bit picture of two ramps with a flat box on it. The ramps do not wrap for sizes up to 64,
// since 63 * 4 = 252. The flat box gives the quality test an area where the exact source colour is
// known.
TDibImage Drawing(int32_t width, int32_t height) {
    TDibImage image;
    image.Width = width;
    image.Height = height;
    image.BitsPerPixel = 24;
    image.Pixels.resize(image.Stride() * size_t(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Bytes run blue, green, red, so the box is red 220, green 160, blue 30.
            uint8_t* p = image.Row(y) + x * 3;
            const bool box = x > width / 4 && x < width / 2 && y > height / 4;
            p[0] = box ? 30 : uint8_t(x * 4);
            p[1] = box ? 160 : uint8_t(y * 4);
            p[2] = box ? 220 : 90;
        }
    return image;
}

struct TPeerDecoded {
    int Width = 0, Height = 0, Components = 0;
    // The colour space stored in the file, read before the output is switched to RGB.
    J_COLOR_SPACE ColorSpace = JCS_UNKNOWN;
    bool Progressive = false;
    std::vector<std::vector<unsigned>> Tables;   // the file's quantisation tables, natural order
    std::vector<uint8_t> Rgb;
};

// Callers pass files that libjpeg accepts: the standard error handler ends the process on a fatal
// error, so nothing here returns a failure.
TPeerDecoded DecodeWithLibjpeg(const std::vector<uint8_t>& file) {
    TPeerDecoded out;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The error manager must be in place before the create call, which already reports through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // The source reads from the vector in place, so the file has to outlive the decoding.
    jpeg_mem_src(&info, file.data(), file.size());
    jpeg_read_header(&info, TRUE);
    out.Width = int(info.image_width);
    out.Height = int(info.image_height);
    out.Components = info.num_components;
    out.ColorSpace = info.jpeg_color_space;
    out.Progressive = info.progressive_mode;
    // Empty slots are skipped, so the number of tables tells how many the file defines. They are
    // copied because libjpeg frees its own with the decoder.
    for (int t = 0; t < NUM_QUANT_TBLS; ++t)
        if (info.quant_tbl_ptrs[t]) out.Tables.emplace_back(info.quant_tbl_ptrs[t]->quantval, info.quant_tbl_ptrs[t]->quantval + DCTSIZE2);
    // Must come after the header is read, which sets a default, and before decompression starts.
    // Greyscale files then also yield three bytes a pixel, and callers can index Rgb the same way
    // for both kinds.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.Rgb.resize(size_t(out.Width) * size_t(out.Height) * 3);
    while (info.output_scanline < info.output_height) {
        // output_scanline moves on with each row read, so it serves as both the loop counter and
        // the row index. Rows are packed without padding.
        JSAMPROW row = out.Rgb.data() + size_t(info.output_scanline) * size_t(out.Width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// The tables libjpeg's defaults give for a quality with baseline limits.
std::vector<std::vector<unsigned>> TablesForQuality(int quality) {
    // Nothing is compressed here; the object is set up just far enough for libjpeg to compute its
    // tables.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    // Has to follow jpeg_set_defaults, which installs the tables of its own default quality. TRUE
    // limits entries to 255, as baseline files require.
    jpeg_set_quality(&info, quality, TRUE);
    std::vector<std::vector<unsigned>> tables;
    // Slot 0 is for luminance and slot 1 for chrominance.
    for (int t = 0; t < 2; ++t) tables.emplace_back(info.quant_tbl_ptrs[t]->quantval, info.quant_tbl_ptrs[t]->quantval + DCTSIZE2);
    jpeg_destroy_compress(&info);
    return tables;
}

class JpegQualityTables : public ::testing::TestWithParam<int> {};

TEST_P(JpegQualityTables, LibjpegDecodesOurFileWithTheQualitysTables) {
    const int quality = GetParam();
    const TDibImage image = Drawing(61, 35);
    const TPeerDecoded peer = DecodeWithLibjpeg(CompressJpeg(image, quality));
    EXPECT_EQ(peer.Width, 61);
    EXPECT_EQ(peer.Height, 35);
    EXPECT_EQ(peer.Components, 3);
    EXPECT_EQ(peer.ColorSpace, JCS_YCbCr);
    EXPECT_FALSE(peer.Progressive);
    // Compares the count, the order and all 64 entries of each table, so an extra table in our
    // file fails as well.
    EXPECT_EQ(peer.Tables, TablesForQuality(quality));
    // Colours within what the quality allows, measured on the flat inside of the box.
    const int tolerance = quality >= 75 ? 12 : quality >= 40 ? 40 : 128;
    // For 61 x 35 the box covers x 16 to 29 and y 9 to 34. The sampled area lies inside it, away
    // from the edges where compression blends in the surroundings.
    for (int y = 18; y < 30; ++y)
        for (int x = 20; x < 26; ++x) {
            const uint8_t* rgb = peer.Rgb.data() + (size_t(y) * 61 + size_t(x)) * 3;
            EXPECT_NEAR(rgb[0], 220, tolerance);
            EXPECT_NEAR(rgb[1], 160, tolerance);
            EXPECT_NEAR(rgb[2], 30, tolerance);
        }
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegQualityTables, ::testing::Values(1, 44, 75, 90, 100));

// Writes a horizontal ramp with equal channels, so grey and colour files hold the same picture.
std::vector<uint8_t> CompressWithLibjpeg(int width, int height, bool grey, bool progressive) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and leaves it to the caller, hence
    // the std::free at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the scan
    // script, so progression is chosen after them.
    jpeg_set_defaults(&info);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(info.input_components));
    for (int y = 0; y < height; ++y) {
        // Dividing by the component count turns the sample index into a pixel index. At width 300,
        // pixel 150 gets 150 * 255 / 300 = 127 and the last pixel 254.
        for (size_t i = 0; i < row.size(); ++i) row[i] = JSAMPLE((i / size_t(info.input_components)) * 255 / size_t(width));
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The final pointer and size are known once jpeg_finish_compress has run; destroying the
    // compressor leaves the buffer alive for this copy.
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

TEST(JpegPeerFiles, GreyscaleDecodesToAGreyPaletteOfAtMost236Colours) {
    // A width of 300 makes the ramp pass through all 255 levels from 0 to 254. That is more than
    // the 236 colours allowed, so the decoder has to merge some, and the comparison below allows a
    // difference of 3.
    const auto file = CompressWithLibjpeg(300, 4, true, false);
    for (TJpegTarget target : {TJpegTarget::TrueColor, TJpegTarget::Palette}) {
        const TDibImage image = DecompressJpeg(file.data(), file.size(), target);
        EXPECT_EQ(image.BitsPerPixel, 8);
        ASSERT_LE(image.ColorTable.size(), 236u);
        for (const RGBQUAD& c : image.ColorTable) {
            EXPECT_EQ(c.rgbRed, c.rgbGreen);
            EXPECT_EQ(c.rgbRed, c.rgbBlue);
        }
        const TPeerDecoded peer = DecodeWithLibjpeg(file);
        for (int x = 0; x < 300; x += 7) {
            // The at() call throws if a pixel refers to a colour beyond the table.
            const RGBQUAD& c = image.ColorTable.at(image.Row(2)[x]);
            EXPECT_NEAR(c.rgbRed, peer.Rgb[(size_t(2) * 300 + size_t(x)) * 3], 3) << x;
        }
    }
}

// Our rows hold blue first and the peer's red first, so the index 2 - c pairs channels: c = 0
// compares byte x * 3 + 2 with the peer's red.
TEST(JpegPeerFiles, ProgressiveColourDecodesLikeLibjpeg) {
    const auto file = CompressWithLibjpeg(40, 24, false, true);
    const TDibImage image = DecompressJpeg(file.data(), file.size(), TJpegTarget::TrueColor);
    const TPeerDecoded peer = DecodeWithLibjpeg(file);
    ASSERT_EQ(image.Width, 40);
    // Block smoothing may move a value by a little against libjpeg's defaults.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(image.Row(y)[x * 3 + 2 - c], peer.Rgb[(size_t(y) * 40 + size_t(x)) * 3 + size_t(c)], 4);
}

// A progressive file keeps all its coefficients: two bytes a sample. One of 16000 x 16000 greyscale
// pixels fits the platform's bitmap limit at 8 bits, but its coefficients exceed libjpeg's cap.
TEST(JpegPeerFiles, MemoryCapStopsAProgressiveGiantInsideLibjpeg) {
    // The file starts as 8 x 8 and only its stated size is changed, so no huge picture has to be
    // built.
    auto file = CompressWithLibjpeg(8, 8, true, true);
    bool patched = false;
    for (size_t i = 2; i + 9 < file.size() && !patched; ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC2) {
            // After the two marker bytes come a two-byte length and one precision byte, so height
            // starts at i + 5 and width at i + 7, high byte first: 16000 is 0x3E, 0x80. That makes
            // 256 million samples and 512 million bytes of coefficients.
            file[i + 5] = 16000 >> 8; file[i + 6] = 16000 & 0xFF;
            file[i + 7] = 16000 >> 8; file[i + 8] = 16000 & 0xFF;
            patched = true;
        }
    // Without the patch the small file would just decode, and the test would say nothing about the
    // cap.
    ASSERT_TRUE(patched);
    try {
        DecompressJpeg(file.data(), file.size(), TJpegTarget::TrueColor);
        FAIL() << "decoded";
    } catch (const EJPEG& e) {
        // libjpeg would need backing store beyond its cap, which this platform has none of.
        EXPECT_EQ(e.Message(), "JPEG error #" + std::to_string(int(JERR_NO_BACKING_STORE)));
    }
}

}  // namespace
