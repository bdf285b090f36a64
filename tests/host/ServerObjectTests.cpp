// Server, Response and Err as pages use them, and the host's command line.
#include "host/CommandLine.h"
#include "tests/host/PageHarness.h"
#include <gtest/gtest.h>

namespace vthost::testing {
namespace {

// Both separators are accepted, and a leading slash still means the pages folder, so /x.bmp lands
// in /srv/pages. A parent step is fine while the result stays inside: sub/../c.png goes down one
// level and up one, giving /srv/pages/c.png. An empty path and a single dot both name the folder
// itself, without a trailing slash.
TEST(MapPath, StaysInsideThePagesFolder) {
    const std::pair<const char*, const char*> inside[] = {
        {"img.png", "/srv/pages/img.png"}, {"sub/a.gif", "/srv/pages/sub/a.gif"}, {"/x.bmp", "/srv/pages/x.bmp"},
        {"sub\\b.png", "/srv/pages/sub/b.png"}, {"sub/../c.png", "/srv/pages/c.png"}, {".", "/srv/pages"},
        {"", "/srv/pages"},
    };
    for (const auto& [path, expected] : inside) EXPECT_EQ(MapPagePath("/srv/pages", path), expected) << path;
}

// What counts is where the path ends up, not whether it contains a parent step: sub/../../x goes
// down one level and up two, which is one above the folder. A leading slash or a backslash must
// not get round the check.
TEST(MapPath, RefusesPathsThatLeaveTheFolder) {
    for (const char* path : {"..", "../x.png", "sub/../../x", "..\\x", "/../etc/passwd"}) {
        try {
            MapPagePath("/srv/pages", path);
            // Reached only when MapPagePath returns instead of throwing, so a path that is wrongly
            // accepted is reported by name and the loop goes on.
            ADD_FAILURE() << path;
        } catch (const ScriptException& e) {
            EXPECT_EQ(e.Error().source, ServerObjectSource);
            // The description has to quote the path as the script wrote it, backslashes included,
            // not a normalised form.
            EXPECT_NE(e.Error().description.find(path), std::string::npos);
        }
    }
}

TEST(MapPath, FromAPage) {
    EXPECT_EQ(Output("<%= Server.MapPath(\"a/b.png\") %>"), "/srv/pages/a/b.png");
    const PageResult result = RunText("<%\nx = Server.MapPath(\"../secret\") %>");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, 2);
    EXPECT_EQ(result.error->ReportCode(), 0x80004005u);
}

TEST(Response, WriteClearAndContentType) {
    // Clear drops the literal text as well as the 1.5 written before it, so both must still be
    // buffered at that point. Joining Null to a string with & adds nothing, which leaves the bare
    // content type as the body.
    const PageResult result = RunText("gone<% Response.Write 1.5 : Response.Clear\nResponse.ContentType = \"image/png\"\n"
                                      "Response.Write Response.ContentType & Null %>");
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.body, "image/png");
    EXPECT_EQ(result.contentType, "image/png");
}

TEST(Response, DefaultContentTypeIsHtml) { EXPECT_EQ(RunText("x").contentType, "text/html"); }

TEST(Response, BinaryWriteTakesByteValuesOfAVariantArray) {
    // 72 and 105 are the character codes of H and i.
    EXPECT_EQ(Output("<% Response.BinaryWrite Array(72, 105) %>"), "Hi");
    // A string is not taken as bytes and gives 13, type mismatch. An element above 255 gives 6,
    // overflow, rather than being cut down to a byte.
    EXPECT_EQ(RunText("<% Response.BinaryWrite \"Hi\" %>").error->number, 13);
    EXPECT_EQ(RunText("<% Response.BinaryWrite Array(300) %>").error->number, 6);
}

// 450 is VBScript's wrong number of arguments; too few and too many give the same number.
TEST(Response, WrongArgumentCounts) {
    EXPECT_EQ(RunText("<% Response.Write %>").error->number, 450);
    EXPECT_EQ(RunText("<% Response.Write 1, 2 %>").error->number, 450);
    EXPECT_EQ(RunText("<% Server.CreateObject %>").error->number, 450);
}

TEST(Server, CreateObjectFailureStopsThePage) {
    const PageResult result = RunText("<%\nSet p = Server.CreateObject(\"No.Such\") %>");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->line, 2);
}

// For a row with valid set to false, the fields after it are fillers that are not compared.
struct CommandCase {
    std::vector<std::string> args;
    bool valid;
    CommandLine::Action action;
    std::string target, registry, output;
    bool headers;
};

TEST(CommandLineParsing, OptionsInAnyOrder) {
    using A = CommandLine::Action;
    // The refused rows fix the rules: a target is required, there may be just one, an option may
    // not repeat or lack its value, and -o does not go with --regserver, nor --registry with
    // --typelib.
    const CommandCase cases[] = {
        {{"page.asp"}, true, A::RunPage, "page.asp", "", "", false},
        {{"-o", "out.png", "page.asp", "--headers", "--registry", "r"}, true, A::RunPage, "page.asp", "r", "out.png", true},
        {{"page.asp", "-o", "x"}, true, A::RunPage, "page.asp", "", "x", false},
        {{"--regserver", "lib.so", "--registry", "r"}, true, A::Register, "lib.so", "r", "", false},
        {{"--unregserver", "lib.so"}, true, A::Unregister, "lib.so", "", "", false},
        {{"--typelib", "lib.so"}, true, A::PrintTypeLib, "lib.so", "", "", false},
        {{}, false, A::RunPage, "", "", "", false},
        {{"-o"}, false, A::RunPage, "", "", "", false},
        {{"a.asp", "b.asp"}, false, A::RunPage, "", "", "", false},
        {{"--bogus", "a.asp"}, false, A::RunPage, "", "", "", false},
        {{"--regserver", "x.so", "a.asp"}, false, A::RunPage, "", "", "", false},
        {{"--regserver", "x.so", "-o", "f"}, false, A::RunPage, "", "", "", false},
        {{"-o", "a", "-o", "b", "p.asp"}, false, A::RunPage, "", "", "", false},
        {{"--typelib", "x.so", "--registry", "r"}, false, A::RunPage, "", "", "", false},
    };
    for (const CommandCase& c : cases) {
        std::string problem;
        const auto line = ParseCommandLine(c.args, problem);
        const std::string shown = ::testing::PrintToString(c.args);
        // This must be an ASSERT: it ends the test on a mismatch, before line is dereferenced
        // below.
        ASSERT_EQ(line.has_value(), c.valid) << shown;
        if (!line) {
            // A refusal has to come with a message for the user.
            EXPECT_FALSE(problem.empty()) << shown;
            continue;
        }
        EXPECT_EQ(line->action, c.action) << shown;
        EXPECT_EQ(line->target, c.target) << shown;
        EXPECT_EQ(line->registry, c.registry) << shown;
        EXPECT_EQ(line->output, c.output) << shown;
        EXPECT_EQ(line->headers, c.headers) << shown;
    }
}

}  // namespace
}  // namespace vthost::testing
