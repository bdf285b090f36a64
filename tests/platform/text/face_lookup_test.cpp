// Which installed file draws a face name, style included.
#include "platform/gdi/text/FaceLookup.h"
#include "platform/gdi/text/FontCache.h"
#include <gtest/gtest.h>

namespace texttest {
namespace {

// Looks up a face name with a bold and an italic flag and compares the base name of the chosen
// font file with the expected one. A row of the table goes through GetParam into the parameterised
// test, which calls the lookup under the engine lock and strips the folder. The expected names
// assume that the Liberation and DejaVu files are installed, so a machine without them fails here.
// The plain test at the end checks the name helpers and takes no lock.
struct LookupCase {
    const char* Name;
    bool Bold, Italic;
    const char* File;   // the file name, without its folder
};

class FaceLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FaceLookup, ChoosesTheFamilysOwnFaceOrTheDefaultFace) {
    const LookupCase& c = GetParam();
    // The guard lives to the end of the test body, so both the lookup and the reading of its path
    // happen under the engine lock.
    std::lock_guard<std::mutex> hold(text::EngineLock());
    const text::FaceFile face = text::LookUpFace(c.Name, c.Bold, c.Italic);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept
    // as the file name.
    const std::string file = face.Path.substr(face.Path.find_last_of('/') + 1);
    EXPECT_EQ(file, c.File);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FaceLookup,
    ::testing::Values(LookupCase{"Liberation Sans", false, false, "LiberationSans-Regular.ttf"},
                      LookupCase{"Liberation Sans", true, false, "LiberationSans-Bold.ttf"},
                      LookupCase{"liberation sans", false, true, "LiberationSans-Italic.ttf"},
                      LookupCase{"Liberation Sans", true, true, "LiberationSans-BoldItalic.ttf"},
                      LookupCase{"Arial", false, false, "LiberationSans-Regular.ttf"},
                      LookupCase{"Times New Roman", true, false, "LiberationSerif-Bold.ttf"},
                      LookupCase{"Courier New", false, true, "LiberationMono-Italic.ttf"},
                      LookupCase{"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf"},
                      // No bold face in the family: its regular face, emboldened when drawn.
                      LookupCase{"DejaVu Math TeX Gyre", true, false, "DejaVuMathTeXGyre.ttf"},
                      LookupCase{"MS Sans Serif", false, false, "LiberationSans-Regular.ttf"},
                      LookupCase{"Default", true, false, "LiberationSans-Bold.ttf"},
                      LookupCase{"System", false, false, "LiberationSans-Regular.ttf"},
                      LookupCase{"MS Shell Dlg", false, false, "LiberationSans-Regular.ttf"},
                      LookupCase{"Microsoft Sans Serif", false, false, "LiberationSans-Regular.ttf"},
                      // Known to fontconfig only as a weak alias: the default face.
                      LookupCase{"Helvetica", false, false, "LiberationSans-Regular.ttf"},
                      LookupCase{"Symbol", false, false, "LiberationSans-Regular.ttf"},
                      LookupCase{"No Such Family", false, true, "LiberationSans-Italic.ttf"},
                      LookupCase{"", false, false, "LiberationSans-Regular.ttf"}));

// Case is ignored but the rest of the name must match exactly: the trailing space in the third
// name already makes it an ordinary one.
TEST(FaceNames, ClassicNamesAndFoldingAreAsciiOnly) {
    EXPECT_TRUE(text::IsClassicFaceName("ms SANS serif"));
    EXPECT_TRUE(text::IsClassicFaceName("DEFAULT"));
    EXPECT_FALSE(text::IsClassicFaceName("MS Sans Serif "));
    EXPECT_FALSE(text::IsClassicFaceName("Arial"));
    // The bytes C3 89 are a capital E with acute in UTF-8. They come back unchanged, while A and C
    // are lowered.
    EXPECT_EQ(text::FoldAscii("AbC \xC3\x89"), "abc \xC3\x89");
}

}  // namespace
}  // namespace texttest
