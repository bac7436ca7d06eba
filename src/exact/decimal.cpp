/*
 * Brings decimals to one form without trailing zeros, so that equality is a field-by-field
 * comparison: 1500 * 10^-3 becomes 15 * 10^-1.
 */
#include "exact/decimal.h"

Decimal decimalOf(bool negative, std::uint64_t digits, std::int64_t exponent) {
    // Zero must leave here, since the loop below would never end on it.
    if (digits == 0) {
        return {};
    }
    while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    return {negative, digits, exponent};
}

bool equal(const Decimal& a, const Decimal& b) {
    return a.negative == b.negative && a.digits == b.digits && a.exponent == b.exponent;
}

Fraction fractionOf(const Decimal& d) { return decimalFraction(d.negative, d.digits, d.exponent); }
