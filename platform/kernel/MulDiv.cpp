/*
 * Computes a * b / c through a 64-bit product, rounding halves away from zero, and returns -1 both
 * for a zero divisor and for a quotient that does not fit in int.
 */
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <limits>

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    const bool negative = (product < 0) != (c < 0);
    // Magnitudes in unsigned 64 bits: |a * b| <= 2^62, so doubling it cannot wrap.
    const uint64_t magnitude = product < 0 ? uint64_t(-product) : uint64_t(product);
    const uint64_t divisor = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    // For 7 * 1 / 2 this is (14 + 2) / 4 = 4.
    const uint64_t quotient = (2 * magnitude + divisor) / (2 * divisor);   // halves away from zero
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int>::max()) + 1
                                    : uint64_t(std::numeric_limits<int>::max());
    if (quotient > limit)
        return -1;
    return negative ? int(-int64_t(quotient)) : int(quotient);
}
