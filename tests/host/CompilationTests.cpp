// The whole page is parsed before it runs: a syntax error anywhere runs nothing and is reported with its
// line and column.
#include "tests/host/PageHarness.h"
#include <gtest/gtest.h>

namespace vthost::testing {
namespace {

// Feeds pages with syntax errors to the host and checks the number, line and column of the error,
// and that no output was produced. The table rows go through one parameterized test; a row with a
// null page stands for a generated page too long to write out. Two further tests format errors
// with FormatReport, one from compilation and one from running, to fix the text of both reports.
struct SyntaxCase {
    const char* name;
    const char* page;   // null: LongChain()
    int32_t number;
    int line;
    int column;   // -1: not checked
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.name; }

class RejectsSyntax : public ::testing::TestWithParam<SyntaxCase> {};

// A page of one expression with 100000 operators: it would make a tree too deep to run or to free.
std::string LongChain() {
    std::string page = "<%= 1";
    for (int i = 0; i < 100000; ++i) page += " + 1";
    return page + " %>";
}

TEST_P(RejectsSyntax, BeforeRunningAnything) {
    const SyntaxCase& c = GetParam();
    // The null test must come first, since building a std::string from a null pointer is
    // undefined.
    const PageResult result = RunText(c.page ? std::string(c.page) : LongChain());
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->source, CompilationSource);
    EXPECT_EQ(result.error->number, c.number) << result.error->description;
    EXPECT_EQ(result.error->line, c.line);
    // The rows for refused depth use -1, so the exact point where the parser gives up is free to
    // move.
    if (c.column >= 0) {
        EXPECT_EQ(result.error->column, c.column);
    }
    // The first row has both plain text and a Response.Write ahead of its error, so an empty body
    // shows that neither was sent.
    EXPECT_EQ(result.body, "");
}

// Lines and columns count from 1. In the second line of the first row, x is at column 4, the first
// = at 6 and the offending = at 8. A block left open is reported just past the closing %>, hence
// column 3 after a line holding only that. In ColumnsCountCharacters the two accented letters take
// two bytes each but count once, which puts the %> at 17 rather than 19.
INSTANTIATE_TEST_SUITE_P(Errors, RejectsSyntax, ::testing::Values(
    SyntaxCase{"ErrorLateInPageRunsNothing", "text<% Response.Write 1 %>\n<% x = = 2 %>", ErrorNumber::ExpectedExpression, 2, 8},
    SyntaxCase{"MissingThen", "<%\nIf x Response.Write 1\n%>", ErrorNumber::ExpectedThen, 2, 6},
    SyntaxCase{"MissingEndIf", "<% If x Then\ny = 1\n%>", ErrorNumber::ExpectedIf, 3, 3},
    SyntaxCase{"MissingNext", "<% For i = 1 To 2\n%>", ErrorNumber::ExpectedNext, 2, 3},
    SyntaxCase{"MissingTo", "<% For i = 1 2\nNext %>", ErrorNumber::ExpectedTo, 1, 14},
    SyntaxCase{"MissingLoop", "<% Do\nx = 1 %>", ErrorNumber::ExpectedLoop, 2, 9},
    SyntaxCase{"MissingWend", "<% While x\n%>", ErrorNumber::ExpectedWend, 2, 3},
    SyntaxCase{"MissingEndSub", "<% Sub S\nx = 1 %>", ErrorNumber::ExpectedSub, 2, 9},
    SyntaxCase{"UnterminatedString", "<% x = \"abc\n%>", ErrorNumber::UnterminatedString, 1, 8},
    SyntaxCase{"InvalidCharacter", "<% x = 1 # 2 %>", ErrorNumber::InvalidCharacter, 1, 10},
    SyntaxCase{"UnclosedParenthesis", "<% x = (1 + 2 %>", ErrorNumber::ExpectedCloseParen, 1, 15},
    SyntaxCase{"ParenthesesOnSubCall", "<% Foo(1, 2) %>", ErrorNumber::ParenthesesOnSubCall, 1, 4},
    SyntaxCase{"ExitForOutsideFor", "<% Exit For %>", ErrorNumber::InvalidExit, 1, 4},
    SyntaxCase{"Redefined", "<% Dim a\nDim a %>", ErrorNumber::NameRedefined, 2, 5},
    SyntaxCase{"DimNeedsConstant", "<% Dim a(n) %>", ErrorNumber::ExpectedIntegerConstant, 1, 10},
    SyntaxCase{"StrayEnd", "<% End If %>", ErrorNumber::ExpectedStatement, 1, 4},
    SyntaxCase{"UnclosedScriptBlock", "ab\n <% x = 1", ErrorNumber::SyntaxError, 2, 2},
    SyntaxCase{"ColumnsCountCharacters", "<% s = \"\xc3\xa9\xc3\xa9\" + + %>", ErrorNumber::ExpectedExpression, 1, 17},
    SyntaxCase{"DeepNestingRefused", "<%= ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))) %>",
               ErrorNumber::OutOfStackSpace, 1, -1},
    SyntaxCase{"EndlessOperatorChainRefused", nullptr, ErrorNumber::OutOfStackSpace, 1, -1}));

// The two leading spaces count, so the parenthesis in "  x = )" is at column 7. The page name
// comes from the caller of FormatReport, not from the page result.
TEST(Compilation, ReportHasThreeLinesWithColumn) {
    const PageResult result = RunText("<%\n  x = )\n%>");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(FormatReport(*result.error, "chart.asp"),
              "VBScript compilation error '800a03ff'\nExpected expression\nchart.asp, line 2, column 7\n");
}

// The last four hex digits of the code are the error number, here 9. A runtime report gives the
// line but no column.
TEST(Compilation, RuntimeReportHasThreeLines) {
    const PageResult result = RunText("<%\n\nDim a(1) : a(5) = 0 %>");
    ASSERT_TRUE(result.error);
    EXPECT_EQ(FormatReport(*result.error, "p.asp"), "VBScript runtime error '800a0009'\nSubscript out of range\np.asp, line 3\n");
}

}  // namespace
}  // namespace vthost::testing
