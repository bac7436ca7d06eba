/*
 * Checks the arithmetic of DoubleExtended and its conversions from and to float against
 * independent answers: tables written by hand, exact rational arithmetic, and the processor's own
 * long double where that is the x87 type. An operation runs through apply, applyX87 and model, and
 * the results meet again as DoubleExtended values in same. The tables pin the rounding edges, and
 * the random tests cover the ground between them. The last test does the same for the 128-bit
 * products and quotients, with big integers as the judge. The tests share only constants and
 * helpers, and each random one seeds its own generator.
 */
#include "program/double_extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "exact_model.h"
#include "program/wide_integer.h"
#include "x87_reference.h"

namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 63;  // the significand of a power of two
// The largest significand: rounding up from it carries into the next power of two.
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

// The number meant is significand * 2^(exponent - 63), so a significand of kOne with exponent 0 is
// 1, and kOne + (kOne >> 1) with exponent 1 is 3. A non-zero operand needs its top bit set;
// nothing here normalises it.
DoubleExtended value(bool negative, std::int32_t exponent, std::uint64_t significand) {
    return {negative, exponent, significand};
}
DoubleExtended plus(std::int32_t exponent, std::uint64_t significand) { return value(false, exponent, significand); }
DoubleExtended minus(std::int32_t exponent, std::uint64_t significand) { return value(true, exponent, significand); }
// A zero is a significand of 0 and still carries a sign, which the tables check.
const DoubleExtended kPlusZero = value(false, 0, 0);
const DoubleExtended kMinusZero = value(true, 0, 0);

std::string show(const DoubleExtended& x) {
    char text[64];
    // Prints the significand as a whole number, hence the 63 taken off the exponent: 1 shows as
    // +0x8000000000000000p-63.
    std::snprintf(text, sizeof text, "%c0x%016" PRIx64 "p%+d", x.negative ? '-' : '+', x.significand, x.exponent - 63);
    return text;
}

// Zeros compare by sign alone; their exponent field means nothing.
bool same(const DoubleExtended& a, const DoubleExtended& b) {
    if (isZero(a) || isZero(b)) return isZero(a) && isZero(b) && a.negative == b.negative;
    // Comparing field by field is enough because a normalised non-zero number has just one
    // representation.
    return a.negative == b.negative && a.exponent == b.exponent && a.significand == b.significand;
}

// Comparing bit patterns tells -0.0f from 0.0f, which == on floats does not.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Names the operation, so that one table and one loop can drive the code under test, the x87 and
// the exact model alike.
enum class Op { Subtract, Multiply, Divide };

DoubleExtended apply(Op op, const DoubleExtended& a, const DoubleExtended& b) {
    switch (op) {
        case Op::Subtract:
            return subtract(a, b);
        case Op::Multiply:
            return multiply(a, b);
        case Op::Divide:
            return divide(a, b);
    }
    return {};
}

// The result is rounded to 64 bits only where long double is the x87 type, so callers check
// kX87LongDouble before they use it.
long double applyX87(Op op, long double a, long double b) {
    switch (op) {
        case Op::Subtract:
            return a - b;
        case Op::Multiply:
            return a * b;
        case Op::Divide:
            return a / b;
    }
    return 0;
}

// The exact result rounded to 64 bits, for non-zero results.
DoubleExtended model(Op op, const DoubleExtended& a, const DoubleExtended& b) {
    const mpq_class x = exact(a), y = exact(b);
    // Each branch is wrapped in mpq_class because GMP's operators yield a different expression
    // type for each operation, and the conditional needs one common type.
    const mpq_class result = op == Op::Subtract   ? mpq_class(x - y)
                             : op == Op::Multiply ? mpq_class(x * y)
                                                  : mpq_class(x / y);
    return toDoubleExtended(extended(result));
}

const char* name(Op op) { return op == Op::Subtract ? "-" : op == Op::Multiply ? "*" : "/"; }

// One row: a op b must give exactly result, the sign of a zero included.
struct OpCase {
    const char* label;
    Op op;
    DoubleExtended a, b, result;
};

// Next to 1 the significands lie 2^-63 apart, so adding 2^-64 lands on a midpoint: kOne is even
// and stays, while kOne + 1 is odd and goes to kOne + 2. Just below 1 the spacing halves, so there
// the tie is at 2^-65. For quotients, 1/3 has the significand 2^65 / 3, which leaves remainder 2,
// more than half of 3, and rounds up to ...AB; 1/7 has 2^66 / 7, which leaves 1 and rounds down.
const OpCase kOpCases[] = {
    // Exact midpoints between two 64-bit significands go to the even one.
    {"tie to even, down", Op::Subtract, plus(0, kOne), minus(-64, kOne), plus(0, kOne)},
    {"tie to even, up", Op::Subtract, plus(0, kOne + 1), minus(-64, kOne), plus(0, kOne + 2)},
    {"just above a tie", Op::Subtract, plus(0, kOne), minus(-64, kOne + 1), plus(0, kOne + 1)},
    {"tie below a power of two", Op::Subtract, plus(0, kOne), plus(-65, kOne), plus(0, kOne)},
    {"just below a tie, bits shifted out", Op::Subtract, plus(0, kOne), plus(-65, kOne + 1), plus(-1, kAllOnes)},
    {"far below the last bit", Op::Subtract, plus(0, kOne), plus(-200, kOne), plus(0, kOne)},
    {"exact below a power of two", Op::Subtract, plus(0, kOne), plus(-64, kOne), plus(-1, kAllOnes)},
    {"carry into a new leading bit", Op::Subtract, plus(0, kAllOnes), minus(-63, kOne), plus(1, kOne)},
    {"mixed signs add", Op::Subtract, minus(3, kOne), plus(1, kOne), minus(3, kOne + (kOne >> 2))},
    // Cancellation: the leading bits vanish and the result is exact.
    {"cancellation, same exponent", Op::Subtract, plus(5, kOne + 1), plus(5, kOne), plus(-58, kOne)},
    {"cancellation, neighbouring exponents", Op::Subtract, plus(0, kOne), plus(-1, kAllOnes), plus(-64, kOne)},
    {"cancellation to a negative", Op::Subtract, plus(-1, kAllOnes), plus(0, kOne), minus(-64, kOne)},
    // Signed zeros, as the x87 rounds to nearest.
    {"x - x", Op::Subtract, plus(7, kOne + 5), plus(7, kOne + 5), kPlusZero},
    {"-x - -x", Op::Subtract, minus(7, kOne + 5), minus(7, kOne + 5), kPlusZero},
    {"-0 - +0", Op::Subtract, kMinusZero, kPlusZero, kMinusZero},
    {"+0 - +0", Op::Subtract, kPlusZero, kPlusZero, kPlusZero},
    {"-0 - -0", Op::Subtract, kMinusZero, kMinusZero, kPlusZero},
    {"+0 - -0", Op::Subtract, kPlusZero, kMinusZero, kPlusZero},
    {"x - 0", Op::Subtract, minus(2, kOne + 9), kPlusZero, minus(2, kOne + 9)},
    {"0 - x", Op::Subtract, kMinusZero, plus(2, kOne + 9), minus(2, kOne + 9)},
    // Products of two 64-bit significands.
    {"exact product", Op::Multiply, plus(0, kOne + (kOne >> 1)), plus(0, kOne + (kOne >> 1)),
     plus(1, kOne + (kOne >> 3))},
    {"product tie, up", Op::Multiply, plus(0, kOne + 1), plus(0, kOne + (kOne >> 1)), plus(0, kOne + (kOne >> 1) + 2)},
    {"product tie, down", Op::Multiply, plus(0, kOne + 3), plus(0, kOne + (kOne >> 1)),
     plus(0, kOne + (kOne >> 1) + 4)},
    {"a tiny excess is dropped", Op::Multiply, plus(0, kOne + 1), plus(0, kOne + 1), plus(0, kOne + 2)},
    {"product of the largest significands", Op::Multiply, plus(0, kAllOnes), plus(0, kAllOnes), plus(1, kAllOnes - 1)},
    {"product sign", Op::Multiply, minus(1, kOne), plus(1, kOne + (kOne >> 1)), minus(2, kOne + (kOne >> 1))},
    {"-0 * x", Op::Multiply, kMinusZero, plus(4, kOne), kMinusZero},
    {"-0 * -x", Op::Multiply, kMinusZero, minus(4, kOne), kPlusZero},
    // Quotients: never an exact tie, so the remainder decides.
    {"1/3 rounds up", Op::Divide, plus(0, kOne), plus(1, kOne + (kOne >> 1)), plus(-2, 0xAAAAAAAAAAAAAAAB)},
    {"2/3 rounds up", Op::Divide, plus(1, kOne), plus(1, kOne + (kOne >> 1)), plus(-1, 0xAAAAAAAAAAAAAAAB)},
    {"1/5 rounds up", Op::Divide, plus(0, kOne), plus(2, kOne + (kOne >> 2)), plus(-3, 0xCCCCCCCCCCCCCCCD)},
    {"1/7 rounds down", Op::Divide, plus(0, kOne), plus(2, kOne + (kOne >> 1) + (kOne >> 2)),
     plus(-3, 0x9249249249249249)},
    {"equal significands", Op::Divide, plus(0, kAllOnes), plus(-1, kAllOnes), plus(1, kOne)},
    {"just above one", Op::Divide, plus(0, kAllOnes), plus(0, kAllOnes - 1), plus(0, kOne + 1)},
    {"quotient sign", Op::Divide, minus(0, kOne), plus(2, kOne), minus(-2, kOne)},
    {"0 / -x", Op::Divide, kPlusZero, minus(4, kOne), kMinusZero},
};

TEST(DoubleExtended, OperationTable) {
    for (const OpCase& c : kOpCases) {
        const DoubleExtended got = apply(c.op, c.a, c.b);
        const std::string where = std::string(c.label) + ": " + show(c.a) + " " + name(c.op) + " " + show(c.b);
        EXPECT_TRUE(same(got, c.result)) << where << " = " << show(got) << ", want " << show(c.result);
        // A rational zero has no sign, so the model cannot judge these rows; the table and, where
        // present, the x87 do.
        if (!isZero(c.result)) {
            EXPECT_TRUE(same(model(c.op, c.a, c.b), c.result)) << where << ": the exact model disagrees with the table";
        }
        // This checks the table's own answer, not the code's, so a wrong row shows up as such.
        if (kX87LongDouble) {
            const DoubleExtended x87 = fromLongDouble(applyX87(c.op, toLongDouble(c.a), toLongDouble(c.b)));
            EXPECT_TRUE(same(x87, c.result)) << where << ": the x87 disagrees with the table";
        }
    }
}

// Every float fits in a 64-bit significand, so widening must lose nothing. The list includes both
// zeros, the extremes of the normal range and subnormals, whose leading bit has to be shifted up
// to the top.
TEST(DoubleExtended, ExtendIsExact) {
    const float floats[] = {1.0f,
                            -1.5f,
                            0.1f,
                            -0.0f,
                            0.0f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            std::nextafter(0.0f, 1.0f),
                            -std::nextafter(FLT_MIN, 0.0f),
                            std::bit_cast<float>(0x00000C00u)};
    for (const float f : floats) {
        const DoubleExtended x = extend(f);
        // The sign gets its own check because exact values cannot tell -0 from +0.
        EXPECT_EQ(x.negative, std::signbit(f)) << f;
        EXPECT_EQ(exact(x), exact(f)) << f;
        EXPECT_TRUE(isZero(x) || (x.significand >> 63) == 1) << f << " is not normalised";
        EXPECT_EQ(bits(roundToFloat(x)), bits(f)) << f << " does not come back";
    }
}

// A normal float keeps 24 of the 64 bits, so 40 are dropped and half a unit is 2^39: kOne + 2^39
// ties down to 1, and kOne + 3 * 2^39 ties up to 1 + 2^-22. At the top, 0xFFFFFF8000000000 with
// exponent 127 lies halfway between FLT_MAX and 2^128, and the tie goes to infinity. Subnormals
// are spaced 2^-149 apart whatever their size, so they keep fewer bits, and 2^-150 ties to zero.
TEST(DoubleExtended, RoundToFloatTable) {
    const float inf = std::numeric_limits<float>::infinity();
    const float minSubnormal = std::nextafter(0.0f, 1.0f);
    const struct {
        const char* label;
        DoubleExtended x;
        float result;
    } rows[] = {
        {"tie to even, down", plus(0, kOne + (std::uint64_t{1} << 39)), 1.0f},
        {"just above a tie", plus(0, kOne + (std::uint64_t{1} << 39) + 1), std::nextafter(1.0f, 2.0f)},
        {"tie to even, up", plus(0, kOne + (std::uint64_t{3} << 39)), 1.0f + 0x1p-22f},
        {"carry into the exponent", plus(0, kAllOnes), 2.0f},
        {"negative", minus(0, kAllOnes), -2.0f},
        {"largest float", plus(127, 0xFFFFFF0000000000), FLT_MAX},
        {"just below the overflow threshold", plus(127, 0xFFFFFF7FFFFFFFFF), FLT_MAX},
        {"the overflow threshold", plus(127, 0xFFFFFF8000000000), inf},
        {"negative overflow threshold", minus(127, 0xFFFFFF8000000000), -inf},
        {"beyond the float range", plus(200, kOne), inf},
        {"smallest normal", plus(-126, kOne), FLT_MIN},
        {"a subnormal", plus(-127, kOne), std::bit_cast<float>(0x00400000u)},
        {"subnormal rounds up into the normals", plus(-127, kAllOnes), FLT_MIN},
        {"subnormal tie to even, up into the normals", plus(-127, 0xFFFFFF0000000000), FLT_MIN},
        {"subnormal just below a tie", plus(-127, 0xFFFFFEFFFFFFFFFF), std::bit_cast<float>(0x007FFFFFu)},
        {"smallest subnormal", plus(-149, kOne), minSubnormal},
        {"subnormal tie to even, up", plus(-149, kOne + (kOne >> 1)), 2 * minSubnormal},
        {"half the smallest subnormal", plus(-150, kOne), 0.0f},
        {"just above half the smallest subnormal", plus(-150, kOne + 1), minSubnormal},
        {"just below half the smallest subnormal", plus(-151, kAllOnes), 0.0f},
        {"negative underflow keeps the sign", minus(-151, kOne), -0.0f},
        {"far below the float range", minus(-5000, kOne), -0.0f},
        {"negative zero", kMinusZero, -0.0f},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(bits(roundToFloat(r.x)), bits(r.result)) << r.label << ": " << show(r.x);
        if (!isZero(r.x)) {
            EXPECT_EQ(bits(modelToFloat(exact(r.x), r.x.negative)), bits(r.result))
                << r.label << ": the exact model disagrees with the table";
        }
        // Normal x87 exponents go down to -16382, so the limit keeps the operand exact as a long
        // double; the lowest row, at -5000, is well inside it.
        if (kX87LongDouble && r.x.exponent > -16000) {
            EXPECT_EQ(bits(x87RoundToFloat(toLongDouble(r.x))), bits(r.result))
                << r.label << ": the x87 disagrees with the table";
        }
    }
}

// Random operands whose exponents are close enough for the interesting cases: equal,
// neighbouring, and spread over a little more than two significands.
struct Operands {
    DoubleExtended a, b;
};

// Returns a normalised number of random sign with the given exponent. Half of the draws get a run
// of equal low bits: zeros favour exact results and ties, ones favour carries that run up the
// significand.
DoubleExtended randomValue(std::mt19937_64& random, std::int32_t exponent) {
    std::uint64_t significand = random() | kOne;
    switch (random() % 4) {
        case 0:
            // The mask covers at most the low 63 bits, so the leading bit survives; a shift of 40
            // leaves a significand that fits a float.
            significand &= ~((std::uint64_t{1} << (random() % 64)) - 1);  // trailing zeros
            break;
        case 1:
            significand |= (std::uint64_t{1} << (random() % 64)) - 1;  // trailing ones
            break;
        default:
            break;
    }
    return value(random() % 2 != 0, exponent, significand);
}

// The first exponent lies in -300 to 299 and the second 0 to 139 below it, so the smaller operand
// ranges from full overlap to lying wholly beneath the last bit of the larger.
Operands randomOperands(std::mt19937_64& random) {
    const auto exponent = static_cast<std::int32_t>(random() % 600) - 300;
    const DoubleExtended a = randomValue(random, exponent);
    DoubleExtended b = randomValue(random, exponent - static_cast<std::int32_t>(random() % 140));
    if (random() % 8 == 0) {
        b = a;  // nearly equal: a few ulps apart
        b.significand -= random() % 4;
        // Taking 1 from kOne would clear the leading bit; setting it again gives kAllOnes, so the
        // operand stays normalised.
        b.significand |= kOne;
    }
    // Swapping at random puts the smaller operand on either side, which matters for subtraction
    // and division.
    return random() % 2 ? Operands{a, b} : Operands{b, a};
}

TEST(DoubleExtended, MatchesTheX87) {
    if (!kX87LongDouble) GTEST_SKIP() << "long double is not the x87 extended type here";
    // The standard fixes this generator's output for a given seed, and the helpers use plain
    // remainders instead of library distributions, so a failure comes back with the same operands
    // on the next run.
    std::mt19937_64 random(64);
    for (const Op op : {Op::Subtract, Op::Multiply, Op::Divide}) {
        for (int i = 0; i < 3'000'000; ++i) {
            const Operands o = randomOperands(random);
            const DoubleExtended got = apply(op, o.a, o.b);
            const long double want = applyX87(op, toLongDouble(o.a), toLongDouble(o.b));
            ASSERT_TRUE(same(got, fromLongDouble(want))) << show(o.a) << " " << name(op) << " " << show(o.b) << " = "
                                                         << show(got) << ", want " << show(fromLongDouble(want));
        }
    }
    // Rounding to float over the whole float range and beyond it, subnormals included.
    for (int i = 0; i < 3'000'000; ++i) {
        // Exponents from -160 to 139 overlap the float range at both ends: below -150 the result
        // is zero, and from 128 up it is infinite.
        const DoubleExtended x = randomValue(random, static_cast<std::int32_t>(random() % 300) - 160);
        ASSERT_EQ(bits(roundToFloat(x)), bits(x87RoundToFloat(toLongDouble(x)))) << show(x);
    }
}

// Needs no x87, so it also checks the operations on hosts where the test above is skipped.
TEST(DoubleExtended, MatchesExactArithmetic) {
    std::mt19937_64 random(65);
    for (const Op op : {Op::Subtract, Op::Multiply, Op::Divide}) {
        for (int i = 0; i < 30'000; ++i) {
            const Operands o = randomOperands(random);
            const DoubleExtended got = apply(op, o.a, o.b);
            // The model takes only non-zero results. With these operands zero is right only for a
            // difference, and only when both are exactly equal.
            if (isZero(got)) {
                ASSERT_EQ(exact(o.a), exact(o.b)) << show(o.a) << " - " << show(o.b);
                continue;
            }
            ASSERT_TRUE(same(got, model(op, o.a, o.b))) << show(o.a) << " " << name(op) << " " << show(o.b) << " = "
                                                        << show(got) << ", want " << show(model(op, o.a, o.b));
        }
    }
}

// Goes through decimal text because mpz_class has no constructor for long long, and unsigned long
// is only 32 bits wide on some systems.
mpz_class fromUint64(std::uint64_t x) { return mpz_class(std::to_string(x)); }
mpz_class join(std::uint64_t high, std::uint64_t low) { return (fromUint64(high) << 64) + fromUint64(low); }

TEST(WideInteger, PortableFormsAgreeWithExactArithmetic) {
    std::mt19937_64 random(128);
    const std::uint64_t edges[] = {0, 1, 2, 0xFFFFFFFF, 0x100000000, kOne - 1, kOne, kOne + 1, kAllOnes - 1, kAllOnes};
    for (int i = 0; i < 200'000; ++i) {
        // The first 100 rounds pair each edge with each edge: i = 37 takes edges[7] and edges[3],
        // that is kOne + 1 and 0xFFFFFFFF. After that the random shift varies the bit length,
        // since unshifted draws would nearly all be close to 64 bits long.
        const std::uint64_t a = i < 100 ? edges[i % 10] : random() >> (random() % 64);
        const std::uint64_t b = i < 100 ? edges[i / 10] : random() >> (random() % 64);
        const mpz_class product = fromUint64(a) * fromUint64(b);
        // The portable form is called by name because multiplyWide uses the native one where the
        // compiler has it.
        for (const WideProduct p : {portableMultiplyWide(a, b), multiplyWide(a, b)}) {
            ASSERT_EQ(join(p.high, p.low), product) << a << " * " << b;
        }
        // Any dividend whose quotient fits in 64 bits: high below the divisor.
        const std::uint64_t divisor = b == 0 ? 1 : b;
        // The remainder is below the divisor by construction, which is what both division forms
        // require.
        const std::uint64_t high = a % divisor;
        const std::uint64_t low = random();
        const mpz_class dividend = join(high, low);
        for (const WideQuotient q : {portableDivideWide(high, low, divisor), divideWide(high, low, divisor)}) {
            // Together with the remainder being below the divisor, this identity admits just one
            // quotient and one remainder, so no separate big-integer division is needed.
            ASSERT_EQ(fromUint64(q.quotient) * fromUint64(divisor) + fromUint64(q.remainder), dividend)
                << high << ":" << low << " / " << divisor;
            ASSERT_LT(q.remainder, divisor);
        }
    }
}

}  // namespace
