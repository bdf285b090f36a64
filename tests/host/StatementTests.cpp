// Statements and page structure: text blocks in program order, declarations, arrays, loops, branches,
// procedures and arguments.
#include "tests/host/PageHarness.h"
#include <gtest/gtest.h>

namespace vthost::testing {
namespace {

// One page source and the whole body it must produce. The pointers refer to string literals, so
// nothing is owned and cases can be copied freely.
struct PageCase {
    const char* name;
    const char* page;
    const char* expected;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a failing
// parameter. The suites pass no name generator, so tests are numbered and this text is what tells
// which case failed.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; the suites below share it and differ only in their prefix, which lets
// one group be filtered by name.
class Runs : public ::testing::TestWithParam<PageCase> {};

// The comparison is exact, so stray spaces or line breaks in a body fail the case.
TEST_P(Runs, ToExpectedBody) { EXPECT_EQ(Output(GetParam().page), GetParam().expected); }

// Line breaks after a closing tag are kept: TextAsIs has one after b and one after the 1. Text
// between tags acts as a statement, so it is skipped by an If, repeated by a loop and written at
// each call of a procedure that contains it. Utf8Text has five bytes in the string but Len counts
// three characters. In ContinuationAndSeparators the underscore joins the lines, so a is 1 + 2 = 3
// and b is 6.
INSTANTIATE_TEST_SUITE_P(PageText, Runs, ::testing::Values(
    PageCase{"TextAsIs", "a<% %>b\n<%= 1 %>\nc", "ab\n1\nc"},
    PageCase{"DirectiveIgnored", "<%@ Language=\"VBScript\" %>x", "x"},
    PageCase{"TextObeysIf", "<% If 1 = 2 Then %>no<% Else %>yes<% End If %>", "yes"},
    PageCase{"TextInLoop", "<% For i = 1 To 3 %>[<%= i %>]<% Next %>", "[1][2][3]"},
    PageCase{"TextInProcedure", "<% Sub S(n) %>(<%= n %>)<% End Sub\nS 1 : S 2 %>", "(1)(2)"},
    PageCase{"Utf8Text", "<%= Len(\"\xc3\xa9t\xc3\xa9\") %> \xc3\xa9", "3 \xc3\xa9"},
    PageCase{"ContinuationAndSeparators", "<% a = 1 + _\n 2 : b = a * 2 : Response.Write b %>", "6"},
    PageCase{"Comments", "<% ' nothing\nRem nothing either\nx = 1 ' trailing\n%><%= x %>", "1"}));

// In a single-line If the colons belong to the branch, so SingleLineIfColons runs neither x = 1
// nor y = 2 and prints 34. A Null condition takes the Else branch without raising an error.
// SelectCase compares numbers and strings against one list of cases: 1 matches the first, b the
// second and 7 falls to Case Else. With two equal cases only the first one runs.
INSTANTIATE_TEST_SUITE_P(Branches, Runs, ::testing::Values(
    PageCase{"SingleLineIf", "<% If 1 < 2 Then Response.Write \"a\" Else Response.Write \"b\" %>", "a"},
    PageCase{"SingleLineIfColons", "<% If False Then x = 1 : y = 2 Else x = 3 : y = 4\n%><%= x & y %>", "34"},
    PageCase{"ElseIfChain", "<% n = 5\nIf n < 3 Then\nr = \"s\"\nElseIf n < 10 Then\nr = \"m\"\nElse\nr = \"l\"\nEnd If %><%= r %>", "m"},
    PageCase{"NullConditionIsFalse", "<% If Null Then Response.Write \"t\" Else Response.Write \"f\" %>", "f"},
    PageCase{"SelectCase", "<% For Each v In Array(1, \"b\", 7)\nSelect Case v\nCase 1, 2: Response.Write \"one\"\nCase \"b\"\nResponse.Write \"bee\"\nCase Else\nResponse.Write \"other\"\nEnd Select\nNext %>", "onebeeother"},
    PageCase{"SelectFirstMatchOnly", "<% Select Case 2\nCase 2: Response.Write \"a\"\nCase 2: Response.Write \"b\"\nEnd Select %>", "a"}));

// Limits are read once on entry, so setting n to 10 inside the loop still gives 123. Exit For
// leaves the counter where it was, here 3. An Exit leaves the nearest loop of its own kind and
// whatever lies inside it: Exit Do from within a For ends both loops with i at 2. Loop Until tests
// after the body, so 10 becomes 11 before the first test. An unset counter starts as Empty and
// counts as 0, which takes WhileWend through 2 and 4 to 6.
INSTANTIATE_TEST_SUITE_P(Loops, Runs, ::testing::Values(
    PageCase{"ForStep", "<% For i = 10 To 1 Step -3 : Response.Write i & \" \" : Next %>", "10 7 4 1 "},
    PageCase{"ForFractionalStep", "<% For x = 0 To 1 Step 0.25 : Response.Write x & \";\" : Next %>", "0;0.25;0.5;0.75;1;"},
    PageCase{"ForNotEntered", "<% For i = 5 To 1 : Response.Write i : Next %>done", "done"},
    PageCase{"ForBoundsEvaluatedOnce", "<% n = 3 : For i = 1 To n : n = 10 : Response.Write i : Next %>", "123"},
    PageCase{"ExitFor", "<% For i = 1 To 10 : If i = 3 Then Exit For\nNext %><%= i %>", "3"},
    PageCase{"DoWhile", "<% i = 0 : Do While i < 3 : i = i + 1 : Loop %><%= i %>", "3"},
    PageCase{"DoUntilAfter", "<% i = 10 : Do : i = i + 1 : Loop Until i > 5 %><%= i %>", "11"},
    PageCase{"DoExit", "<% Do\ni = i + 1\nIf i = 4 Then Exit Do\nLoop %><%= i %>", "4"},
    PageCase{"WhileWend", "<% While i < 5 : i = i + 2 : Wend %><%= i %>", "6"},
    PageCase{"ExitDoThroughFor", "<% Do\nFor i = 1 To 5\nIf i = 2 Then Exit Do\nNext\nLoop %><%= i %>", "2"},
    PageCase{"ExitForThroughDo", "<% For i = 1 To 3\nDo\nExit For\nLoop\nNext %><%= i %>", "1"},
    PageCase{"ExitSubFromLoop", "<% Sub S\nFor i = 1 To 9\nIf i = 3 Then Exit Sub\nResponse.Write i\nNext\nEnd Sub\nS %>", "12"},
    PageCase{"NestedExitLeavesInnerOnly", "<% For i = 1 To 2\nFor j = 1 To 5\nIf j = 2 Then Exit For\nResponse.Write i & j & \" \"\nNext\nNext %>", "11 21 "},
    PageCase{"ForEachTwoDimensionsFirstIndexFastest", "<% Dim a(1, 2)\nFor i = 0 To 1 : For j = 0 To 2 : a(i, j) = i & j : Next : Next\nFor Each v In a : Response.Write v & \" \" : Next %>", "00 10 01 11 02 12 "}));

// Dim gives the highest index, not the size: a(3) runs from 0 to 3, and DimBounds joins 3, 0, 2
// and 4. ReDim Preserve keeps the elements that still fit, also when shrinking, and changes the
// last dimension in ReDimPreserveLastDimension; a plain ReDim starts again with Empty. Assigning
// an array copies it, so changing b(0) to 9 leaves a(0) at 1 and prints 19. An upper bound of -1
// is an array without elements.
INSTANTIATE_TEST_SUITE_P(Arrays, Runs, ::testing::Values(
    PageCase{"DimBounds", "<% Dim a(3), b(2, 4)\n%><%= UBound(a) & LBound(a) & UBound(b, 1) & UBound(b, 2) %>", "3024"},
    PageCase{"ElementsStartEmpty", "<% Dim a(2) %><%= IsEmpty(a(1)) %>", "True"},
    PageCase{"ReDim", "<% Dim a()\nReDim a(4)\na(4) = 1\n%><%= UBound(a) & TypeName(a) %>", "4Variant()"},
    PageCase{"ReDimPreserve", "<% ReDim a(2)\na(0) = \"x\" : a(2) = \"z\"\nReDim Preserve a(5)\n%><%= a(0) & a(2) & UBound(a) %>", "xz5"},
    PageCase{"ReDimPreserveShrinks", "<% a = Array(1, 2, 3)\nReDim Preserve a(1)\n%><%= Join(a, \",\") %>", "1,2"},
    PageCase{"ReDimPreserveLastDimension", "<% ReDim a(1, 1)\na(1, 1) = 7\nReDim Preserve a(1, 3)\n%><%= a(1, 1) & UBound(a, 2) %>", "73"},
    PageCase{"ReDimClears", "<% ReDim a(1) : a(0) = 5 : ReDim a(1) %><%= IsEmpty(a(0)) %>", "True"},
    PageCase{"AssignmentCopiesArray", "<% a = Array(1, 2) : b = a : b(0) = 9 %><%= a(0) & b(0) %>", "19"},
    PageCase{"ArrayOfArrays", "<% a = Array(Array(1, 2), Array(3)) %><%= a(0)(1) + a(1)(0) %>", "5"},
    PageCase{"EmptyReDim", "<% ReDim a(-1) %><%= UBound(a) %>", "-1"},
    PageCase{"IsArray", "<% Dim a(1) %><%= IsArray(a) & IsArray(1) %>", "TrueFalse"}));

// Arguments go by reference unless ByVal is given or the argument is an expression. In
// ParenthesisedArgumentByValue, Inc (x) passes a copy and x stays 1, while the parentheses of Call
// Inc(x) belong to the call, so x becomes 2. Without Call, Show (1) + 1, 3 has two arguments, 2
// and 3. Procedures are known before the page starts running, so a call may come before the
// definition. A name first assigned inside a procedure is local to it.
INSTANTIATE_TEST_SUITE_P(Procedures, Runs, ::testing::Values(
    PageCase{"FunctionResult", "<% Function Sq(x)\nSq = x * x\nEnd Function %><%= Sq(7) %>", "49"},
    PageCase{"DefinedAfterUse", "<%= Twice(4) %><% Function Twice(x) : Twice = 2 * x : End Function %>", "8"},
    PageCase{"Recursion", "<% Function F(n)\nIf n <= 1 Then F = 1 Else F = n * F(n - 1)\nEnd Function %><%= F(10) %>", "3628800"},
    PageCase{"ByRefDefault", "<% Sub Inc(v) : v = v + 1 : End Sub\nx = 1 : Inc x : Inc x %><%= x %>", "3"},
    PageCase{"ByVal", "<% Sub Inc(ByVal v) : v = v + 1 : End Sub\nx = 1 : Inc x %><%= x %>", "1"},
    PageCase{"ParenthesisedArgumentByValue", "<% Sub Inc(v) : v = v + 1 : End Sub\nx = 1 : Inc (x) : Call Inc(x) %><%= x %>", "2"},
    PageCase{"ParenthesisedFirstArgument", "<% Sub Show(a, b) : Response.Write a & b : End Sub\nShow (1) + 1, 3 %>", "23"},
    PageCase{"ParenthesisedFirstArgumentWithCall", "<% Sub Show(a, b) : Response.Write a & b : End Sub\nShow (Len(\"ab\")) + 1, 3 %>", "33"},
    PageCase{"ExitSub", "<% Sub S\nResponse.Write \"a\"\nExit Sub\nResponse.Write \"b\"\nEnd Sub\nS %>", "a"},
    PageCase{"ExitFunction", "<% Function F\nF = 1\nExit Function\nF = 2\nEnd Function %><%= F %>", "1"},
    PageCase{"LocalsShadowGlobals", "<% x = \"g\"\nSub S\nDim x : x = \"l\"\nEnd Sub\nS %><%= x %>", "g"},
    PageCase{"GlobalsVisible", "<% Dim t : t = 1\nSub S : t = t + 1 : End Sub\nS : S %><%= t %>", "3"},
    PageCase{"ImplicitLocal", "<% Sub S : y = 5 : End Sub\nS %><%= IsEmpty(y) %>", "True"},
    PageCase{"ConstInProcedure", "<% Const K = 3\nFunction F : F = K * 2 : End Function %><%= F() %>", "6"},
    PageCase{"ReDimDeclaresUnderOptionExplicit", "<% Option Explicit\nReDim a(2) : a(2) = 1 %><%= UBound(a) %>", "2"},
    PageCase{"OptionExplicitDeclared", "<% Option Explicit\nDim a\na = 2 %><%= a %>", "2"}));

}  // namespace
}  // namespace vthost::testing
