#include "exact/fraction.h"

#include <cmath>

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
    return f;
}

Fraction decimalFraction(bool negative, std::uint64_t digits, std::int64_t exponent) {
    const Natural whole = naturalOf(digits);
    if (exponent >= 0) {
        Fraction f;
        f.numerator = integerOf(negative, multiply(whole, powerOfTen(exponent)));
        return f;
    }
    // A power of ten too large for a Natural overflows, however many of its factors the
    // digits would cancel: such a number is far too long to be of use anyway.
    return fractionOf(integerOf(negative, whole), integerOf(false, powerOfTen(-exponent)));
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

Fraction add(const Fraction& a, const Fraction& b) {
    const Integer aDenominator = integerOf(false, a.denominator);
    const Integer bDenominator = integerOf(false, b.denominator);
    return fractionOf(add(multiply(a.numerator, bDenominator), multiply(b.numerator, aDenominator)),
                      multiply(aDenominator, bDenominator));
}

Fraction subtract(const Fraction& a, const Fraction& b) { return add(a, negate(b)); }

Fraction multiply(const Fraction& a, const Fraction& b) {
    return fractionOf(multiply(a.numerator, b.numerator), integerOf(false, multiply(a.denominator, b.denominator)));
}

Fraction divide(const Fraction& a, const Fraction& b) {
    return fractionOf(multiply(a.numerator, integerOf(false, b.denominator)),
                      multiply(integerOf(false, a.denominator), b.numerator));
}
