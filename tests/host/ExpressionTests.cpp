// Expressions on their own: literals, operators and their precedence, subtypes and conversions.
#include "tests/host/PageHarness.h"
#include <gtest/gtest.h>

namespace vthost::testing {
namespace {

// Evaluates script expressions and compares the text they write with the text expected. A table
// row passes through Eval, which puts the expression in an output block and runs it as a whole
// page, so the value is seen after its conversion to a string; rows about subtypes ask TypeName
// instead. A page that fails yields text starting with FAILED, which then shows in the mismatch.
// The error test calls RunText directly, because it needs the error's number, source and line
// rather than the body.
class Evaluates : public ::testing::TestWithParam<ExpressionCase> {};

// Eval returns a std::string, so the comparison with the row's char pointer is by content, not by
// address.
TEST_P(Evaluates, ToExpectedText) { EXPECT_EQ(Eval(GetParam().expression), GetParam().expected); }

// Where grouping matters, the wrong grouping mostly gives another text. Powers group from the
// left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64 and not 2 ^ 9 = 512, and they bind tighter than a leading
// minus, so -2 ^ 2 is -(4).
INSTANTIATE_TEST_SUITE_P(Precedence, Evaluates, ::testing::Values(
    ExpressionCase{"1 + 2 * 3", "7"},
    ExpressionCase{"(1 + 2) * 3", "9"},
    ExpressionCase{"-2 ^ 2", "-4"},
    ExpressionCase{"2 ^ -1", "0.5"},
    ExpressionCase{"2 ^ 3 ^ 2", "64"},
    ExpressionCase{"7 \\ 2 * 2", "1"},           // * binds tighter than integer division
    ExpressionCase{"7 Mod 4 \\ 2", "1"},          // \ binds tighter than Mod
    ExpressionCase{"10 - 4 Mod 3", "9"},
    ExpressionCase{"1 + 2 & 3", "33"},             // + before &
    ExpressionCase{"1 & 2 = \"12\"", "True"},      // & before comparison
    ExpressionCase{"Not 1 = 2", "True"},           // comparison before Not
    ExpressionCase{"Not True And False", "False"},
    ExpressionCase{"True Or False And False", "True"},
    ExpressionCase{"True Xor True Or True", "False"},   // Or before Xor
    ExpressionCase{"3 > 2 > 1", "False"},          // (True) > 1 -> -1 > 1
    ExpressionCase{"- - 3", "3"}));

INSTANTIATE_TEST_SUITE_P(Arithmetic, Evaluates, ::testing::Values(
    ExpressionCase{"7 / 2", "3.5"},
    ExpressionCase{"7 \\ 2", "3"},
    ExpressionCase{"-7 \\ 2", "-3"},
    ExpressionCase{"-7 Mod 3", "-1"},
    ExpressionCase{"7.5 \\ 2", "4"},               // operands rounded half to even first
    ExpressionCase{"6.5 Mod 4", "2"},
    ExpressionCase{"0.1 + 0.2", "0.3"},
    ExpressionCase{"1 / 3", "0.333333333333333"},
    ExpressionCase{"1E+20 * 10", "1E+21"},
    ExpressionCase{"\"3\" + 4", "7"},
    ExpressionCase{"\"3\" + \"4\"", "34"},
    ExpressionCase{"\"3\" * \"4\"", "12"},
    ExpressionCase{"True + True", "-2"},
    ExpressionCase{"Empty + 5", "5"},
    ExpressionCase{"\"a\" & Null & \"b\"", "ab"},
    ExpressionCase{"&HFF + 1", "256"},
    ExpressionCase{"&H10 & \"\"", "16"}));

INSTANTIATE_TEST_SUITE_P(Subtypes, Evaluates, ::testing::Values(
    ExpressionCase{"TypeName(1)", "Integer"},
    ExpressionCase{"TypeName(32767)", "Integer"},
    ExpressionCase{"TypeName(32768)", "Long"},
    ExpressionCase{"TypeName(2147483648)", "Double"},
    ExpressionCase{"TypeName(32767 + 1)", "Long"},                 // Integer overflow promotes to Long
    ExpressionCase{"TypeName(2147483647 + 1)", "Double"},          // Long overflow promotes to Double
    ExpressionCase{"TypeName(CInt(1) * CInt(2))", "Integer"},
    ExpressionCase{"TypeName(1.5)", "Double"},
    ExpressionCase{"TypeName(\"x\")", "String"},
    ExpressionCase{"TypeName(True)", "Boolean"},
    ExpressionCase{"TypeName(Empty)", "Empty"},
    ExpressionCase{"TypeName(Null)", "Null"},
    ExpressionCase{"TypeName(Nothing)", "Nothing"},
    ExpressionCase{"TypeName(Array(1))", "Variant()"},
    ExpressionCase{"TypeName(4 / 2)", "Double"},
    ExpressionCase{"TypeName(5 \\ 2)", "Integer"},
    ExpressionCase{"TypeName(CLng(5) \\ 2)", "Long"},
    ExpressionCase{"TypeName(&HFFFF)", "Integer"},
    ExpressionCase{"TypeName(&HFFFFFFFF)", "Long"},
    ExpressionCase{"TypeName(-32768)", "Long"},                    // the literal is 32768, then negated
    ExpressionCase{"TypeName(True + True)", "Integer"},
    ExpressionCase{"TypeName(\"1\" + 1)", "Double"},
    ExpressionCase{"TypeName(Rnd)", "Single"},
    ExpressionCase{"TypeName(Err)", "ErrObject"},
    ExpressionCase{"&HFFFF", "-1"},
    ExpressionCase{"&HFFFFFFFF", "-1"},
    ExpressionCase{"&H7FFF&", "32767"}));

// Comparing with Null gives Null, not False, so that row needs IsNull to get a Boolean. Empty
// takes the kind of the other side and so equals both 0 and a string without characters.
INSTANTIATE_TEST_SUITE_P(Comparison, Evaluates, ::testing::Values(
    ExpressionCase{"1 = 1.0", "True"},
    ExpressionCase{"\"abc\" < \"abd\"", "True"},
    ExpressionCase{"\"B\" < \"a\"", "True"},                      // binary comparison
    ExpressionCase{"1 < \"0\"", "True"},                          // a number is less than any string
    ExpressionCase{"Empty = 0", "True"},
    ExpressionCase{"Empty = \"\"", "True"},
    ExpressionCase{"IsNull(Null = 1)", "True"},
    ExpressionCase{"True = -1", "True"},
    ExpressionCase{"Nothing Is Nothing", "True"},
    ExpressionCase{"Err Is Err", "True"},
    ExpressionCase{"1 <> 2", "True"},
    ExpressionCase{"2 >= 2", "True"},
    ExpressionCase{"3 <= 2", "False"}));

// On numbers these operators work bit by bit: 6 is 110 and 3 is 011, so And gives 010, Or 111 and
// Xor 101. Null stays Null unless the other operand settles the result alone, as False does for
// And and True for Or.
INSTANTIATE_TEST_SUITE_P(Logic, Evaluates, ::testing::Values(
    ExpressionCase{"6 And 3", "2"},
    ExpressionCase{"6 Or 3", "7"},
    ExpressionCase{"6 Xor 3", "5"},
    ExpressionCase{"Not 0", "-1"},
    ExpressionCase{"Not True", "False"},
    ExpressionCase{"TypeName(Not CLng(0))", "Long"},
    ExpressionCase{"Null And False", "False"},
    ExpressionCase{"IsNull(Null And True)", "True"},
    ExpressionCase{"Null Or True", "True"},
    ExpressionCase{"IsNull(Null Or False)", "True"},
    ExpressionCase{"IsNull(Not Null)", "True"}));

TEST(LongExpressions, WithinTheNestingLimitRun) {
    std::string sum = "0";
    for (int i = 0; i < 500; ++i) sum += " + 1";
    // A sum of 500 also shows that no term of the chain was lost.
    EXPECT_EQ(Eval(sum), "500");
    EXPECT_EQ(Eval("((((((((((((((((((((1))))))))))))))))))))"), "1");
}

TEST(ExpressionErrors, AreTheLanguagesNumbers) {
    struct Case {
        const char* expression;
        int32_t number;
    };
    // Zero over zero is an overflow, unlike other divisions by zero. 40000 passes the Integer
    // limit of 32767 and 3000000000 the Long limit of 2147483647. The parentheses in (-8) ^ 0.5
    // matter, since without them the power is taken of 8 and succeeds.
    const Case cases[] = {
        {"1 / 0", ErrorNumber::DivisionByZero},
        {"0 / 0", ErrorNumber::Overflow},
        {"5 \\ 0", ErrorNumber::DivisionByZero},
        {"5 Mod 0", ErrorNumber::DivisionByZero},
        {"\"abc\" + 1", ErrorNumber::TypeMismatch},
        {"\"abc\" * 2", ErrorNumber::TypeMismatch},
        {"CInt(40000)", ErrorNumber::Overflow},
        {"CLng(3000000000)", ErrorNumber::Overflow},
        {"1E+300 * 1E+300", ErrorNumber::Overflow},
        {"(-8) ^ 0.5", ErrorNumber::InvalidProcedureCall},
        {"Array(1) + 1", ErrorNumber::TypeMismatch},
        {"1 Is 1", ErrorNumber::ObjectRequired},
        {"CStr(Null)", ErrorNumber::InvalidUseOfNull},
    };
    for (const Case& c : cases) {
        const PageResult result = RunText(std::string("<%= ") + c.expression + " %>");
        // The checks below dereference the error, so a row that unexpectedly succeeds has to end
        // the test here.
        ASSERT_TRUE(result.error) << c.expression;
        EXPECT_EQ(result.error->number, c.number) << c.expression;
        EXPECT_EQ(result.error->source, RuntimeSource) << c.expression;
        EXPECT_EQ(result.error->line, 1) << c.expression;
    }
}

}  // namespace
}  // namespace vthost::testing
