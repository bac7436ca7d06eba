// Exact fractions of whole numbers (natural_number.h), always in lowest terms with a
// positive denominator, and signed whole numbers. An operation on a number that has
// overflowed, or one whose result would, gives a number that has overflowed; so does a
// fraction whose numerator or denominator would be longer than kValueBits.
#pragma once

#include <cstdint>

#include "exact/natural_number.h"

struct Integer {
    bool negative = false;  // never for 0
    Natural magnitude;
};

struct Fraction {
    Integer numerator;
    Natural denominator = naturalOf(1);
};

inline bool overflowed(const Integer& n) { return n.magnitude.overflow; }
inline bool overflowed(const Fraction& f) { return f.numerator.magnitude.overflow || f.denominator.overflow; }
inline bool isZero(const Integer& n) { return isZero(n.magnitude); }
inline bool isZero(const Fraction& f) { return isZero(f.numerator); }
inline bool isWhole(const Fraction& f) { return isOne(f.denominator); }

Integer integerOf(bool negative, const Natural& magnitude);
Integer negate(Integer n);
Integer add(const Integer& a, const Integer& b);
Integer multiply(const Integer& a, const Integer& b);

// digits * 10^exponent, with the sign given: the value of a decimal as it was read.
Fraction decimalFraction(bool negative, std::uint64_t digits, std::int64_t exponent);
// The exact value of a finite float.
Fraction floatFraction(float value);
// numerator / denominator in lowest terms; a denominator of 0 gives overflow.
Fraction fractionOf(const Integer& numerator, const Integer& denominator);
bool equal(const Fraction& a, const Fraction& b);
Fraction negate(Fraction f);
Fraction add(const Fraction& a, const Fraction& b);
Fraction subtract(const Fraction& a, const Fraction& b);
Fraction multiply(const Fraction& a, const Fraction& b);
// a / b, for b not zero.
Fraction divide(const Fraction& a, const Fraction& b);
