// Runtime errors: their numbers and lines, On Error Resume Next per procedure, what clears Err, and the
// limits that keep a page from exhausting the host.
#include "tests/host/PageHarness.h"
#include <gtest/gtest.h>

namespace vthost::testing {
namespace {

// Runs pages that fail at run time and checks what the host reports and what the page itself sees
// in Err. Fails covers pages stopped by an error, with number, line and source; it serves both the
// plain failures and the cases where On Error does not apply. Prints covers pages that handle the
// error and go on, judged by their output alone. The remaining tests look at errors with their own
// source or wording, at Response.End, and at output sent before a failure.
struct FailureCase {
    const char* name;
    const char* page;
    int32_t number;
    int line;
    const char* description;   // null: not checked
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Fails : public ::testing::TestWithParam<FailureCase> {};

// The source must be the runtime's own, so an error raised with another source needs a test of its
// own, like ErrRaiseTakesSourceAndDescription.
TEST_P(Fails, WithNumberAndLine) {
    const FailureCase& c = GetParam();
    const PageResult result = RunText(c.page);
    // Prints the body when no error came, which shows how far the page ran.
    ASSERT_TRUE(result.error) << result.body;
    EXPECT_EQ(result.error->number, c.number);
    EXPECT_EQ(result.error->line, c.line);
    EXPECT_EQ(result.error->source, RuntimeSource);
    // The guard is needed because comparing a std::string with a null pointer is undefined.
    if (c.description) {
        EXPECT_EQ(result.error->description, c.description);
    }
}

INSTANTIATE_TEST_SUITE_P(Runtime, Fails, ::testing::Values(
    FailureCase{"SubscriptOutOfRange", "<%\nDim a(2)\na(3) = 1\n%>", 9, 3, "Subscript out of range"},
    FailureCase{"SubscriptWrongDimensions", "<% Dim a(2)\nx = a(1, 1) %>", 9, 2, nullptr},
    FailureCase{"UBoundOfDynamicArray", "<% Dim a()\nx = UBound(a) %>", 9, 2, nullptr},
    FailureCase{"DivisionByZero", "<%\n\nx = 1 / 0 %>", 11, 3, "Division by zero"},
    FailureCase{"UndefinedUnderOptionExplicit", "<% Option Explicit\nDim a\nb = 1 %>", 500, 3, "Variable is undefined: 'b'"},
    FailureCase{"ReadUndefinedUnderOptionExplicit", "<% Option Explicit\nResponse.Write c %>", 500, 2, nullptr},
    FailureCase{"UnknownFunction", "<% x = Nope(1) %>", 13, 1, "Type mismatch: 'Nope'"},
    FailureCase{"UnknownSub", "<% Nope 1 %>", 13, 1, nullptr},
    FailureCase{"WrongArgumentCount", "<% Sub S(a) : End Sub\nS 1, 2 %>", 450, 2, nullptr},
    FailureCase{"BuiltinArgumentCount", "<% x = Len() %>", 450, 1, nullptr},
    FailureCase{"ObjectRequired", "<% x = 5\nx.Foo %>", 424, 2, "Object required: 'Foo'"},
    FailureCase{"SetNonObject", "<% Set x = 5 %>", 424, 1, nullptr},
    FailureCase{"UnknownMemberOfHostObject", "<% Response.Flush %>", 438, 1,
                "Object doesn't support this property or method: 'Flush'"},
    FailureCase{"ConstantAssignment", "<% Const K = 1\nK = 2 %>", 501, 2, nullptr},
    FailureCase{"FixedArrayReDim", "<% Dim a(2)\nReDim a(3) %>", 10, 2, nullptr},
    FailureCase{"InvalidProcedureCall", "<% x = Mid(\"abc\", 0) %>", 5, 1, nullptr},
    FailureCase{"LineInsideProcedure", "<% Sub S\n\nx = 1 / 0\nEnd Sub\nS %>", 11, 3, nullptr},
    FailureCase{"RunawayRecursion", "<% Function F(n)\nF = F(n + 1)\nEnd Function\nx = F(1) %>", 28, 2,
                "Out of stack space"},
    FailureCase{"HugeArray", "<% Dim a(100000000) %>", 7, 1, "Out of memory"},
    FailureCase{"HugeTwoDimensionalArray", "<% Dim a(5000, 5000) %>", 7, 1, nullptr},
    FailureCase{"HugeReDim", "<% n = 2000000000\nReDim a(n, n) %>", 7, 2, nullptr},
    FailureCase{"HugeString", "<% s = Space(1000000000) %>", 7, 1, nullptr},
    FailureCase{"RequestIsNotOffered", "<% x = Request(\"a\") %>", 424, 1, nullptr},
    FailureCase{"SessionIsNotOffered", "<%\nSession(\"a\") = 1 %>", 424, 2, nullptr},
    FailureCase{"ApplicationIsNotOffered", "<% Application.Lock %>", 424, 1, nullptr},
    FailureCase{"ErrRaise", "<% Err.Raise 1000 %>", 1000, 1, "Unknown runtime error"},
    FailureCase{"ErrRaiseKnownNumber", "<% Err.Raise 9 %>", 9, 1, "Subscript out of range"}));

// The same kind of failure as RequestIsNotOffered, but here the wording is checked: it has to name
// the object used and say which objects the host lacks.
TEST(ErrorHandling, MissingHostObjectsAreNamedInTheReport) {
    const PageResult result = RunText("<% Response.Write Request.Form(\"x\") %>");
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->description.find("Request"), std::string::npos);
    EXPECT_NE(result.error->description.find("no Request, Session or Application"), std::string::npos);
}

TEST(ErrorHandling, ErrRaiseTakesSourceAndDescription) {
    const PageResult result = RunText("<% Err.Raise &H80040201, \"Mine\", \"it broke\" %>");
    ASSERT_TRUE(result.error);
    // The number already has its high bit set, so it is reported unchanged, whereas a small number
    // such as 9 appears in a report as 800a0009.
    EXPECT_EQ(result.error->ReportCode(), 0x80040201u);
    EXPECT_EQ(result.error->source, "Mine");
    EXPECT_EQ(result.error->description, "it broke");
}

INSTANTIATE_TEST_SUITE_P(Handled, Fails, ::testing::Values(
    // On Error holds per procedure: the callee's error stops the callee's caller unless it resumes.
    FailureCase{"ResumeNextDoesNotReachCallee", "<% Sub S\nOn Error Resume Next\nEnd Sub\nS\nx = 1 / 0 %>", 11, 5, nullptr},
    FailureCase{"GoToZeroRestoresStops", "<% On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nx = 1 / 0 %>", 11, 4, nullptr}));

// Holds a page and the exact body it must print.
class Prints : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(Prints, ExpectedBody) { EXPECT_EQ(Output(GetParam().first), GetParam().second); }

// Rows that print Err.Number after a handled error show that the page kept running. In the
// Err.Clear row the number and the description are joined, so a lone "0" means the description is
// empty too. The negative number raised further down is 8000FFFF read as a signed 32-bit value,
// and Err must keep all of its bits.
INSTANTIATE_TEST_SUITE_P(ErrObject, Prints, ::testing::Values(
    std::pair{"<% On Error Resume Next\nx = 1 / 0\nResponse.Write Err.Number & \"|\" & Err.Description & \"|\" & Err.Source %>",
              "11|Division by zero|VBScript runtime"},
    // The failing statement is skipped and the next one runs, even on the same line.
    std::pair{"<% On Error Resume Next\nResponse.Write \"a\"\nx = 1 / 0 : Response.Write \"b\"\nResponse.Write \"c\" %>", "abc"},
    // A statement that succeeds leaves Err as it was.
    std::pair{"<% On Error Resume Next\nx = 1 / 0\ny = 2\n%><%= Err.Number %>", "11"},
    std::pair{"<% On Error Resume Next\nx = 1 / 0\nErr.Clear\n%><%= Err.Number & Err.Description %>", "0"},
    // On Error itself clears Err.
    std::pair{"<% On Error Resume Next\nx = 1 / 0\nOn Error Resume Next\n%><%= Err.Number %>", "0"},
    // Leaving a procedure clears Err.
    std::pair{"<% Sub S\nOn Error Resume Next\nx = 1 / 0\nEnd Sub\nS\n%><%= Err.Number %>", "0"},
    // An error in a procedure without a handler passes to the caller's handler, which skips the call.
    std::pair{"<% Sub S\nx = 1 / 0\nResponse.Write \"no\"\nEnd Sub\nOn Error Resume Next\nS\nResponse.Write Err.Number %>", "11"},
    // Err's default value is its number.
    std::pair{"<% On Error Resume Next\nErr.Raise 5\nIf Err Then Response.Write \"set \" & Err %>", "set 5"},
    std::pair{"<% On Error Resume Next\nErr.Raise -2147418113\nResponse.Write Hex(Err.Number) %>", "8000FFFF"},
    std::pair{"<% On Error Resume Next\nx = Nope(1)\nResponse.Write Err.Number %>", "13"},
    std::pair{"<% On Error Resume Next\nDim a(100000000)\nResponse.Write Err.Number %>", "7"}));

// Ending the response is a normal finish: no error is set, and the text after the block is not
// sent.
TEST(ErrorHandling, ResponseEndStopsThePageSuccessfully) {
    const PageResult result = RunText("a<% Response.End %>b");
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.body, "a");
}

// On Error Resume Next must not catch the stop; if it were treated as an ordinary error, the page
// would go on and print "b".
TEST(ErrorHandling, ResponseEndIsNotAnErrorToResumeFrom) {
    const PageResult result = RunText("<% On Error Resume Next\nResponse.Write \"a\"\nResponse.End\nResponse.Write \"b\" %>");
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.body, "a");
}

// Unlike a syntax error, which leaves the body empty, a runtime error comes after output has
// begun, and that output is returned together with the error.
TEST(ErrorHandling, OutputBeforeTheFailureIsKeptInTheResult) {
    const PageResult result = RunText("before<% x = 1 / 0 %>after");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.body, "before");
}

}  // namespace
}  // namespace vthost::testing
