/*
 * Checks MulDiv, which multiplies two ints and divides by a third, against rows of inputs and
 * expected results. A single parameterised test body serves four groups of rows: exact quotients,
 * rounding, wide products and failures. A new case needs only a new row in the group it belongs
 * to.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>
#include <climits>

namespace {

struct MulDivCase {
    int a, b, c, expected;
};

class MulDivTable : public ::testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTable, GivesTheRoundedQuotient) {
    const MulDivCase& row = GetParam();
    EXPECT_EQ(MulDiv(row.a, row.b, row.c), row.expected) << row.a << " * " << row.b << " / " << row.c;
}

// These divide without remainder, so rounding plays no part: 12 * 96 / 72 is 1152 / 72 = 16.
INSTANTIATE_TEST_SUITE_P(
    Exact, MulDivTable,
    ::testing::Values(MulDivCase{0, 5, 3, 0}, MulDivCase{6, 4, 3, 8}, MulDivCase{12, 96, 72, 16},
                      MulDivCase{-16, 72, 96, -12}, MulDivCase{1, 1, 1, 1}));

// Halves go away from zero in every sign combination; other fractions go to the nearer integer.
INSTANTIATE_TEST_SUITE_P(
    Rounding, MulDivTable,
    ::testing::Values(MulDivCase{1, 1, 2, 1}, MulDivCase{-1, 1, 2, -1}, MulDivCase{1, -1, 2, -1},
                      MulDivCase{-1, -1, 2, 1}, MulDivCase{1, 1, -2, -1}, MulDivCase{3, 1, 2, 2},
                      MulDivCase{-3, 1, 2, -2}, MulDivCase{5, 1, 2, 3}, MulDivCase{1, 1, 3, 0},
                      MulDivCase{2, 1, 3, 1}, MulDivCase{-2, 1, 3, -1}, MulDivCase{-1, 1, 3, 0},
                      MulDivCase{8, 96, 72, 11}, MulDivCase{9, 96, 72, 12}, MulDivCase{10, 96, 72, 13},
                      MulDivCase{-10, 96, 72, -13}, MulDivCase{50, 100, 200, 25}, MulDivCase{7, 100, 8, 88}));

// The product is formed in 64 bits, so only a quotient outside 32 bits overflows.
INSTANTIATE_TEST_SUITE_P(
    WideProducts, MulDivTable,
    ::testing::Values(MulDivCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, MulDivCase{INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                      MulDivCase{INT_MAX, 2, 2, INT_MAX}, MulDivCase{INT_MIN, 1, 1, INT_MIN},
                      MulDivCase{1 << 20, 1 << 20, 1 << 10, 1 << 30}, MulDivCase{INT_MIN, -1, 2, 1073741824}));

// Failure is reported as -1, both for a zero divisor and for a quotient outside 32 bits: INT_MIN *
// -1 / 1 would be 2147483648, one above INT_MAX. The result alone cannot tell failure from a true
// -1, which some rounding rows expect.
INSTANTIATE_TEST_SUITE_P(
    Failures, MulDivTable,
    ::testing::Values(MulDivCase{5, 5, 0, -1}, MulDivCase{0, 0, 0, -1}, MulDivCase{INT_MAX, 2, 1, -1},
                      MulDivCase{INT_MIN, -1, 1, -1}, MulDivCase{INT_MIN, 2, 1, -1},
                      MulDivCase{INT_MAX, INT_MAX, 1, -1}, MulDivCase{INT_MAX, 3, 2, -1}));

}  // namespace
