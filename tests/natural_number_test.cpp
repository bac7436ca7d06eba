// The whole numbers under the exact line, against GMP: every operation on random numbers of
// every size up to the capacity, with limbs chosen to reach the rare corrections of long
// division, and the overflow of results beyond it.
#include "exact/natural_number.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <string>

#include "exact/fraction.h"
#include "portable_generators.h"

namespace {

mpz_class toGmp(const Natural& n) {
    mpz_class value = 0;
    for (std::size_t i = n.size; i-- > 0;) {
        value = value * 4294967296u + n.limbs[i];
    }
    return value;
}

const mpz_class kLimit = mpz_class(1) << 1280;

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
    for (int e = 0; e <= 1300; e += 7) {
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

}  // namespace
