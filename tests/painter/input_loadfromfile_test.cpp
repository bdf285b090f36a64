// LoadFromFile: the decoder chosen by the file's first bytes, what each branch leaves, and the files
// that cannot be loaded.
#include "ImageFileFixture.h"
#include "platform/vcl/JpegCodec.h"
#include "tests/platform/codecs/IconFixture.h"
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fills every byte of a 24-bit image with 0x40, which makes a uniform grey of #404040, and
// compresses it at quality 90. The tests below patch the finished file at offset 6, where a JFIF
// file keeps its identifier.
std::vector<uint8_t> JfifFile(int32_t width, int32_t height) {
    TDibImage image;
    image.Width = width;
    image.Height = height;
    image.BitsPerPixel = 24;
    // Stride() takes no arguments, so the size and depth above have to be set before it is asked
    // for the bytes of a row.
    image.Pixels.assign(image.Stride() * size_t(height), 0x40);
    return CompressJpeg(image, 90);
}

// A width x height icon: transparent on the left half, blue on the right.
std::vector<uint8_t> IconFile(int32_t width, int32_t height) {
    TIconFixtureEntry e;
    e.Width = width;
    e.Height = height;
    e.BitsPerPixel = 4;
    // A 4-bit image indexes a palette of 16 colours. Only index 1 gets a colour, and RGBQUAD
    // begins with blue, so {255, 0, 0, 0} is pure blue.
    e.Colors.assign(16, RGBQUAD{0, 0, 0, 0});
    e.Colors[1] = RGBQUAD{255, 0, 0, 0};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Integer division sets the split: for width 48, x = 23 is the last transparent column
            // and x = 24 the first blue one.
            e.Pixels.push_back(x >= width / 2 ? 1u : 0u);
            e.Transparent.push_back(uint8_t(x < width / 2));
        }
    return BuildIconFile({e});
}

// Gives the position as "x,y", or "?" when the result does not hold exactly two numbers. EXPECT is
// used because an ASSERT cannot stand in a function that returns a value.
std::string PenPosOf(IPainter* p) {
    OleVariant position;
    EXPECT_EQ(p->Get_PenPos(&position), S_OK);
    const auto values = IntegersOf(position.Get());
    return values.size() == 2 ? std::to_string(values[0]) + "," + std::to_string(values[1]) : "?";
}

// Adds nothing to ImageFileTest: it gives these tests a suite name of their own and serves as the
// base of LoadFailure.
class LoadFromFile : public ImageFileTest {};

// A JFIF load differs from CreateImage and the size setters, which return the pen to its defaults:
// here colour and position both outlive the change of pixels.
TEST_F(LoadFromFile, JfifReplacesPixelsAndSizeButKeepsPenAndPosition) {
    PainterRef p;
    // The pen can only be set once there is an image; without one the setters fail.
    ASSERT_EQ(p->CreateImage(0, 0), S_OK);
    ASSERT_EQ(p->Set_PenColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->MoveTo(10, 10), S_OK);
    // Named .bmp: the content decides.
    ASSERT_EQ(Load(p.Get(), Write("photo.bmp", JfifFile(33, 21))), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 33);
    EXPECT_EQ(HeightOf(p.Get()), 21);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#FF0000");
    EXPECT_EQ(PenPosOf(p.Get()), "10,10");
    const std::string grey = Pixel(p.Get(), 5, 5);
    // JPEG is lossy, so the grey may come back one level away from 0x40 on either side.
    EXPECT_TRUE(grey == "#404040" || grey == "#3F3F3F" || grey == "#414141") << grey;
    EXPECT_EQ(BmpBitsPerPixel(BmpOf(p.Get())), 24);
    // The line starts at the position kept from before the load, (10,10), and runs along row 10. A
    // red pixel at x = 15 shows that the kept pen is also the one that draws.
    ASSERT_EQ(p->LineTo(20, 10), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 15, 10), "#FF0000");
}

TEST_F(LoadFromFile, JfifIsRecognisedWithoutRegardToCase) {
    auto file = JfifFile(9, 4);
    // The identifier follows two bytes of start marker, two of segment marker and two of segment
    // length, hence offset 6.
    std::copy_n("jFiF", 4, file.begin() + 6);
    PainterRef p;
    ASSERT_EQ(Load(p.Get(), Write("lower.xyz", file)), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 9);
    // Drawing succeeds only if the file was decoded into a bitmap. A JPEG that misses the JFIF
    // check also loads with S_OK but refuses this call.
    EXPECT_EQ(p->LineTo(3, 3), S_OK);
}

TEST_F(LoadFromFile, OnAScreenOf8BitsAJpegBecomesAPaletteBitmap) {
    const std::string path = Write("photo.jpg", JfifFile(16, 16));
    // The screen depth is shared by the whole process. It is set back before the status is
    // asserted, since a failed ASSERT leaves the test at once and later tests would run at 8 bits.
    SetScreenBitsPerPixelForTesting(8);
    PainterRef p;
    const HRESULT status = Load(p.Get(), path);
    SetScreenBitsPerPixelForTesting(24);
    ASSERT_EQ(status, S_OK);
    EXPECT_EQ(BmpBitsPerPixel(BmpOf(p.Get())), 8);
}

// The sides differ, so a bitmap with width and height exchanged, or one of the default 400 x 300,
// would be noticed.
TEST_F(LoadFromFile, AnIconOnANewObjectMakesAWhiteBitmapOfItsWidthByItsHeight) {
    PainterRef p;
    ASSERT_EQ(Load(p.Get(), Write("a.ico", IconFile(48, 16))), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 48);
    EXPECT_EQ(HeightOf(p.Get()), 16);
    EXPECT_EQ(Pixel(p.Get(), 3, 3), "#FFFFFF");    // transparent over white
    EXPECT_EQ(Pixel(p.Get(), 40, 3), "#0000FF");   // the icon's blue
}

TEST_F(LoadFromFile, AnIconIsDrawnInTheCornerOfTheCurrentImage) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(400, 300), S_OK);
    ASSERT_EQ(p->SetCanvasColor(Text("lime").Get()), S_OK);
    ASSERT_EQ(p->Set_BrushColor(Text("yellow").Get()), S_OK);
    // The yellow fill differs from the lime canvas colour, so the pixel under the transparent half
    // tells which of the two lies there.
    ASSERT_EQ(p->FillRect(Int(0).Get(), 0, 400, 300), S_OK);
    ASSERT_EQ(Load(p.Get(), Write("b.ico", IconFile(32, 32))), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 400);
    EXPECT_EQ(HeightOf(p.Get()), 300);
    EXPECT_EQ(Pixel(p.Get(), 3, 3), "#FFFF00");    // transparent: what lay beneath
    // A 32-pixel icon splits at x = 16, so x = 3 is transparent, x = 20 is blue and x = 40 lies
    // outside it.
    EXPECT_EQ(Pixel(p.Get(), 20, 5), "#0000FF");
    EXPECT_EQ(Pixel(p.Get(), 40, 5), "#FFFF00");   // beside the icon
}

TEST_F(LoadFromFile, ABmpGoesToThePictureLoaderAndCanBeDrawnOn) {
    PainterRef source;
    ASSERT_EQ(source->CreateImage(12, 9), S_OK);
    ASSERT_EQ(source->Set_PixelColor(2, 3, Text("#123456").Get()), S_OK);
    // The bytes come from the painter's own Bmp output, so this is a round trip: what one object
    // writes, a fresh one must read.
    const std::string path = Write("saved.bmp", BmpOf(source.Get()));
    PainterRef p;
    ASSERT_EQ(Load(p.Get(), path), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 12);
    EXPECT_EQ(Pixel(p.Get(), 2, 3), "#123456");
    // No CreateImage was called on this object; the loaded picture itself has to accept drawing.
    EXPECT_EQ(p->LineTo(5, 5), S_OK);
}

// With "Exif" in place of "JFIF" the load still returns S_OK, but what it leaves is no bitmap: the
// width reads 0 and drawing fails with a message.
TEST_F(LoadFromFile, AJpegWithoutJfifEndsAsAGraphicThatCannotBeDrawnOn) {
    auto exif = JfifFile(20, 10);
    std::copy_n("Exif", 4, exif.begin() + 6);
    PainterRef p;
    ASSERT_EQ(Load(p.Get(), Write("camera.jpg", exif)), S_OK);
    EXPECT_EQ(FailureOf(p->LineTo(3, 3)), "Can only modify an image if it contains a bitmap");
    EXPECT_EQ(WidthOf(p.Get()), 0);
}

TEST_F(LoadFromFile, AMetafileIsHeldButCannotBeDrawnOnNorTakeAnIcon) {
    std::vector<uint8_t> wmf = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    PainterRef p;
    ASSERT_EQ(Load(p.Get(), Write("drawing.wmf", wmf)), S_OK);
    // On a new object an icon makes its own bitmap. Here the held metafile is in the way, and it
    // is not replaced by one.
    EXPECT_EQ(FailureOf(Load(p.Get(), Write("c.ico", IconFile(16, 16)))),
              "Can only modify an image if it contains a bitmap");
    EXPECT_EQ(FailureOf(p->MoveTo(1, 1)), "Can only modify an image if it contains a bitmap");
}

struct BranchFailureCase {
    const char* name;
    const char* file;
    // The file's content, which often contradicts the extension in the name above.
    std::vector<uint8_t> bytes;
    // The expected message; one that ends in '#' is compared only up to that sign.
    const char* description;
};

class LoadFailure : public LoadFromFile, public ::testing::WithParamInterface<BranchFailureCase> {};

TEST_P(LoadFailure, FailsWithTheDecodersMessageAndKeepsTheImage) {
    PainterRef p;
    // A small image with one marked pixel, so that a failed load which touched the size or the
    // pixels shows up below.
    ASSERT_EQ(p->CreateImage(7, 5), S_OK);
    ASSERT_EQ(p->Set_PixelColor(1, 1, Text("#ABCDEF").Get()), S_OK);
    const std::string description = FailureOf(Load(p.Get(), Write(GetParam().file, GetParam().bytes)));
    // libjpeg's message numbers differ between its releases: only the text before the number is fixed.
    const std::string expected = GetParam().description;
    // "JPEG error #" is 12 characters long, so only the first 12 of the actual message are
    // compared. back() needs a text that is not empty, which holds for every case in the list.
    EXPECT_EQ(expected.back() == '#' ? description.substr(0, expected.size()) : description, expected);
    EXPECT_EQ(WidthOf(p.Get()), 7);
    EXPECT_EQ(Pixel(p.Get(), 1, 1), "#ABCDEF");
}

// A recognised signature wins over the name: the little-endian TIFF called a.png gets the TIFF
// message. The big-endian one is not recognised, so its message is about the extension. The Broken
// cases carry a plausible start and then end too early or make no sense, which has to give the
// decoder's own error.
INSTANTIATE_TEST_SUITE_P(LoadFromFile, LoadFailure, ::testing::Values(
    BranchFailureCase{"Gif", "a.bmp", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "No GIF decoder is available"},
    BranchFailureCase{"GifLowerCase", "a.bmp", {'g', 'i', 'f', '8', '9', 'a', 0, 0, 0, 0}, "No GIF decoder is available"},
    BranchFailureCase{"Png", "a.bmp", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}, "No PNG decoder is available"},
    BranchFailureCase{"LittleEndianTiff", "a.png", {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0}, "No TIFF decoder is available"},
    BranchFailureCase{"BigEndianTiff", "a.tif", {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0}, "Unknown picture file extension (.tif)"},
    BranchFailureCase{"ShortFile", "a.xyz", {1, 2, 3}, "Unknown picture file extension (.xyz)"},
    BranchFailureCase{"PngAfterAZeroByte", "a.xyz", {0, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}, "Unknown picture file extension (.xyz)"},
    BranchFailureCase{"BrokenBmp", "a.bmp", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "Bitmap image is not valid"},
    BranchFailureCase{"BrokenIcon", "a.dat", {0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0}, "Icon image is not valid"},
    BranchFailureCase{"BrokenJfif", "a.dat", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}, "JPEG error #"},
    BranchFailureCase{"BrokenMetafile", "a.emf", {1, 0, 0, 0, 8, 0, 0, 0}, "Metafile is not valid"}),
    [](const ::testing::TestParamInfo<BranchFailureCase>& info) { return std::string(info.param.name); });


TEST_F(LoadFromFile, FilesThatCannotBeOpenedFailWithTheSystemsText) {
    std::filesystem::create_directories(PathOf("folder.bmp"));
    // Opening a FIFO for reading normally waits for a writer, and there is none here. The load has
    // to refuse it instead of hanging.
    ASSERT_EQ(mkfifo(PathOf("fifo.bmp").c_str(), 0600), 0);
    const std::string big = Write("big.bmp", {'B', 'M'});
    // Extends the two-byte file to 536870913 bytes, one more than 512 MiB, without writing the
    // data. Shifting an off_t keeps the sum out of int.
    ASSERT_EQ(truncate(big.c_str(), (off_t(512) << 20) + 1), 0);
    const std::pair<const char*, const char*> cases[] = {{"missing.bmp", "No such file or directory"},
                                                         {"folder.bmp", "Is a directory"},
                                                         {"fifo.bmp", "Invalid argument"},
                                                         {"big.bmp", "File too large"}};
    PainterRef p;
    ASSERT_EQ(p->CreateImage(7, 5), S_OK);
    // One painter serves all cases, so its width of 7 must survive each failure in turn.
    for (const auto& [name, reason] : cases) {
        EXPECT_EQ(FailureOf(Load(p.Get(), PathOf(name))),
                  "Cannot open file \"" + PathOf(name) + "\". " + reason);
        EXPECT_EQ(WidthOf(p.Get()), 7);
    }
}

TEST_F(LoadFromFile, AFailedLoadStillLeavesANewObjectWithAnEmptyImage) {
    PainterRef p;
    EXPECT_EQ(FailureOf(Load(p.Get(), PathOf("missing.bmp"))),
              "Cannot open file \"" + PathOf("missing.bmp") + "\". No such file or directory");
    int32_t width = -1;
    // An object that never had an image fails here with E_UNEXPECTED. After the failed load the
    // call succeeds and overwrites the -1 with 0.
    EXPECT_EQ(p->Get_Width(&width), S_OK);
    EXPECT_EQ(width, 0);
}

}  // namespace
