// The picture's graphic, its registry of classes by extension, and the image holder.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

namespace {

// A graphic of its own class, remembering what it read.
class TNoteGraphic : public TGraphic {
public:
    TGraphicClass ClassType() const override { return GraphicClassOf<TNoteGraphic>(); }
    // An untouched graphic counts as empty, because emptiness follows the text alone and not the
    // fixed size of 3 by 2.
    bool Empty() const override { return Note.empty(); }
    // The size is constant and the setters ignore their argument, so a picture reporting width 3
    // must be asking this graphic; an empty picture reports 0.
    int32_t Width() const override { return 3; }
    int32_t Height() const override { return 2; }
    void SetWidth(int32_t) override {}
    void SetHeight(int32_t) override {}
    void Draw(TCanvas&, const TRect&) override {}
    // Takes its length from the whole stream, not from what is left after the position, so the
    // stream has to stand at its start.
    void LoadFromStream(TStream& stream) override {
        Note.resize(size_t(stream.Size()));
        stream.ReadBuffer(Note.data(), int64_t(Note.size()));
    }
    void SaveToStream(TStream& stream) override { stream.WriteBuffer(Note.data(), int64_t(Note.size())); }
    // The cast also accepts the derived note class. A null source or a graphic of another kind
    // yields null and goes to the base class.
    void Assign(const TPersistent* source) override {
        if (const auto* note = dynamic_cast<const TNoteGraphic*>(source)) Note = note->Note;
        else TGraphic::Assign(source);
    }
    std::string Note;
};

// Differs from its base only in the class it reports. A cast to TNoteGraphic succeeds for both, so
// tests that tell them apart must cast to this type.
class TOtherNoteGraphic : public TNoteGraphic {
public:
    TGraphicClass ClassType() const override { return GraphicClassOf<TOtherNoteGraphic>(); }
};

class PictureFiles : public testing::Test {
protected:
    PictureFiles() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/vt_vcl_picture_XXXXXX";
        Dir = mkdtemp(pattern);
        TPicture::RegisterPlatformFormats();
    }
    ~PictureFiles() override {
        // Registrations are static and outlive the fixture. Without this, a "note" entry made by
        // one test would still answer in the next.
        TPicture::UnregisterGraphicClass(GraphicClassOf<TNoteGraphic>());
        TPicture::UnregisterGraphicClass(GraphicClassOf<TOtherNoteGraphic>());
        // The overload taking an error code reports a failed removal there instead of throwing
        // from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = Dir + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string Dir;
};

TEST(Picture, BitmapReplacesAGraphicOfAnotherClassByAnEmptyBitmap) {
    TPicture picture;
    TNoteGraphic note;
    note.Note = "x";
    picture.SetGraphic(&note);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_NE(picture.Graphic(), &note) << "the picture holds a copy";
    EXPECT_NE(dynamic_cast<TNoteGraphic*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 3);
    // Asking for the bitmap changes the picture: the note is dropped, and nothing of its 3 by 2
    // size carries over. Graphic must therefore be inspected before this call.
    TBitmap& bitmap = picture.Bitmap();
    EXPECT_EQ(picture.Graphic(), &bitmap);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_EQ(&picture.Bitmap(), &bitmap) << "a bitmap stays";
}

TEST(Picture, AnEmptyPictureGetsAnEmptyBitmap) {
    TPicture picture;
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_TRUE(picture.Bitmap().Empty());
}

TEST(Picture, AssignCopiesTheGraphicOfItsClass) {
    TPicture first;
    first.Bitmap().SetSize(4, 4);
    first.Bitmap().Canvas().SetPixels(1, 1, clRed);
    TPicture second;
    second.Assign(&first);
    ASSERT_NE(second.Graphic(), first.Graphic());
    EXPECT_EQ(second.Bitmap().Canvas().Pixels(1, 1), clRed);
    // Assigning null clears the picture, so Graphic returns null again instead of an empty bitmap.
    second.Assign(nullptr);
    EXPECT_EQ(second.Graphic(), nullptr);
}

TEST_F(PictureFiles, LoadsByExtensionWithoutRegardToCaseAndTheLastRegistrationWins) {
    TPicture::RegisterFileFormat("note", "Notes", GraphicClassOf<TNoteGraphic>());
    // The format was registered as "note" and the file ends in "NoTe", so the lookup has to fold
    // case.
    const std::string path = Write("a.NoTe", "first");
    TPicture picture;
    picture.LoadFromFile(path);
    auto* loaded = dynamic_cast<TNoteGraphic*>(picture.Graphic());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Note, "first");
    EXPECT_EQ(dynamic_cast<TOtherNoteGraphic*>(picture.Graphic()), nullptr);
    // The same extension in capitals lands on the same key. The newer class hides the older one
    // without removing it, which is why unregistering the newer class below brings TNoteGraphic
    // back.
    TPicture::RegisterFileFormat("NOTE", "Other notes", GraphicClassOf<TOtherNoteGraphic>());
    picture.LoadFromFile(path);
    EXPECT_NE(dynamic_cast<TOtherNoteGraphic*>(picture.Graphic()), nullptr);
    TPicture::UnregisterGraphicClass(GraphicClassOf<TOtherNoteGraphic>());
    picture.LoadFromFile(path);
    EXPECT_EQ(dynamic_cast<TOtherNoteGraphic*>(picture.Graphic()), nullptr);
    EXPECT_NE(dynamic_cast<TNoteGraphic*>(picture.Graphic()), nullptr);
    // The lookup accepts an extension with its leading dot; the exit handler further down asks
    // without one.
    EXPECT_EQ(TPicture::GraphicClassOfExtension(".bmp"), GraphicClassOf<TBitmap>());
}

TEST_F(PictureFiles, AnUnknownExtensionFailsAndKeepsTheGraphic) {
    TPicture picture;
    picture.Bitmap().SetSize(2, 2);
    // Comparing this address after each failure shows that the very same object is still held, not
    // an equal replacement.
    TGraphic* before = picture.Graphic();
    const struct {
        std::string Name, Message;
    } cases[] = {{"a.xyz", "Unknown picture file extension (.xyz)"},
                 {"noextension", "Unknown picture file extension (.)"}};
    for (const auto& c : cases) {
        try {
            // The file is really created first, so the failure can only come from its extension. A
            // name without one is reported as a lone dot.
            picture.LoadFromFile(Write(c.Name, "data"));
            FAIL() << c.Name;
        } catch (const EInvalidGraphic& failure) {
            EXPECT_EQ(failure.Message(), c.Message);
        }
        EXPECT_EQ(picture.Graphic(), before);
    }
}

TEST_F(PictureFiles, AFailedLoadKeepsTheGraphic) {
    // With the extension known, class lookup succeeds and the load gets as far as opening the
    // missing file, giving EFOpenError and not EInvalidGraphic.
    TPicture::RegisterFileFormat("note", "Notes", GraphicClassOf<TNoteGraphic>());
    TPicture picture;
    picture.Bitmap().SetSize(2, 2);
    TGraphic* before = picture.Graphic();
    EXPECT_THROW(picture.LoadFromFile(Dir + "/missing.note"), EFOpenError);
    EXPECT_EQ(picture.Graphic(), before);
}

TEST(Image, StartsEmptyWithAHolderOf105By105) {
    TImage image;
    EXPECT_EQ(image.Picture().Graphic(), nullptr);
    EXPECT_EQ(image.Width(), 105);
    EXPECT_EQ(image.Height(), 105);
}

TEST(Image, CanvasOfAnEmptyPictureIsANewBitmapOfTheHolderSize) {
    TImage image;
    // Canvas has to come before Picture().Bitmap() here: on an empty picture the latter would
    // itself create a bitmap, of size 0 by 0, and not one of the holder's size.
    TCanvas& canvas = image.Canvas();
    TBitmap& bitmap = image.Picture().Bitmap();
    EXPECT_EQ(&bitmap.Canvas(), &canvas);
    EXPECT_EQ(bitmap.Width(), 105);
    EXPECT_EQ(bitmap.Height(), 105);
    // Pixel 104, 104 is the last one of a 105 by 105 bitmap, so the white background reaches the
    // far corner.
    EXPECT_EQ(canvas.Pixels(104, 104), clWhite);
    bitmap.SetSize(10, 20);
    EXPECT_EQ(image.Width(), 105) << "the holder's size is its own";
    EXPECT_EQ(&image.Canvas(), &canvas);
}

TEST(Image, CanvasFailsForAGraphicThatIsNotABitmap) {
    TImage image;
    TNoteGraphic note;
    image.Picture().SetGraphic(&note);
    try {
        image.Canvas();
        FAIL();
    } catch (const EInvalidOperation& failure) {
        EXPECT_EQ(failure.Message(), "Can only modify an image if it contains a bitmap");
    }
    // This call swaps the note for an empty bitmap, after which Canvas has something it can draw
    // on.
    image.Picture().Bitmap();
    EXPECT_NO_THROW(image.Canvas());
}

}  // namespace

namespace {

TEST_F(PictureFiles, ABitmapFileLoadsAsABitmapThroughTheRegistry) {
    TBitmap original;
    original.SetSize(5, 3);
    // The marks sit in opposite corners of the 5 by 3 bitmap and differ in colour, so flipped
    // rows, flipped columns or swapped colour channels would show after loading.
    original.Canvas().SetPixels(4, 2, clRed);
    original.Canvas().SetPixels(0, 0, clNavy);
    const std::string path = Dir + "/saved.BMP";
    original.SaveToFile(path);
    TPicture picture;
    picture.LoadFromFile(path);
    auto* loaded = dynamic_cast<TBitmap*>(picture.Graphic());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 5);
    EXPECT_EQ(loaded->Height(), 3);
    EXPECT_EQ(loaded->Canvas().Pixels(4, 2), clRed);
    EXPECT_EQ(loaded->Canvas().Pixels(0, 0), clNavy);
    EXPECT_EQ(loaded->Canvas().Pixels(2, 1), clWhite);
}

}  // namespace

namespace {

void UseTheRegistryLate() {
    TPicture::RegisterFileFormat("late", "Late", GraphicClassOf<TBitmap>());
    TPicture::UnregisterGraphicClass(GraphicClassOf<TBitmap>());
    // std::_Exit ends the process at once with status 3. Calling std::exit from inside an exit
    // handler would be undefined.
    if (TPicture::GraphicClassOfExtension("late") != nullptr) std::_Exit(3);
}

// Codecs unregister from library finalizers, which run after the exit handlers that destroy statics.
TEST(PictureRegistryDeathTest, StaysUsableWhileTheProcessEnds) {
    // The threadsafe style starts the test binary afresh for the child, so registry state built by
    // earlier tests is not inherited and the handler below really is registered before the
    // formats.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(UseTheRegistryLate);   // registered first, so it runs last
            TPicture::RegisterPlatformFormats();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
