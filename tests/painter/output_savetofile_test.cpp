// SaveToFile: the format chosen by the extension, the file written whole or not at all.
#include "ImageFileFixture.h"
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test starts with a 30 x 20 image that carries a diagonal line, and compares what Save
// writes with the bytes that Bmp and Jpg return for the same painter.
class SaveToFile : public ImageFileTest {
protected:
    void SetUp() override {
        ImageFileTest::SetUp();
        ASSERT_EQ(FPainter->CreateImage(30, 20), S_OK);
        // The pen of a new image stands at (0,0), so this draws from corner to corner and gives
        // the files something other than plain white.
        ASSERT_EQ(FPainter->LineTo(29, 19), S_OK);
    }
    // Lends the raw pointer for calls; FPainter goes on holding the object.
    IPainter* P() const { return FPainter.Get(); }
    PainterRef FPainter;
};

struct ExtensionCase {
    const char* name;
    const char* file;       // relative to the test's folder
    const char* kind;       // "BMP", "JPEG", or the failure's description
};

class SaveByExtension : public SaveToFile, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(SaveByExtension, ExtensionChoosesTheFormat) {
    const ExtensionCase& c = GetParam();
    // A folder with a stop in its name, for the case "d.v2/x": the stop belongs to the folder, and
    // the file has no extension.
    std::filesystem::create_directories(PathOf("d.v2"));
    const std::string path = PathOf(c.file);
    const HRESULT status = Save(P(), path, 0);
    const std::string kind = c.kind;
    if (kind == "BMP" || kind == "JPEG") {
        ASSERT_EQ(status, S_OK);
        const auto file = Read(path);
        // Save was given quality 0, which means not given, so the JPEG must equal one encoded at
        // 75.
        EXPECT_EQ(file, kind == "BMP" ? BmpOf(P()) : JpgOf(P(), 75));
        return;
    }
    // The record is read before any other painter call, because each call clears the record of the
    // one before.
    EXPECT_EQ(FailureOf(status), kind);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// An extension counts only if no slash, backslash or colon follows its stop: "x.jpg:y" has none
// and becomes a BMP, while "a\b.jpeg" has .jpeg. Unknown extensions, .jpe among them, fall back to
// BMP. Only formats known by name but lacking an encoder are refused.
INSTANTIATE_TEST_SUITE_P(SaveToFile, SaveByExtension, ::testing::Values(
    ExtensionCase{"Jpg", "x.jpg", "JPEG"}, ExtensionCase{"JpgUpper", "x.JPG", "JPEG"},
    ExtensionCase{"Jpeg", "x.jpeg", "JPEG"}, ExtensionCase{"Jpe", "x.jpe", "BMP"},
    ExtensionCase{"Txt", "x.txt", "BMP"}, ExtensionCase{"None", "x", "BMP"},
    ExtensionCase{"FolderWithStop", "d.v2/x", "BMP"}, ExtensionCase{"Bmp", "x.bmp", "BMP"},
    ExtensionCase{"BackslashAfterStop", "x.jpg\\y", "BMP"}, ExtensionCase{"ColonAfterStop", "x.jpg:y", "BMP"},
    ExtensionCase{"StopOnly", "x.", "BMP"}, ExtensionCase{"StopAfterBackslash", "a\\b.jpeg", "JPEG"},
    ExtensionCase{"Png", "x.png", "No PNG encoder is available"},
    ExtensionCase{"Gif", "x.gif", "No GIF encoder is available"},
    ExtensionCase{"Tif", "x.tif", "No TIFF encoder is available"},
    ExtensionCase{"TiffUpper", "x.TIFF", "No TIFF encoder is available"}),
    [](const ::testing::TestParamInfo<ExtensionCase>& info) { return std::string(info.param.name); });

struct SaveQualityCase {
    int32_t param;
    // The quality at which Jpg must give the same bytes as the saved file.
    int32_t quality;
};

class SaveQuality : public SaveToFile, public ::testing::WithParamInterface<SaveQualityCase> {};

TEST_P(SaveQuality, JpegFileQualityFollowsParam) {
    ASSERT_EQ(Save(P(), PathOf("q.jpg"), GetParam().param), S_OK);
    EXPECT_EQ(Read(PathOf("q.jpg")), JpgOf(P(), GetParam().quality));
}

// Zero, negative numbers and the marker for an omitted argument, which is negative as an int32_t,
// all mean 75. Values from 1 to 100 pass through, as 1 and 60 do, and larger ones stop at 100.
INSTANTIATE_TEST_SUITE_P(SaveToFile, SaveQuality, ::testing::Values(
    SaveQualityCase{0, 75}, SaveQualityCase{-3, 75}, SaveQualityCase{int32_t(DISP_E_PARAMNOTFOUND), 75},
    SaveQualityCase{150, 100}, SaveQualityCase{1, 1}, SaveQualityCase{60, 60}));

TEST_F(SaveToFile, AnImageWithoutPixelsWritesNoFile) {
    ASSERT_EQ(P()->Set_Height(0), S_OK);
    for (const char* name : {"empty.bmp", "empty.jpg"}) {
        EXPECT_EQ(FailureOf(Save(P(), PathOf(name))), "Invalid variant type conversion");
        EXPECT_FALSE(std::filesystem::exists(PathOf(name)));
    }
    // The folder must be wholly empty, which also rules out a leftover file under some other name.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SaveToFile, ReplacingKeepsTheModeAndLeavesNothingBehind) {
    const std::string path = Write("old.bmp", {1, 2, 3});
    // 0640 differs from the 0644 that a new file would get under the common umask, so a file that
    // was replaced without its mode would be noticed.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(Save(P(), path), S_OK);
    EXPECT_EQ(Read(path), BmpOf(P()));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask 07777 removes the file type bits that st_mode carries beside the permissions.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.bmp"});
}

TEST_F(SaveToFile, ANewFileGetsTheUsualModeLessTheUmask) {
    // The umask can only be read by setting it, so this call both installs 022 and returns the
    // value to put back later.
    const mode_t mask = umask(022);
    umask(022);
    ASSERT_EQ(Save(P(), PathOf("new.bmp")), S_OK);
    umask(mask);
    struct stat status {};
    ASSERT_EQ(stat(PathOf("new.bmp").c_str(), &status), 0);
    // A new file asks for 0666, and the umask 022 takes away write access for group and others:
    // 0644.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(SaveToFile, ALinkIsWrittenThroughToItsTarget) {
    std::filesystem::create_directories(PathOf("real"));
    const std::string target = Write("real/target.bmp", {9});
    // This target is relative and is resolved from the link's own folder. The second link is
    // absolute and names a file that does not exist yet, which the save has to create.
    std::filesystem::create_symlink("real/target.bmp", PathOf("link.bmp"));
    std::filesystem::create_symlink(PathOf("real/new.bmp"), PathOf("dangling.bmp"));
    ASSERT_EQ(Save(P(), PathOf("link.bmp")), S_OK);
    ASSERT_EQ(Save(P(), PathOf("dangling.bmp")), S_OK);
    // Replacing the link itself by a regular file would give the right bytes at this name but
    // leave the target old.
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.bmp")));
    EXPECT_EQ(Read(target), BmpOf(P()));
    EXPECT_EQ(Read(PathOf("real/new.bmp")), BmpOf(P()));
}

// The failures name the target by its absolute, lexically normalised name.
struct CreateFailureCase {
    const char* name;
    const char* file;
    // The system's text for the error, which follows the quoted name in the message.
    const char* reason;
};

class SaveFailure : public SaveToFile, public ::testing::WithParamInterface<CreateFailureCase> {};

TEST_P(SaveFailure, FailsWithCannotCreateFileAndChangesNothing) {
    std::filesystem::create_directories(PathOf("folder.bmp"));
    ASSERT_EQ(mkfifo(PathOf("fifo.bmp").c_str(), 0600), 0);
    // Taken after the folder and the FIFO are made, so any difference later comes from the save,
    // including a temporary file left behind.
    const auto before = Entries();
    const std::string path = PathOf(GetParam().file);
    const std::string expected = "Cannot create file \"" +
                                 std::filesystem::path(path).lexically_normal().string() + "\". " + GetParam().reason;
    EXPECT_EQ(FailureOf(Save(P(), path)), expected);
    EXPECT_EQ(Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(SaveToFile, SaveFailure, ::testing::Values(
    CreateFailureCase{"Folder", "folder.bmp", "Is a directory"},
    CreateFailureCase{"Fifo", "fifo.bmp", "Invalid argument"},
    CreateFailureCase{"MissingFolder", "missing/./sub/../x.bmp", "No such file or directory"}),
    [](const ::testing::TestParamInfo<CreateFailureCase>& info) { return std::string(info.param.name); });

TEST_F(SaveToFile, ANameHoldingNulIsRefused) {
    // The NUL is appended as a one-character string, since a plain literal would end before it.
    // The message shows the name only up to that character.
    const std::string name = PathOf("a.bmp") + std::string(1, '\0') + "b";
    EXPECT_EQ(FailureOf(Save(P(), name)), "Cannot create file \"" + PathOf("a.bmp") + "\". Invalid argument");
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SaveToFile, AFolderThatCannotBeWrittenFails) {
    // Permission bits do not hold back the superuser, so the failure could not be provoked.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
    std::filesystem::create_directories(PathOf("locked"));
    ASSERT_EQ(chmod(PathOf("locked").c_str(), 0555), 0);
    // EXPECT rather than ASSERT, so that a mismatch still reaches the chmod that opens the folder
    // again.
    EXPECT_EQ(FailureOf(Save(P(), PathOf("locked/x.bmp"))),
              "Cannot create file \"" + PathOf("locked/x.bmp") + "\". Permission denied");
    chmod(PathOf("locked").c_str(), 0755);
}

TEST_F(SaveToFile, ARelativeNameIsTakenFromTheCurrentFolder) {
    const auto cwd = std::filesystem::current_path();
    // The current folder belongs to the whole process. It is set back before the status is
    // asserted, so a failure cannot leave later tests in the wrong place.
    std::filesystem::current_path(FFolder);
    const HRESULT status = Save(P(), "rel.jpg");
    std::filesystem::current_path(cwd);
    ASSERT_EQ(status, S_OK);
    EXPECT_EQ(Read(PathOf("rel.jpg")), JpgOf(P(), 75));
}

}  // namespace
