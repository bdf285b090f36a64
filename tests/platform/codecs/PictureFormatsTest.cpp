// The picture loader's formats: each extension loads its graphic class from a file.
#include "platform/vcl/Icon.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Metafile.h"
#include "platform/vcl/PictureFormats.h"
#include "tests/platform/codecs/IconFixture.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

namespace {

class PictureFormats : public ::testing::Test {
protected:
    // Runs once for the suite, because the registry is static and shared by its tests. A test that
    // changes it must restore it.
    static void SetUpTestSuite() {
        TPicture::RegisterPlatformFormats();
        RegisterPictureFormats();
    }
    static void TearDownTestSuite() { UnregisterPictureFormats(); }

    // Writes the bytes to the temporary directory and returns the path. The extension in the name
    // matters, since the picture picks its class by it. Binary mode keeps the bytes unchanged on
    // every platform.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = ::testing::TempDir() + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
};

TEST_F(PictureFormats, ExtensionsNameTheirClasses) {
    EXPECT_EQ(TPicture::GraphicClassOfExtension("ico"), GraphicClassOf<TIcon>());
    EXPECT_EQ(TPicture::GraphicClassOfExtension("wmf"), GraphicClassOf<TMetafile>());
    // Upper case on purpose: the lookup must ignore case.
    EXPECT_EQ(TPicture::GraphicClassOfExtension("EMF"), GraphicClassOf<TMetafile>());
    EXPECT_EQ(TPicture::GraphicClassOfExtension("jpeg"), GraphicClassOf<TJPEGImage>());
    EXPECT_EQ(TPicture::GraphicClassOfExtension("jpg"), GraphicClassOf<TJPEGImage>());
    EXPECT_EQ(TPicture::GraphicClassOfExtension("bmp"), GraphicClassOf<TBitmap>());
}

TEST_F(PictureFormats, IconAndJpegFilesLoadAsTheirGraphics) {
    TIconFixtureEntry entry;
    entry.Width = entry.Height = 16;
    entry.BitsPerPixel = 4;
    entry.Colors.assign(16, RGBQUAD{0, 0, 0, 0});
    TPicture picture;
    picture.LoadFromFile(Write("picture.ico", BuildIconFile({entry})));
    ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 16);

    TBitmap bitmap;
    bitmap.SetSize(20, 10);
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    // The upper-case extension is tried again here, this time through a real load.
    const std::string jpegPath = ::testing::TempDir() + "picture.JPG";
    // Compress isn't called first, so saving has to produce the JPEG data by itself.
    jpeg.SaveToFile(jpegPath);
    // The same picture is used again, so the icon it holds must give way to a graphic of another
    // class.
    picture.LoadFromFile(jpegPath);
    ASSERT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 20);
    // Asked for a bitmap, the picture replaces the JPEG graphic by an empty one.
    EXPECT_EQ(picture.Bitmap().Width(), 0);
}

TEST_F(PictureFormats, AFailedLoadKeepsTheGraphic) {
    TPicture picture;
    TBitmap bitmap;
    bitmap.SetSize(3, 3);
    picture.SetGraphic(&bitmap);
    try {
        // Three bytes are too few for any metafile header. The extension is known, so the failure
        // comes from the graphic and not from the lookup.
        picture.LoadFromFile(Write("broken.wmf", {1, 2, 3}));
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Metafile is not valid");
    }
    EXPECT_EQ(picture.Width(), 3);
    // Removes the added formats to show that the bitmap's own registration survives.
    UnregisterPictureFormats();
    // EXPECT and not ASSERT: leaving here would skip the registration below.
    EXPECT_EQ(TPicture::GraphicClassOfExtension("ico"), nullptr);
    EXPECT_EQ(TPicture::GraphicClassOfExtension("bmp"), GraphicClassOf<TBitmap>());
    // Needed by tests that run later, since the suite's setup isn't repeated.
    RegisterPictureFormats();
}

}  // namespace
