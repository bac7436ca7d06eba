// A decimal as it was read: its kept digits times a power of ten, with a sign, before any
// rounding to binary. Kept in these terms, two decimals are compared, and a zero is told,
// without the long whole numbers that some of them need as fractions (1e-390 would take a
// denominator of 391 digits).
#pragma once

#include <cstdint>

#include "exact/fraction.h"

struct Decimal {
    bool negative = false;  // never for 0
    // digits * 10^exponent, with no trailing zero in the digits; 0 is 0 * 10^0.
    std::uint64_t digits = 0;
    std::int64_t exponent = 0;
};

Decimal decimalOf(bool negative, std::uint64_t digits, std::int64_t exponent);

inline bool isZero(const Decimal& d) { return d.digits == 0; }
bool equal(const Decimal& a, const Decimal& b);

// Its value as a fraction, which overflows when that needs more than a Natural holds.
Fraction fractionOf(const Decimal& d);
