#include "exact/fraction.h"

#include <cmath>

namespace {

// A fraction's terms keep within kValueBits, which leaves every rounding of it room to scale.
Fraction withinRoom(Fraction f) {
    if (!overflowed(f) && (bitLength(f.numerator.magnitude) > kValueBits || bitLength(f.denominator) > kValueBits)) {
        f.denominator.overflow = true;
    }
    return f;
}

Natural exactQuotient(const Natural& n, const Natural& d) { return divide(n, d).quotient; }

Fraction overflowedFraction() {
    Fraction f;
    f.denominator.overflow = true;
    return f;
}

}  // namespace

Integer integerOf(bool negative, const Natural& magnitude) { return {negative && !isZero(magnitude), magnitude}; }

Integer negate(Integer n) {
    n.negative = !n.negative && !isZero(n.magnitude);
    return n;
}

Integer add(const Integer& a, const Integer& b) {
    if (a.negative == b.negative) {
        return integerOf(a.negative, add(a.magnitude, b.magnitude));
    }
    if (overflowed(a) || overflowed(b)) {
        return {false, subtract(a.magnitude, b.magnitude)};  // overflowed as well
    }
    // Opposite signs: the larger magnitude decides the sign.
    return compare(a.magnitude, b.magnitude) >= 0 ? integerOf(a.negative, subtract(a.magnitude, b.magnitude))
                                                  : integerOf(b.negative, subtract(b.magnitude, a.magnitude));
}

Integer multiply(const Integer& a, const Integer& b) {
    return integerOf(a.negative != b.negative, multiply(a.magnitude, b.magnitude));
}

Fraction fractionOf(const Integer& numerator, const Integer& denominator) {
    const Natural common = greatestCommonDivisor(numerator.magnitude, denominator.magnitude);
    Fraction f;
    if (isZero(denominator.magnitude) || common.overflow) {
        f.denominator.overflow = true;
        return f;
    }
    f.numerator = integerOf(numerator.negative != denominator.negative, divide(numerator.magnitude, common).quotient);
    f.denominator = divide(denominator.magnitude, common).quotient;
    return withinRoom(f);
}

Fraction decimalFraction(bool negative, std::uint64_t digits, std::int64_t exponent) {
    // Zero is zero whatever its exponent: 0e400 needs no room at all.
    if (digits == 0) {
        return Fraction{};
    }
    if (exponent >= 0) {
        Fraction f;
        f.numerator = integerOf(negative, multiply(naturalOf(digits), powerOfTen(exponent)));
        return withinRoom(f);
    }
    // digits / (2^k 5^k), with the twos and fives of the digits cancelled first, so that the
    // denominator is only as long as the value needs: 2^56 * 10^-390 fits, although 10^390
    // alone would not.
    const std::int64_t k = -exponent;
    std::int64_t twos = 0;
    std::int64_t fives = 0;
    for (; twos < k && digits % 2 == 0; ++twos) {
        digits /= 2;
    }
    for (; fives < k && digits % 5 == 0; ++fives) {
        digits /= 5;
    }
    Fraction f;
    f.numerator = integerOf(negative, naturalOf(digits));
    f.denominator = multiply(powerOfTwo(k - twos), powerOfFive(k - fives));
    return withinRoom(f);
}

Fraction floatFraction(float value) {
    // value = significand * 2^(exponent - 24), with a whole significand below 2^24.
    int exponent = 0;
    const double fraction = std::frexp(static_cast<double>(std::fabs(value)), &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    const std::int64_t power = exponent - 24;
    const Integer whole = integerOf(std::signbit(value), naturalOf(significand));
    if (power >= 0) {
        return fractionOf(multiply(whole, integerOf(false, powerOfTwo(power))), integerOf(false, naturalOf(1)));
    }
    return fractionOf(whole, integerOf(false, powerOfTwo(-power)));
}

bool equal(const Fraction& a, const Fraction& b) {
    return a.numerator.negative == b.numerator.negative && compare(a.numerator.magnitude, b.numerator.magnitude) == 0 &&
           compare(a.denominator, b.denominator) == 0;
}

Fraction negate(Fraction f) {
    f.numerator = negate(f.numerator);
    return f;
}

// The common factors are taken out before anything is multiplied (Knuth, The Art of Computer
// Programming, 4.5.1), so that no number along the way is longer than the result's own
// terms, or than the denominators' least common multiple: the arithmetic runs out of room
// only where a value itself needs it.
Fraction add(const Fraction& a, const Fraction& b) {
    if (overflowed(a) || overflowed(b)) {
        return overflowedFraction();
    }
    const Natural common = greatestCommonDivisor(a.denominator, b.denominator);
    const Natural aRest = exactQuotient(a.denominator, common);
    const Natural bRest = exactQuotient(b.denominator, common);
    const Integer sum =
        add(multiply(a.numerator, integerOf(false, bRest)), multiply(b.numerator, integerOf(false, aRest)));
    // What the sum shares with the least common multiple aRest * b.denominator, it shares with `common`.
    const Natural shared = greatestCommonDivisor(sum.magnitude, common);
    if (isZero(sum)) {
        return Fraction{};
    }
    Fraction f;
    f.numerator = integerOf(sum.negative, exactQuotient(sum.magnitude, shared));
    f.denominator = multiply(aRest, exactQuotient(b.denominator, shared));
    return withinRoom(f);
}

Fraction subtract(const Fraction& a, const Fraction& b) { return add(a, negate(b)); }

Fraction multiply(const Fraction& a, const Fraction& b) {
    if (overflowed(a) || overflowed(b)) {
        return overflowedFraction();
    }
    const Natural first = greatestCommonDivisor(a.numerator.magnitude, b.denominator);
    const Natural second = greatestCommonDivisor(b.numerator.magnitude, a.denominator);
    if (isZero(a) || isZero(b)) {
        return Fraction{};
    }
    Fraction f;
    f.numerator =
        integerOf(a.numerator.negative != b.numerator.negative,
                  multiply(exactQuotient(a.numerator.magnitude, first), exactQuotient(b.numerator.magnitude, second)));
    f.denominator = multiply(exactQuotient(a.denominator, second), exactQuotient(b.denominator, first));
    return withinRoom(f);
}

Fraction divide(const Fraction& a, const Fraction& b) {
    if (overflowed(b) || isZero(b)) {
        return overflowedFraction();
    }
    Fraction reciprocal;
    reciprocal.numerator = integerOf(b.numerator.negative, b.denominator);
    reciprocal.denominator = b.numerator.magnitude;
    return multiply(a, reciprocal);
}
