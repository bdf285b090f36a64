// Whole pages through the real component: registration by vthost, creation by ProgID, every member
// reached by name, and the component's failures as pages see them. Skipped while the component cannot
// be registered yet.
#include "library/VorelTavi_TLB.h"
#include "platform/ole/Registry.h"
#include "tests/host/HostProcess.h"
#include <cctype>
#include <gtest/gtest.h>

namespace vthost::testing {
namespace {

// Runs pages in the host program as a child process, against the component library as built, and
// compares output, exit status and error text. Before each test SetUp registers the library in a
// registry file inside a scratch folder, and later runs name that same file, so tests share no
// registration. Output wraps a script body that already has the object in P, while RunPage takes a
// complete page. ComponentFailures reuses the fixture for a table of failing calls, and the last
// test measures the pictures made by the example pages.
class ComponentPages : public ::testing::Test {
protected:
    // A skip or a fatal failure here keeps the test body from running, so the bodies can rely on a
    // registered component.
    void SetUp() override {
        if (!std::filesystem::exists(ComponentLibrary())) GTEST_SKIP() << "the component is not built";
        const ProcessResult registered =
            RunHostProgram(folder, "--registry registry --regserver '" + ComponentLibrary().string() + "'");
        // A library that does not load yet is skipped; one that loads and then fails is a failure.
        if (registered.status != 0 && registered.err.find("Cannot load the library") != std::string::npos)
            GTEST_SKIP() << "the component cannot be loaded yet: " << registered.err;
        // Any failure other than not loading ends up here and fails the test instead of skipping
        // it.
        ASSERT_EQ(registered.status, 0) << registered.err;
    }

    // Both the page and the registry file are named relative to the scratch folder, which is why
    // error reports show plain "page.asp". The options go before the page name on the command
    // line.
    ProcessResult RunPage(const std::string& page, const std::string& options = "") {
        WriteFile(folder / "page.asp", page);
        return RunHostProgram(folder, "--registry registry " + options + " page.asp");
    }

    std::string Output(const std::string& body) {
        const ProcessResult result = RunPage("<% Set P = Server.CreateObject(\"VorelTavi.Painter\")\n" + body + " %>");
        return result.status == 0 ? result.out : "FAILED: " + result.err;
    }

    // Reads in this process the registry file that the host's child processes wrote. A key that
    // cannot be read gives "<missing>", which stays distinct from a value that exists but is
    // empty.
    std::string Registry(const std::string& key, const std::string& name = "") {
        RegSetFileName((folder / "registry").string());
        std::string value;
        const LONG status = RegQueryStringValue(key, name, value);
        RegSetFileName("");
        return status == ERROR_SUCCESS ? value : "<missing>";
    }

    ScratchFolder folder;
};

// The expected path is made absolute and normalized, because registration has to store a path that
// works from any working folder.
TEST_F(ComponentPages, RegistrationPointsTheProgIdAtTheBuiltLibrary) {
    const std::string clsid = GUIDToString(CLASS_Painter);
    EXPECT_EQ(Registry("VorelTavi.Painter\\Clsid"), clsid);
    EXPECT_EQ(Registry("CLSID\\" + clsid + "\\InprocServer32"),
              std::filesystem::absolute(ComponentLibrary()).lexically_normal().string());
    EXPECT_EQ(Registry("CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
}

// SetUp has just registered the component, so there are entries to remove. Creation must then fail
// at the ProgID lookup, with status 1 and a report that names the page line.
TEST_F(ComponentPages, UnregistrationRemovesTheEntriesAndCreationThenFails) {
    ASSERT_EQ(RunHostProgram(folder, "--registry registry --unregserver '" + ComponentLibrary().string() + "'").status, 0);
    EXPECT_EQ(Registry("VorelTavi.Painter\\Clsid"), "<missing>");
    EXPECT_EQ(Registry("CLSID\\" + GUIDToString(CLASS_Painter) + "\\InprocServer32"), "<missing>");
    const ProcessResult result = RunPage("<% Set P = Server.CreateObject(\"VorelTavi.Painter\") %>");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Server object error '800401f3'\nInvalid class string\npage.asp, line 1\n");
}

// Names are deliberately written in mixed case, as in p.createimage and P.WIDTH, and must still
// resolve. The state carries over between calls: LineTo leaves the pen at its end point, so PenPos
// reads 50,60, and a colour set by name reads back as #FF0000.
TEST_F(ComponentPages, DrawsAndReadsBack) {
    EXPECT_EQ(Output("Response.Write P.Version & \"|\"\np.createimage 200, 100\nResponse.Write P.WIDTH & \"x\" & p.height & \"|\"\n"
                     "P.PenColor = \"red\" : P.MoveTo 10, 20 : P.LineTo 50, 60\npos = P.PenPos\n"
                     "Response.Write P.PenColor & \"|\" & pos(0) & \",\" & pos(1) & \"|\"\n"
                     "r = P.ClipRect : Response.Write r(1, 0) & \",\" & r(1, 1)"),
              "Tessaline 1.1|200x100|#FF0000|50,60|200,100");
}

// Covers an assignment to a property that takes arguments, and a call whose middle arguments are
// left out and must reach the component as omitted, not shift the later ones forward.
TEST_F(ComponentPages, PropertyWithArgumentsAndOmittedArguments) {
    EXPECT_EQ(Output("P.CreateImage 20, 20\nP.PixelColor(5, 5) = \"blue\"\nResponse.Write P.PixelColor(5, 5) & \"|\"\n"
                     "P.Textout \"Hi\", , , 2, 2\nResponse.Write \"ok\""),
              "#0000FF|ok");
}

// The array is indexed from 0, and its first two bytes are the letters BM that open a BMP file.
TEST_F(ComponentPages, ImageBytesAreAByteArray) {
    EXPECT_EQ(Output("P.CreateImage 4, 3\nb = P.Bmp\nResponse.Write TypeName(b) & \" \" & Chr(b(0)) & Chr(b(1))"), "Byte() BM");
}

TEST_F(ComponentPages, EveryMemberIsReachableByName) {
    static const char* const members[] = {
        "CreateImage", "Width", "Height", "ClipRect", "CopyMode", "TextFlag", "PenMode", "PenColor", "PenStyle",
        "PenWidth", "BrushColor", "BrushStyle", "Bmp", "Jpg", "Png", "Gif", "LoadFromFile", "Free",
        "SetCanvasColor", "PenPos", "SaveToFile", "Polyline", "Rectangle", "MoveTo", "LineTo", "Arc", "Chord",
        "Ellipse", "FillRect", "FrameRect", "Pie", "PolyBezier", "PolyBezierTo", "Polygon", "RoundRect",
        "Refresh", "TextWidth", "TextHeight", "WriteRectText", "FontName", "FontNames", "FontSize", "FontStyle",
        "FontColor", "PixelColor", "Textout", "Version", "WriteRotatedText", "FontCharset",
    };
    // Calling each member with no arguments reaches it: whatever it answers, it is never "no such member",
    // whether the page writes its name as declared, in lower case or in upper case.
    std::string page = "On Error Resume Next\n";
    // Err.Clear is needed before each call because a later success does not reset Err, so one 438
    // would otherwise be blamed on the names after it. The page writes a name only when it is
    // missing, so a failure lists exactly the spellings that were not found.
    for (const char* member : members) {
        std::string lower = member, upper = member;
        // The cast to unsigned char is required: tolower and toupper are undefined for negative
        // values other than EOF.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& name : {std::string(member), lower, upper})
            page += "Err.Clear : x = P." + name + " : If Err.Number = 438 Then Response.Write \"" + name + " \"\n";
    }
    page += "Response.Write \"done\"";
    EXPECT_EQ(Output(page), "done");
}

// Needs no page and no registry option; the type library is read from the library file named on
// the command line.
TEST_F(ComponentPages, TypeLibraryIsPrinted) {
    const ProcessResult result = RunHostProgram(folder, "--typelib '" + ComponentLibrary().string() + "'");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("VorelTavi"), std::string::npos);
    EXPECT_NE(result.out.find("IPainter"), std::string::npos);
    EXPECT_NE(result.out.find("WriteRotatedText"), std::string::npos);
}

// Registers the real library under a class identifier it does not implement. The ProgID lookup
// therefore succeeds and the failure comes from the library itself, with 80040111 instead of the
// 800401f3 of an unknown ProgID.
TEST_F(ComponentPages, ClassTheLibraryDoesNotHaveIsReported) {
    const std::string other = "{11111111-2222-3333-4444-555555555555}";
    RegSetFileName((folder / "registry").string());
    ASSERT_EQ(RegSetStringValue("Other.Thing\\Clsid", "", other), ERROR_SUCCESS);
    ASSERT_EQ(RegSetStringValue("CLSID\\" + other + "\\InprocServer32", "", ComponentLibrary().string()), ERROR_SUCCESS);
    RegSetFileName("");
    const ProcessResult result = RunPage("<%\nSet p = Server.CreateObject(\"Other.Thing\") %>");
    EXPECT_EQ(result.status, 1);
    // Only the first line of the report is compared exactly, which leaves the wording of the
    // description open.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "Server object error '80040111'");
    EXPECT_NE(result.err.find("page.asp, line 2"), std::string::npos);
}

// Q holds a second reference, so clearing P must not destroy the object: its Version can still be
// read. TypeName gives the interface name, not the ProgID.
TEST_F(ComponentPages, NothingReleasesTheObject) {
    EXPECT_EQ(Output("Set Q = P\nSet P = Nothing\nResponse.Write TypeName(P) & \" \" & TypeName(Q) & \" \" & Q.Version"),
              "Nothing IPainter Tessaline 1.1");
}

struct FailingCall {
    const char* name;
    const char* body;
    const char* report;
};

void PrintTo(const FailingCall& c, std::ostream* os) { *os << c.name; }

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ComponentFailures : public ComponentPages, public ::testing::WithParamInterface<FailingCall> {};

// Compares the whole error text, so nothing else may be written to the error stream.
TEST_P(ComponentFailures, ReachThePageWithTheirNumbers) {
    const ProcessResult result = RunPage(std::string("<% Set P = Server.CreateObject(\"VorelTavi.Painter\")\n") +
                                         GetParam().body + " %>");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(Calls, ComponentFailures, ::testing::Values(
    FailingCall{"NoImageYet", "x = P.Width", "VorelTavi.Painter error '8000ffff'\nCatastrophic failure\npage.asp, line 2\n"},
    FailingCall{"UnknownMember", "P.Nope", "VBScript runtime error '800a01b6'\nObject doesn't support this property or method: 'Nope'\npage.asp, line 2\n"},
    FailingCall{"WrongArgumentCount", "P.MoveTo 1, 2, 3", "VBScript runtime error '800a01c2'\nWrong number of arguments or invalid property assignment: 'MoveTo'\npage.asp, line 2\n"},
    FailingCall{"TypeMismatch", "P.CreateImage\nP.MoveTo \"left\", 2", "VBScript runtime error '800a000d'\nType mismatch: 'MoveTo'\npage.asp, line 3\n"}));

// The same failure as NoImageYet, now handled by the page: the run succeeds, and Err carries the
// code, the ProgID as source and the description.
TEST_F(ComponentPages, FailedMemberCallSetsErr) {
    EXPECT_EQ(Output("On Error Resume Next\nx = P.Width\nResponse.Write Hex(Err.Number) & \"|\" & Err.Source & \"|\" & Err.Description"),
              "8000FFFF|VorelTavi.Painter|Catastrophic failure");
}

// One example page with the picture size and the two colours that must be found in its output.
struct Example {
    const char* page;
    int32_t width;
    int32_t height;
    uint32_t ink;          // 0xRRGGBB of what the page draws
    uint32_t background;   // and of what it draws on
};

// Reads four bytes, so the caller must ensure that at + 4 does not pass the end of the string. The
// result is signed because a BMP height can be negative.
int32_t LittleEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // Goes from the last byte to the first: E0 01 00 00 becomes 0x000001E0, which is 480. Without
    // the uint8_t cast, a byte such as E0 could be sign-extended and spoil the upper bits.
    for (size_t i = 4; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return static_cast<int32_t>(value);
}

// How many pixels of a 24-bit BMP file have the colour.
size_t CountPixels(const std::string& bmp, uint32_t rgb) {
    // The file header stores where the pixels begin, so the count does not assume that they follow
    // the headers directly.
    const size_t offset = static_cast<uint32_t>(LittleEndian(bmp, 10));
    const int32_t width = LittleEndian(bmp, 18);
    // A negative height marks rows stored from the top down. The count is the same in either
    // order, so only the magnitude matters.
    const int32_t height = std::abs(LittleEndian(bmp, 22));
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) /
    // 4 * 4 gives 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    size_t count = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = offset + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            // Stops at the end of a truncated file and returns what was counted so far, instead of
            // reading past the string.
            if (at + 2 >= bmp.size()) return count;
            // The file stores blue, green, red, so steelblue 0x4682B4 lies there as B4 82 46 and
            // is put back together in RGB order.
            const uint32_t pixel = static_cast<uint8_t>(bmp[at + 2]) << 16 | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                   static_cast<uint8_t>(bmp[at]);
            count += pixel == rgb;
        }
    }
    return count;
}

// Runs the example pages from the source tree but writes the picture to the scratch folder, where
// each pass of the loop replaces the previous out.bmp.
TEST_F(ComponentPages, ExamplesMakeTheirPictures) {
    const Example examples[] = {{"chart.asp", 480, 320, 0x4682B4 /* steelblue */, 0xFFFFFF},
                                {"linegraph.asp", 420, 260, 0xDC143C /* crimson */, 0xFFFFF0 /* ivory */},
                                {"badge.asp", 160, 160, 0xFFD700 /* gold */, 0x000080 /* navy */},
                                {"picture.asp", 240, 160, 0xFFFFFF /* caption */, 0x000000}};
    for (const Example& example : examples) {
        const std::filesystem::path page = std::filesystem::path(VT_SOURCE_DIR) / "examples" / example.page;
        // With --headers the response headers stand in front of the image in the same file, so
        // they are checked and then cut off before the offsets below are used.
        const ProcessResult result = RunHostProgram(folder, "--registry registry --headers -o out.bmp '" + page.string() + "'");
        ASSERT_EQ(result.status, 0) << example.page << ": " << result.err;
        const std::string response = ReadFile(folder / "out.bmp");
        const std::string header = "Content-Type: image/bmp\r\n\r\n";
        ASSERT_EQ(response.substr(0, header.size()), header) << example.page;
        const std::string bmp = response.substr(header.size());
        // 54 bytes are the 14-byte file header plus the 40-byte information header, which covers
        // the fixed offsets read below.
        ASSERT_GE(bmp.size(), 54u) << example.page;
        EXPECT_EQ(bmp.substr(0, 2), "BM") << example.page;
        EXPECT_EQ(LittleEndian(bmp, 18), example.width) << example.page;
        EXPECT_EQ(std::abs(LittleEndian(bmp, 22)), example.height) << example.page;
        // CountPixels steps three bytes per pixel, so its results mean something only at 24 bits
        // per pixel.
        EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 24) << example.page;
        // The threshold shows that both colours were really drawn without fixing the exact shapes,
        // so small changes in rendering do not fail the test.
        EXPECT_GT(CountPixels(bmp, example.ink), 20u) << example.page;
        EXPECT_GT(CountPixels(bmp, example.background), 20u) << example.page;
    }
}

}  // namespace
}  // namespace vthost::testing
