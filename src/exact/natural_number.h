// Whole numbers from 0 up to 2^1408, for exact arithmetic on the decimals a user typed:
// in place, with no heap, in plain 32-bit limbs and 64-bit intermediates, so that every
// compiler and target computes the same. A result that would not fit is marked
// `overflow` instead, and so is everything computed from it: the caller then knows that
// the numbers are too long, never a wrong one.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kNaturalLimbs = 44;  // 1408 bits
// The exact values worked with (fractions.h) keep within 1280 bits, so that rounding them,
// which scales one by up to 2^24 or 10^23 first, always has room. Every whole number of
// kValueDigits decimal digits is within that, and none of more than one digit more: 2^1280
// has 386 digits.
inline constexpr std::size_t kValueBits = 1280;
inline constexpr int kValueDigits = 385;

struct Natural {
    std::uint32_t limbs[kNaturalLimbs] = {};  // the least significant first
    std::size_t size = 0;                     // limbs in use; the last of them is not 0
    bool overflow = false;
};

Natural naturalOf(std::uint64_t value);
// 10^exponent, 5^exponent and 2^exponent, for an exponent of 0 or more.
Natural powerOfTen(std::int64_t exponent);
Natural powerOfFive(std::int64_t exponent);
Natural powerOfTwo(std::int64_t exponent);

inline bool isZero(const Natural& n) { return n.size == 0 && !n.overflow; }
inline bool isOne(const Natural& n) { return n.size == 1 && n.limbs[0] == 1 && !n.overflow; }

// -1, 0 or 1 as a is less than, equal to or greater than b. Neither may have overflowed.
int compare(const Natural& a, const Natural& b);

Natural add(const Natural& a, const Natural& b);
// a - b, for a >= b.
Natural subtract(const Natural& a, const Natural& b);
Natural multiply(const Natural& a, const Natural& b);

struct Division {
    Natural quotient;
    Natural remainder;
};
// The quotient and the remainder of dividend / divisor; a divisor of 0 gives overflow.
Division divide(const Natural& dividend, const Natural& divisor);

// The greatest common divisor; gcd(0, n) is n.
Natural greatestCommonDivisor(Natural a, Natural b);

// How many binary digits n has (0 for 0). n must not have overflowed.
std::size_t bitLength(const Natural& n);

// How many decimal digits n has (1 for 0); 0 when it has overflowed.
int decimalDigits(const Natural& n);

// Room for the decimal text of any Natural: 2^1408 has 424 digits.
inline constexpr std::size_t kNaturalTextCapacity = 448;
static_assert(kNaturalTextCapacity > kNaturalLimbs * 32 * 30103 / 100000 + 1, "room for every digit");
// Writes n in decimal to `text`, which holds kNaturalTextCapacity bytes; returns the length.
std::size_t writeDecimal(const Natural& n, char* text);
