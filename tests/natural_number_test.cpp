// The exact arithmetic under the exact line, against GMP: every operation on whole numbers
// of every size up to the capacity, with limbs chosen to reach the rare corrections of long
// division, and the overflow of results beyond it; fractions, which run out of room only
// where a value needs it; decimals as read; and the float nearest a fraction.
#include "exact/natural_number.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exact/decimal.h"
#include "exact/fraction.h"
#include "exact/fraction_text.h"
#include "exact/nearest_float.h"
#include "exact_model.h"
#include "portable_generators.h"
#include "program/number_writing.h"

namespace {

mpz_class toGmp(const Natural& n) {
    mpz_class value = 0;
    for (std::size_t i = n.size; i-- > 0;) {
        value = value * 4294967296u + n.limbs[i];
    }
    return value;
}

const mpz_class kLimit = mpz_class(1) << (32 * kNaturalLimbs);

// Random limbs, often all ones or with only the top bit set, which drive long division's
// estimate to its corrections.
Natural randomNatural(SplitMix64& random, std::size_t maxLimbs) {
    Natural n;
    const std::uint64_t r = random.next();
    const std::size_t size = r % (maxLimbs + 1);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint64_t kind = random.next();
        n.limbs[i] = kind % 4 == 0   ? 0xFFFFFFFFu
                     : kind % 4 == 1 ? (kind % 8 == 1 ? 0x80000000u : 0u)
                                     : static_cast<std::uint32_t>(kind >> 32);
    }
    n.size = size;
    while (n.size > 0 && n.limbs[n.size - 1] == 0) --n.size;
    return n;
}

void expectEqual(const Natural& got, const mpz_class& want, const std::string& where) {
    if (want >= kLimit) {
        EXPECT_TRUE(got.overflow) << where << ": " << want.get_str(16);
        return;
    }
    ASSERT_FALSE(got.overflow) << where;
    EXPECT_EQ(toGmp(got), want) << where;
    EXPECT_TRUE(got.size == 0 || got.limbs[got.size - 1] != 0) << where << ": not trimmed";
}

TEST(Natural, OperationsAgreeWithGmp) {
    SplitMix64 random{1280};
    for (int i = 0; i < 40000 && !HasFailure(); ++i) {
        const Natural a = randomNatural(random, kNaturalLimbs);
        const Natural b = randomNatural(random, i % 3 == 0 ? 3 : kNaturalLimbs);
        const mpz_class ga = toGmp(a);
        const mpz_class gb = toGmp(b);
        const std::string where = ga.get_str(16) + " and " + gb.get_str(16);
        expectEqual(add(a, b), ga + gb, "sum of " + where);
        expectEqual(multiply(a, b), ga * gb, "product of " + where);
        if (ga >= gb) {
            expectEqual(subtract(a, b), ga - gb, "difference of " + where);
        } else {
            EXPECT_TRUE(subtract(a, b).overflow) << where;
        }
        EXPECT_EQ(compare(a, b), ga < gb ? -1 : ga > gb ? 1 : 0) << where;
        if (gb != 0) {
            const Division d = divide(a, b);
            expectEqual(d.quotient, ga / gb, "quotient of " + where);
            expectEqual(d.remainder, ga % gb, "remainder of " + where);
        }
        mpz_class common;
        mpz_gcd(common.get_mpz_t(), ga.get_mpz_t(), gb.get_mpz_t());
        expectEqual(greatestCommonDivisor(a, b), common, "gcd of " + where);
        char text[kNaturalTextCapacity];
        EXPECT_EQ(std::string(text, writeDecimal(a, text)), ga.get_str(10));
        EXPECT_EQ(decimalDigits(a), static_cast<int>(ga.get_str(10).size()));
    }
}

TEST(Natural, PowersAndTheEdgeOfTheCapacity) {
    for (int e = 0; e <= 400; ++e) {
        mpz_class ten;
        mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(e));
        expectEqual(powerOfTen(e), ten, "10^" + std::to_string(e));
    }
    // Exponents as a reader keeps them, up to 10^17: overflow, at once.
    EXPECT_TRUE(powerOfTen(100'000'000'000'000'000).overflow);
    EXPECT_TRUE(decimalFraction(false, 41459, -3'800'000'000'001).denominator.overflow);
    for (int e = 0; e <= 1420; e += 7) {
        expectEqual(powerOfTwo(e), mpz_class(1) << e, "2^" + std::to_string(e));
    }
    // The largest value, and one more.
    Natural largest;
    for (std::uint32_t& limb : largest.limbs) limb = 0xFFFFFFFFu;
    largest.size = kNaturalLimbs;
    expectEqual(largest, kLimit - 1, "largest");
    EXPECT_TRUE(add(largest, naturalOf(1)).overflow);
    EXPECT_FALSE(multiply(largest, naturalOf(1)).overflow);
    EXPECT_TRUE(multiply(largest, naturalOf(2)).overflow);
    // Overflow is kept by everything computed from it, and never mistaken for zero.
    const Natural lost = add(largest, largest);
    EXPECT_FALSE(isZero(lost));
    EXPECT_TRUE(add(lost, naturalOf(0)).overflow);
    EXPECT_TRUE(multiply(naturalOf(0), lost).overflow);
    EXPECT_TRUE(divide(lost, naturalOf(3)).quotient.overflow);
    EXPECT_TRUE(greatestCommonDivisor(lost, naturalOf(3)).overflow);
    EXPECT_TRUE(divide(naturalOf(3), naturalOf(0)).quotient.overflow);
    EXPECT_EQ(decimalDigits(lost), 0);
}

TEST(Fraction, ArithmeticAgreesWithGmp) {
    SplitMix64 random{77};
    const auto make = [&random](mpq_class& exact) {
        const std::uint64_t r = random.next();
        const std::uint64_t digits = random.next() % 100000;
        const auto exponent = static_cast<std::int64_t>(r % 41) - 20;
        const bool negative = (r >> 8) % 2 == 1;
        mpz_class ten;
        mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
        exact = mpq_class(mpz_class(std::to_string(digits)));
        if (exponent < 0) {
            exact /= ten;
        } else {
            exact *= ten;
        }
        if (negative) exact = -exact;
        exact.canonicalize();
        return decimalFraction(negative, digits, exponent);
    };
    const auto toGmpFraction = [](const Fraction& f) {
        mpq_class q(toGmp(f.numerator.magnitude), toGmp(f.denominator));
        if (f.numerator.negative) q = -q;
        return q;
    };
    const auto check = [&](const Fraction& got, const mpq_class& want, const char* what) {
        ASSERT_FALSE(overflowed(got)) << what;
        EXPECT_EQ(toGmpFraction(got), want) << what;
        // In lowest terms, with the sign on the numerator only.
        mpz_class common;
        mpz_gcd(common.get_mpz_t(), toGmp(got.numerator.magnitude).get_mpz_t(), toGmp(got.denominator).get_mpz_t());
        EXPECT_EQ(common, 1) << what;
        EXPECT_FALSE(got.numerator.negative && isZero(got.numerator)) << what;
    };
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        mpq_class ga;
        mpq_class gb;
        const Fraction a = make(ga);
        const Fraction b = make(gb);
        check(a, ga, "a decimal");
        check(add(a, b), ga + gb, "sum");
        check(subtract(a, b), ga - gb, "difference");
        check(multiply(a, b), ga * gb, "product");
        if (gb != 0) check(divide(a, b), ga / gb, "quotient");
        EXPECT_EQ(equal(a, b), ga == gb);
    }
}

TEST(Fraction, AFloatsExactValue) {
    for (const float value : {0.1f, -2.5f, 3.4028235e38f, 1.4e-45f, 1.17549435e-38f, -0.0f, 0.0f, 1e30f}) {
        const mpq_class want(static_cast<double>(value));  // exact
        const Fraction got = floatFraction(value);
        mpq_class back(toGmp(got.numerator.magnitude), toGmp(got.denominator));
        if (got.numerator.negative) back = -back;
        EXPECT_EQ(back, want) << value;
    }
}

mpq_class toGmp(const Fraction& f) {
    mpq_class q(toGmp(f.numerator.magnitude), toGmp(f.denominator));
    return f.numerator.negative ? mpq_class(-q) : q;
}

mpq_class gmpDecimal(const std::string& digits, long exponent, bool negative) {
    mpq_class value{mpz_class(digits, 10)};
    mpz_class ten;
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
    if (exponent < 0) value /= ten;
    if (exponent > 0) value *= ten;
    value.canonicalize();
    return negative ? mpq_class(-value) : value;
}

bool fitsTheRoom(const mpq_class& v) {
    return mpz_sizeinbase(v.get_num_mpz_t(), 2) <= kValueBits && mpz_sizeinbase(v.get_den_mpz_t(), 2) <= kValueBits;
}

// Decimals of up to 17 digits with exponents far outside the float range, as a reader may
// keep them: each result is exact where it fits the room values have, and marked overflowed
// only where it does not; a decimal needs only the room its own value takes (2^56 * 10^-390
// fits, though 10^390 alone would not).
TEST(Fraction, RunsOutOfRoomOnlyWhereAValueNeedsIt) {
    SplitMix64 random{390};
    const auto make = [&random](mpq_class& exact) {
        const std::uint64_t r = random.next();
        const std::uint64_t digits = (r % 5 == 0 ? std::uint64_t{1} << (r % 57) : random.next() % 100000000000000000);
        const auto exponent = static_cast<std::int64_t>(random.next() % 1001) - 600;
        const bool negative = (r >> 8) % 2 == 1;
        exact = gmpDecimal(std::to_string(digits), static_cast<long>(exponent), negative);
        return decimalFraction(negative, digits, exponent);
    };
    int fitting = 0, overflowing = 0;
    const auto check = [&](const Fraction& got, const mpq_class& want, const char* what) {
        if (fitsTheRoom(want)) {
            ++fitting;
            ASSERT_FALSE(overflowed(got)) << what << " " << want.get_str();
            EXPECT_EQ(toGmp(got), want) << what;
        } else {
            ++overflowing;
            EXPECT_TRUE(overflowed(got)) << what;
        }
    };
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        mpq_class ga, gb;
        const Fraction a = make(ga);
        const Fraction b = make(gb);
        check(a, ga, "a decimal");
        if (overflowed(a) || overflowed(b)) continue;
        check(add(a, b), ga + gb, "sum");
        check(multiply(a, b), ga * gb, "product");
        if (gb != 0) check(divide(a, b), ga / gb, "quotient");
    }
    EXPECT_GT(fitting, 20000);
    EXPECT_GT(overflowing, 2000);
    EXPECT_FALSE(overflowed(decimalFraction(false, std::uint64_t{1} << 56, -390)));
    EXPECT_TRUE(isZero(decimalFraction(true, 0, 400)));
}

// Decimals compare by value, however they were written, and never need a long number to.
TEST(Decimal, EqualByValue) {
    EXPECT_TRUE(equal(decimalOf(false, 5, -1), decimalOf(false, 50, -2)));
    EXPECT_TRUE(equal(decimalOf(false, 0, 400), decimalOf(true, 0, -3)));
    EXPECT_FALSE(equal(decimalOf(false, 1, -390), decimalOf(false, 1, -391)));
    EXPECT_FALSE(equal(decimalOf(false, 1, 0), decimalOf(true, 1, 0)));
    EXPECT_TRUE(isZero(decimalOf(true, 0, 7)));
}

// Every digit kept, in the layout "%g" gives when asked for as many digits as there are;
// checked by value against GMP, and by layout against printf where a double holds the value.
TEST(Decimal, WrittenExactly) {
    SplitMix64 random{17};
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const std::uint64_t r = random.next();
        const int count = 1 + static_cast<int>(r % 17);
        std::uint64_t digits = 1 + random.next() % 9;
        for (int k = 1; k < count; ++k) digits = digits * 10 + random.next() % 10;
        const auto exponent = static_cast<std::int64_t>(random.next() % 81) - 50;
        const Decimal d = decimalOf((r >> 20) % 2 == 1, digits, exponent);
        char text[kNumberTextCapacity];
        const std::string written(text, writeDecimalExactly(d, text));
        const std::string mantissa = written.substr(0, written.find('e'));
        long power = written.find('e') == std::string::npos ? 0 : std::stol(written.substr(written.find('e') + 1));
        std::string plain;
        for (const char c : mantissa) {
            if (c >= '0' && c <= '9') plain += c;
        }
        const std::size_t point = mantissa.find('.');
        if (point != std::string::npos) power -= static_cast<long>(mantissa.size() - point - 1);
        EXPECT_EQ(gmpDecimal(plain, power, written[0] == '-'),
                  gmpDecimal(std::to_string(d.digits), static_cast<long>(d.exponent), d.negative))
            << written;
        if (count <= 15) {
            char expected[64];
            const double value = std::strtod(written.c_str(), nullptr);
            std::snprintf(expected, sizeof expected, "%.*g", static_cast<int>(std::to_string(d.digits).size()), value);
            EXPECT_EQ(written, expected);
        }
    }
}

// The float nearest a fraction, ties to even, against GMP's rationals rounded to 24 bits: at
// random, at the midpoints between floats and a hair either side, across the subnormals and
// at the top of the range.
TEST(NearestFloat, AgreesWithGmp) {
    SplitMix64 random{24};
    const auto nearest = [](const mpq_class& v) {
        const mpq_class rounded = roundBinary(v, 24, -149);
        if (abs(rounded) >= twoToThe(128)) return v < 0 ? -INFINITY : INFINITY;
        return static_cast<float>(rounded.get_d());
    };
    const auto fractionOfGmp = [](const mpq_class& v) {
        const auto natural = [](const mpz_class& n) {
            Natural out = naturalOf(0);
            const std::string hex = mpz_class(abs(n)).get_str(16);
            for (const char c : hex) {
                out = add(multiply(out, naturalOf(16)),
                          naturalOf(static_cast<std::uint64_t>(std::stoi(std::string(1, c), nullptr, 16))));
            }
            return out;
        };
        return fractionOf(integerOf(v < 0, natural(v.get_num())), integerOf(false, natural(v.get_den())));
    };
    int ties = 0;
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const std::uint64_t r = random.next();
        const auto bits = static_cast<std::uint32_t>(random.next());
        const auto f = std::bit_cast<float>(bits);
        if (!std::isfinite(f)) continue;
        mpq_class v(static_cast<double>(f));
        switch (r % 4) {
            case 0:  // the midpoint with the next float: a tie
                v = (v + mpq_class(static_cast<double>(std::nextafter(f, INFINITY)))) / 2;
                ++ties;
                break;
            case 1:  // a hair above or below it
                v = (v + mpq_class(static_cast<double>(std::nextafter(f, INFINITY)))) / 2 +
                    mpq_class(r % 8 == 1 ? 1 : -1, mpz_class(1) << 300);
                break;
            case 2:  // a random fraction near it
                v *= mpq_class(static_cast<long>(random.next() % 1000000) + 1,
                               static_cast<long>(random.next() % 1000000) + 1);
                break;
            default:
                break;
        }
        float got = 0.0f;
        ASSERT_TRUE(nearestFloat(fractionOfGmp(v), got)) << v.get_str();
        const float want = nearest(v);
        // Bit for bit: the sign of a zero counts.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
            << v.get_str() << ": " << got << " against " << want;
    }
    EXPECT_GT(ties, 1000);
    // The edge of the range: FLT_MAX and half an ulp goes to infinity, a hair less does not.
    const mpq_class halfUlpAbove = mpq_class(static_cast<double>(FLT_MAX)) + twoToThe(103);
    float edge = 0.0f;
    ASSERT_TRUE(nearestFloat(fractionOfGmp(halfUlpAbove), edge));
    EXPECT_TRUE(std::isinf(edge));
    ASSERT_TRUE(nearestFloat(fractionOfGmp(halfUlpAbove - twoToThe(50)), edge));
    EXPECT_EQ(edge, FLT_MAX);
}

}  // namespace
