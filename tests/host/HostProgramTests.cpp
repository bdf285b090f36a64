// vthost as a program: exit statuses, the report on standard error, the response file written whole or
// not at all, and bad input of every kind ending in a clear report rather than a crash.
#include "platform/ole/Registry.h"
#include "tests/host/HostProcess.h"
#include <gtest/gtest.h>

namespace vthost::testing {
namespace {

// Runs the built program on small pages and checks its exit status, both streams and the files it
// leaves. googletest makes a new fixture for each test, so each gets its own scratch folder.
// RunPage writes page.asp there and starts the program on it. Expected statuses are 0 for success,
// 1 for a page, registry or library failure and 2 for a misused command line. Two of the registry
// tests first write keys from the test process and then name that file to the program with
// --registry.
class HostProgramTest : public ::testing::Test {
protected:
    // The page name goes after the options and is relative to the scratch folder, which is why
    // reports are expected to say just page.asp. A second call in the same test overwrites the
    // page.
    ProcessResult RunPage(const std::string& page, const std::string& options = "") {
        WriteFile(folder / "page.asp", page);
        return RunHostProgram(folder, options + " page.asp");
    }
    ScratchFolder folder;
};

TEST_F(HostProgramTest, WritesTheBodyToStandardOutput) {
    const ProcessResult result = RunPage("Hello <%= 6 * 7 %>");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "Hello 42");
    EXPECT_EQ(result.err, "");
}

TEST_F(HostProgramTest, HeadersComeFirstWithTheContentType) {
    EXPECT_EQ(RunPage("x", "--headers").out, "Content-Type: text/html\r\n\r\nx");
    EXPECT_EQ(RunPage("<% Response.ContentType = \"image/png\" %>y", "--headers").out,
              "Content-Type: image/png\r\n\r\ny");
}

TEST_F(HostProgramTest, WritesTheOutputFileOnSuccess) {
    const ProcessResult result = RunPage("<% For i = 1 To 3 : Response.Write i : Next %>", "-o out.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(folder / "out.txt"), "123");
}

TEST_F(HostProgramTest, FailureNeitherCreatesNorReplacesTheOutputFile) {
    // The page produces text before it divides by zero, so a program that wrote the file as it
    // went would leave "part" in it.
    EXPECT_EQ(RunPage("part<% x = 1 / 0 %>", "-o new.txt").status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "new.txt"));
    WriteFile(folder / "old.txt", "previous");
    EXPECT_EQ(RunPage("part<% x = 1 / 0 %>", "-o old.txt").status, 1);
    EXPECT_EQ(ReadFile(folder / "old.txt"), "previous");
    // Nothing is left behind beside it either.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().find("old.txt") != std::string::npos) ++entries;
    // The one match is old.txt itself; a temporary file with a name built from it would be a
    // second. The names are filtered because the folder also holds the page and the captured
    // streams.
    EXPECT_EQ(entries, 1);
}

struct BadPage {
    const char* name;
    const char* page;
    const char* report;   // the whole of standard error
};

// googletest finds this by argument-dependent lookup and names the failing row with it instead of
// dumping the struct's bytes.
void PrintTo(const BadPage& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from HostProgramTest.
class BadPages : public HostProgramTest, public ::testing::WithParamInterface<BadPage> {};

TEST_P(BadPages, EndInAClearReport) {
    const ProcessResult result = RunPage(GetParam().page);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(Pages, BadPages, ::testing::Values(
    BadPage{"SyntaxError", "<%\nIf Then\n%>",
            "VBScript compilation error '800a03ff'\nExpected expression\npage.asp, line 2, column 4\n"},
    BadPage{"UnknownName", "<% Option Explicit\nx = 1 %>",
            "VBScript runtime error '800a01f4'\nVariable is undefined: 'x'\npage.asp, line 2\n"},
    BadPage{"WrongArgumentCount", "<% Function F(a) : End Function\n\ny = F(1, 2) %>",
            "VBScript runtime error '800a01c2'\nWrong number of arguments or invalid property assignment: 'F'\npage.asp, line 3\n"},
    BadPage{"TypeMismatch", "<%\ny = \"a\" * 2 %>", "VBScript runtime error '800a000d'\nType mismatch\npage.asp, line 2\n"},
    BadPage{"RunawayRecursion", "<% Sub S : S : End Sub\nS %>",
            "VBScript runtime error '800a001c'\nOut of stack space\npage.asp, line 1\n"},
    BadPage{"HugeArray", "<%\nDim a(100000000) %>", "VBScript runtime error '800a0007'\nOut of memory\npage.asp, line 2\n"},
    BadPage{"UnregisteredProgId", "<%\nSet p = Server.CreateObject(\"No.Such.Thing\") %>",
            "Server object error '800401f3'\nInvalid class string\npage.asp, line 2\n"}));

TEST_F(HostProgramTest, UsageErrorsExitWithTwo) {
    // In order: no page, an unknown option, an option without its value, and two pages.
    for (const char* args : {"", "--bogus page.asp", "-o", "a.asp b.asp"}) {
        const ProcessResult result = RunHostProgram(folder, args);
        EXPECT_EQ(result.status, 2) << args;
        EXPECT_NE(result.err.find("usage: vthost"), std::string::npos) << args;
    }
}

TEST_F(HostProgramTest, MissingPageIsAFailure) {
    const ProcessResult result = RunHostProgram(folder, "nothing.asp");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("nothing.asp"), std::string::npos);
}

TEST_F(HostProgramTest, ForeignRegistryFileIsReportedAtTheLine) {
    WriteFile(folder / "foreign", "this is not a registry\n[[[\n");
    const ProcessResult result = RunPage("<%\n\nSet p = Server.CreateObject(\"VorelTavi.Painter\") %>", "--registry foreign");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Server object error '80040150'"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("page.asp, line 3"), std::string::npos) << result.err;
    // A file that could not be read as a registry must keep its content rather than be replaced by
    // a new one.
    EXPECT_EQ(ReadFile(folder / "foreign"), "this is not a registry\n[[[\n");
}

TEST_F(HostProgramTest, ProgIdPointingAtAMissingLibrary) {
    const std::string clsid = "{11111111-2222-3333-4444-555555555555}";
    RegSetFileName((folder / "registry").string());
    ASSERT_EQ(RegSetStringValue("Missing.Thing\\Clsid", "", clsid), ERROR_SUCCESS);
    // The ProgID leads to the class id, and this key leads from the class id to the library. Both
    // exist here, so the lookup succeeds and it is the loading that fails.
    ASSERT_EQ(RegSetStringValue("CLSID\\" + clsid + "\\InprocServer32", "", "/nowhere/libMissing.so"), ERROR_SUCCESS);
    RegSetFileName("");
    const ProcessResult result = RunPage("<% Set p = Server.CreateObject(\"Missing.Thing\") %>", "--registry registry");
    EXPECT_EQ(result.status, 1);
    // 8007007e carries the system error 126, module not found, in its low half. Only the first
    // line is compared exactly; from the rest the test needs the library path and the position.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "Server object error '8007007e'");
    EXPECT_NE(result.err.find("/nowhere/libMissing.so"), std::string::npos);
    EXPECT_NE(result.err.find("page.asp, line 1"), std::string::npos);
}

TEST_F(HostProgramTest, ClassWithoutLibraryIsNotRegistered) {
    RegSetFileName((folder / "registry").string());
    // The ProgID resolves but its class has no library key, so the code differs from the 800401f3
    // that an unknown ProgID gives.
    ASSERT_EQ(RegSetStringValue("Half.Thing\\Clsid", "", "{11111111-2222-3333-4444-555555555555}"), ERROR_SUCCESS);
    RegSetFileName("");
    const ProcessResult result = RunPage("<% Set p = Server.CreateObject(\"Half.Thing\") %>", "--registry registry");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Server object error '80040154'\nClass not registered\npage.asp, line 1\n");
}

TEST_F(HostProgramTest, RegisteringAMissingLibraryFails) {
    const ProcessResult result = RunHostProgram(folder, "--registry registry --regserver /nowhere/lib.so");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("DllRegisterServer"), std::string::npos);
    // The registry file did not exist before the run, so a failed registration must not create it.
    EXPECT_FALSE(std::filesystem::exists(folder / "registry"));
}

}  // namespace
}  // namespace vthost::testing
