// The built-in functions and constants.
#include "tests/host/PageHarness.h"
#include <gtest/gtest.h>

namespace vthost::testing {
namespace {

// Evaluates script expressions through the page harness and compares the text they print with a
// literal. The suites are tables fed to one parameterized test, which hands the expression to
// Eval. Many rows join several results with &, so an expected string such as "24-2" is the answers
// 2, 4 and -2 run together. Expressions that must fail go through RunText as a page instead,
// because the error number is read from the page result.
class Builtin : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(Builtin, Evaluates) { EXPECT_EQ(Eval(GetParam().expression), GetParam().expected); }

// The Hex rows show that width follows the subtype: -1 is a 16-bit Integer and gives FFFF, while
// CLng(-1) gives eight digits. -40000 does not fit an Integer, so it prints as a Long: 65536 -
// 40000 = 25536 = 63C0, with FFFF in front.
INSTANTIATE_TEST_SUITE_P(Conversions, Builtin, ::testing::Values(
    ExpressionCase{"CInt(2.5) & CInt(3.5) & CInt(-2.5)", "24-2"},   // halves go to even
    ExpressionCase{"TypeName(CInt(\"12\"))", "Integer"},
    ExpressionCase{"CLng(\" 7 \") + 1", "8"},
    ExpressionCase{"TypeName(CLng(1))", "Long"},
    ExpressionCase{"CDbl(\"1.5E3\")", "1500"},
    ExpressionCase{"CDbl(\"&HFF\")", "255"},
    ExpressionCase{"CStr(1.5) & CStr(True)", "1.5True"},
    ExpressionCase{"CBool(\"false\") & CBool(2) & CBool(0)", "FalseTrueFalse"},
    ExpressionCase{"Hex(-1)", "FFFF"},
    ExpressionCase{"Hex(CLng(-1))", "FFFFFFFF"},
    ExpressionCase{"Hex(255) & Hex(65536)", "FF10000"},
    ExpressionCase{"Hex(-2147418113)", "8000FFFF"},
    ExpressionCase{"Hex(-40000)", "FFFF63C0"},
    ExpressionCase{"IsNumeric(\"1e3\") & IsNumeric(\"abc\") & IsNumeric(\"\") & IsNumeric(Empty) & IsNumeric(\" 12 \")",
                "TrueFalseFalseTrueTrue"}));

// Int rounds towards minus infinity and Fix towards zero, so -2.5 gives -3 and -2. Abs(-32768) has
// to widen to Long because 32768 is one more than an Integer holds. Round sends halves to the even
// neighbour, as CInt does.
INSTANTIATE_TEST_SUITE_P(Numbers, Builtin, ::testing::Values(
    ExpressionCase{"Int(-2.5) & \" \" & Fix(-2.5) & \" \" & Int(2.7)", "-3 -2 2"},
    ExpressionCase{"TypeName(Int(5)) & TypeName(Int(5.5))", "IntegerDouble"},
    ExpressionCase{"Abs(-3) & Abs(2.5) & TypeName(Abs(-32768))", "32.5Long"},
    ExpressionCase{"Sgn(-4) & Sgn(0) & Sgn(9)", "-101"},
    ExpressionCase{"Round(2.5) & Round(3.5) & Round(2.567, 2) & \" \" & Round(-1.5)", "242.57 -2"},
    ExpressionCase{"Sqr(16) & \" \" & Exp(0) & \" \" & Log(1)", "4 1 0"},
    ExpressionCase{"Round(Atn(1) * 4, 6)", "3.141593"},
    ExpressionCase{"Round(Sin(0), 3) & Round(Cos(0), 3)", "01"},
    ExpressionCase{"Rnd(0) = Rnd(0)", "True"},
    ExpressionCase{"Rnd >= 0 And Rnd < 1", "True"}));

// Positions count from 1, and InStr answers from the beginning of the string even when given a
// start: the search from 4 in "abcabc" finds "c" at 6, not 3. A trailing argument of 1 makes the
// comparison ignore case; 0 makes it exact.
INSTANTIATE_TEST_SUITE_P(Text, Builtin, ::testing::Values(
    ExpressionCase{"Len(\"abc\") & Len(123) & Len(\"\")", "330"},
    ExpressionCase{"IsNull(Len(Null))", "True"},
    ExpressionCase{"Left(\"abcdef\", 2) & Right(\"abcdef\", 2) & Left(\"ab\", 10)", "abefab"},
    ExpressionCase{"Mid(\"abcdef\", 2, 3) & \"|\" & Mid(\"abcdef\", 4) & \"|\" & Mid(\"abc\", 9) & \"|\"", "bcd|def||"},
    ExpressionCase{"InStr(\"abcabc\", \"c\") & InStr(4, \"abcabc\", \"c\") & InStr(\"abc\", \"x\")", "360"},
    ExpressionCase{"InStr(1, \"ABC\", \"b\", 1) & InStr(1, \"ABC\", \"b\", 0)", "20"},
    ExpressionCase{"InStr(\"abc\", \"\")", "1"},
    ExpressionCase{"Replace(\"a-b-c\", \"-\", \"+\")", "a+b+c"},
    ExpressionCase{"Replace(\"a-b-c\", \"-\", \"\", 1, 1)", "ab-c"},
    ExpressionCase{"Replace(\"a-b-c\", \"-\", \"+\", 3)", "b+c"},          // the result starts at start
    ExpressionCase{"Replace(\"aXbx\", \"x\", \"_\", 1, -1, 1)", "a_b_"},
    ExpressionCase{"UCase(\"aBc1\") & LCase(\"AbC\")", "ABC1abc"},
    ExpressionCase{"\"[\" & Trim(\"  a b  \") & \"][\" & LTrim(\"  a \") & \"][\" & RTrim(\" a  \") & \"]\"", "[a b][a ][ a]"},
    ExpressionCase{"Chr(65) & Asc(\"A\") & Asc(\"abc\")", "A6597"},
    ExpressionCase{"String(3, \"xy\") & String(2, 66) & \"[\" & Space(2) & \"]\"", "xxxBB[  ]"},
    ExpressionCase{"Len(vbCrLf) & Asc(vbLf) & Asc(vbTab)", "2109"}));

// An empty array has upper bound -1, both from Array() and from splitting an empty string. A Split
// limit of 2 leaves the rest unsplit in the last element, "b,c".
INSTANTIATE_TEST_SUITE_P(Arrays, Builtin, ::testing::Values(
    ExpressionCase{"UBound(Array()) & \" \" & UBound(Array(1, 2, 3)) & LBound(Array(1))", "-1 20"},
    ExpressionCase{"Join(Array(1, \"a\", True), \"-\")", "1-a-True"},
    ExpressionCase{"Join(Array(\"a\", \"b\"))", "a b"},
    ExpressionCase{"Join(Split(\"a,b,,c\", \",\"), \"|\")", "a|b||c"},
    ExpressionCase{"UBound(Split(\"a b c\"))", "2"},
    ExpressionCase{"UBound(Split(\"\"))", "-1"},
    ExpressionCase{"Join(Split(\"a,b,c\", \",\", 2), \"|\")", "a|b,c"},
    ExpressionCase{"Join(Split(\"aXbxc\", \"x\", -1, 1), \"|\")", "a|b|c"},
    ExpressionCase{"IsArray(Split(\"a\")) & IsEmpty(Empty) & IsEmpty(0) & IsNull(Null)", "TrueTrueFalseTrue"}));

// Runs the expressions one at a time as pages of their own, so one failure cannot hide the next.
TEST(BuiltinErrors, AreTheLanguagesNumbers) {
    struct Case {
        const char* expression;
        int32_t number;
    };
    const Case cases[] = {
        {"Left(\"a\", -1)", 5}, {"Mid(\"a\", 0)", 5}, {"Asc(\"\")", 5}, {"Sqr(-1)", 5}, {"Log(0)", 5},
        {"Chr(-1)", 5}, {"InStr(0, \"a\", \"a\")", 5}, {"UBound(1)", 13}, {"UBound(Array(1), 2)", 9},
        {"Join(1)", 13}, {"Space(-1)", 5}, {"String(300000000, \"a\")", 7}, {"Round(1.5, -1)", 5},
        {"Len(1, 2)", 450}, {"Exp(1000)", 6}, {"Array(1, , 2)", 5},
    };
    for (const Case& c : cases) {
        const PageResult result = RunText(std::string("<%= ") + c.expression + " %>");
        // The fatal check protects the dereference below; it also ends the loop at the first
        // expression that unexpectedly succeeds, which the message names.
        ASSERT_TRUE(result.error) << c.expression;
        EXPECT_EQ(result.error->number, c.number) << c.expression;
    }
}

// The two Output calls must start from the same generator state, so seeding from a clock or
// carrying state from one run to the next would break this.
TEST(BuiltinRnd, RepeatsItsSequenceOnEveryRun) {
    const std::string page = "<% For i = 1 To 5 : Response.Write Rnd & \" \" : Next %>";
    EXPECT_EQ(Output(page), Output(page));
    EXPECT_EQ(Eval("Rnd(-3) = Rnd(-3)"), "True");   // reseeding with the same number repeats
}

}  // namespace
}  // namespace vthost::testing
