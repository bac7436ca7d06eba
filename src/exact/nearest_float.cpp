#include "exact/nearest_float.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A float's significand has 24 bits; its smallest exponent is -126, and its last bit is
// worth 2^-149 at the least.
constexpr std::int64_t kSignificandBits = 24;
constexpr std::int64_t kSmallestExponent = -126;
constexpr std::int64_t kLargestExponent = 127;

// n * 2^shift for a shift of 0 or more; n itself for a negative one, whose factor goes to
// the other side of the division.
Natural scaled(const Natural& n, std::int64_t shift) { return shift >= 0 ? multiply(n, powerOfTwo(shift)) : n; }

}  // namespace

bool nearestFloat(const Fraction& value, float& result) {
    if (overflowed(value)) {
        return false;
    }
    const bool negative = value.numerator.negative;
    const float zero = negative ? -0.0f : 0.0f;
    if (isZero(value)) {
        result = zero;
        return true;
    }
    const Natural& p = value.numerator.magnitude;
    const Natural& q = value.denominator;
    // The binary exponent e with 2^e <= p/q < 2^(e+1): from the lengths, then put right.
    std::int64_t e = static_cast<std::int64_t>(bitLength(p)) - static_cast<std::int64_t>(bitLength(q));
    const Natural left = scaled(p, e < 0 ? -e : 0);
    const Natural right = scaled(q, e > 0 ? e : 0);
    if (left.overflow || right.overflow) {
        return false;
    }
    if (compare(left, right) < 0) {
        --e;
    }
    if (e > kLargestExponent) {
        result = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    // The value in units of its float's last place, 2^-shift: round(p/q * 2^shift), half to even.
    const std::int64_t exponent = e < kSmallestExponent ? kSmallestExponent : e;
    const std::int64_t shift = kSignificandBits - 1 - exponent;
    const Natural dividend = scaled(p, shift);
    const Natural divisor = scaled(q, -shift);
    if (dividend.overflow || divisor.overflow) {
        return false;
    }
    const Division d = divide(dividend, divisor);
    // Twice a remainder too large for a Natural is more than the divisor.
    const Natural twice = add(d.remainder, d.remainder);
    const int half = twice.overflow ? 1 : compare(twice, divisor);
    std::uint64_t units = d.quotient.size == 0 ? 0 : d.quotient.limbs[0];
    if (half > 0 || (half == 0 && (units & 1) != 0)) {
        ++units;
    }
    // At most 2^24 units: exact in a float, and so is the scaling by a power of two, but past
    // FLT_MAX, where it is infinite, as it should be.
    const float magnitude = std::ldexp(static_cast<float>(units), static_cast<int>(-shift));
    result = units == 0 ? zero : negative ? -magnitude : magnitude;
    return true;
}
