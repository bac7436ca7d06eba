#include "line_equation.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

std::string describe(float x1, float y1, float x2, float y2) {
    char text[160];
    std::snprintf(text, sizeof text, "(%a, %a) (%a, %a)", static_cast<double>(x1), static_cast<double>(y1),
                  static_cast<double>(x2), static_cast<double>(y2));
    return text;
}

const char* name(LineKind k) {
    switch (k) {
        case LineKind::Vertical:
            return "Vertical";
        case LineKind::Horizontal:
            return "Horizontal";
        case LineKind::General:
            return "General";
    }
    return "?";
}

struct LineCase {
    float x1, y1, x2, y2;
    LineKind kind;
    float number;  // abscissa for Vertical lines, intercept otherwise
    float slope;
};

TEST(SolveLine, Examples) {
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::nextafter(0.0f, 1.0f);
    const LineCase cases[] = {
        {0, 1, 0, 5, LineKind::Vertical, 0, inf},
        {2, 3, 2, -7, LineKind::Vertical, 2, inf},
        {-0.0f, 1, 0, 5, LineKind::Vertical, -0.0f, inf},  // +0 and -0 are the same x
        {1, 2, 3, 2, LineKind::Horizontal, 2, 0},
        {1, 2, 1, 2, LineKind::Horizontal, 2, 0},          // one point given twice
        {1, -0.0f, 3, 0, LineKind::Horizontal, -0.0f, 0},  // the intercept is y1 itself
        {0, 0, 1, 1, LineKind::General, 0, 1},
        {1, 1, 2, -1, LineKind::General, 3, -2},
        {0, -3, 1, -1, LineKind::General, -3, 2},
        {1, 0, 4, 1, LineKind::General, -0.333333343f, 0.333333343f},
        // A quotient too small for a float makes a horizontal line through y1.
        {0, 0, 1e30f, 1e-20f, LineKind::Horizontal, 0, 0},
        {0, 1e-20f, 1e30f, 2e-20f, LineKind::Horizontal, 1e-20f, 0},
        // A subnormal quotient is still a slope.
        {0, 0, 1, 1e-40f, LineKind::General, 0, 1e-40f},
        {0, 0, 1e38f, 1e-7f, LineKind::General, 0, tiny},
        // A quotient beyond the float range is an infinite slope: a vertical line through x1.
        {1, -3e38f, 1.0000001f, 3e38f, LineKind::Vertical, 1, inf},
        {1, 3e38f, 1.0000001f, -3e38f, LineKind::Vertical, 1, -inf},
        // An intercept beyond the float range is infinite.
        {-3e38f, 3e38f, 3e38f, -3e38f, LineKind::General, 0, -1},
        {std::ldexp(1.0f, 127), std::ldexp(1.0f, 127), std::ldexp(1.0f, 126), std::ldexp(3.0f, 126), LineKind::General,
         inf, -1},
    };
    for (const LineCase& c : cases) {
        const LineEquation line = solveLine(c.x1, c.y1, c.x2, c.y2);
        const std::string where = describe(c.x1, c.y1, c.x2, c.y2);
        EXPECT_STREQ(name(line.kind), name(c.kind)) << where;
        EXPECT_EQ(bits(line.slope), bits(c.slope)) << where << " slope " << line.slope;
        const float number = line.kind == LineKind::Vertical ? line.abscissa : line.intercept;
        EXPECT_EQ(bits(number), bits(c.number)) << where << " got " << number;
    }
}

TEST(ClassifySlope, ByTheSlopeAlone) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float slope;
        LineKind kind;
    } cases[] = {
        {0.0f, LineKind::Horizontal}, {-0.0f, LineKind::Horizontal}, {inf, LineKind::Vertical},
        {-inf, LineKind::Vertical},   {1e-45f, LineKind::General},   {-FLT_MAX, LineKind::General},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(name(classifySlope(c.slope)), name(c.kind)) << c.slope;
    }
}

// Independent model: exact rationals, rounded to a given number of significant bits,
// to nearest with ties to even, never finer than 2^minUlp (subnormals).
mpq_class roundBinary(const mpq_class& x, int significantBits, long minUlp) {
    if (x == 0) return x;
    mpq_class magnitude = abs(x);
    long exponent = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 2)) -
                    static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 2));
    const auto power = [](long e) {
        mpq_class p = 1;
        if (e >= 0)
            mpq_mul_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<mp_bitcnt_t>(e));
        else
            mpq_div_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<mp_bitcnt_t>(-e));
        return p;
    };
    while (magnitude < power(exponent)) --exponent;
    while (magnitude >= power(exponent + 1)) ++exponent;
    const long ulp = std::max(exponent - (significantBits - 1), minUlp);
    const mpq_class scaled = magnitude / power(ulp);
    mpz_class quotient, remainder;
    mpz_fdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const mpz_class twice = 2 * remainder;
    if (twice > scaled.get_den() || (twice == scaled.get_den() && mpz_odd_p(quotient.get_mpz_t()))) {
        ++quotient;
    }
    mpq_class rounded = mpq_class(quotient) * power(ulp);
    return x < 0 ? mpq_class(-rounded) : rounded;
}

mpq_class extended(const mpq_class& x) { return roundBinary(x, 64, -20000); }

float toFloat(const mpq_class& x) {
    const mpq_class r = roundBinary(x, 24, -149);
    if (r == 0) return x < 0 ? -0.0f : 0.0f;  // underflow keeps the sign
    if (abs(r) > mpq_class(static_cast<double>(FLT_MAX))) {
        return r < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(r.get_d());  // r is a float, so this is exact
}

mpq_class exact(float f) { return mpq_class(static_cast<double>(f)); }

float modelIntercept(float y1, float slope, float x1) {
    const mpq_class product = extended(exact(slope) * exact(x1));
    const mpq_class difference = extended(exact(y1) - product);
    if (difference != 0) return toFloat(difference);
    // An exact zero difference is +0, except -0 minus +0.
    const bool productIsPlusZero = product == 0 && std::signbit(slope) == std::signbit(x1);
    return std::signbit(y1) && y1 == 0 && productIsPlusZero ? -0.0f : 0.0f;
}

LineEquation model(float x1, float y1, float x2, float y2) {
    const mpq_class dx = extended(exact(x2) - exact(x1));
    const mpq_class dy = extended(exact(y2) - exact(y1));
    LineEquation line;
    if (dx == 0) {
        line.kind = LineKind::Vertical;
        line.slope = VERTICAL_SLOPE;
    }
    if (dy == 0) {
        line.kind = LineKind::Horizontal;
        line.slope = 0;
    }
    if (dx != 0 && dy != 0) {
        line.slope = toFloat(extended(dy / dx));
        line.kind = line.slope == 0          ? LineKind::Horizontal
                    : std::isinf(line.slope) ? LineKind::Vertical
                                             : LineKind::General;
    }
    if (line.kind == LineKind::Vertical) {
        line.abscissa = x1;
    } else {
        line.intercept = modelIntercept(y1, line.slope, x1);
    }
    return line;
}

float randomCoordinate(std::mt19937_64& random) {
    switch (random() % 5) {
        case 0:
            return static_cast<float>(static_cast<int>(random() % 2001) - 1000);
        case 1:
            return static_cast<float>(static_cast<int>(random() % 2000001) - 1000000) / 1000.0f;
        case 2: {
            // Any finite float, subnormals included.
            float f;
            do f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            while (!std::isfinite(f));
            return f;
        }
        case 3:
            return std::ldexp(static_cast<float>(random() % (1u << 24)), static_cast<int>(random() % 60) - 30);
        default:
            return std::ldexp(1.0f, static_cast<int>(random() % 250) - 125);
    }
}

TEST(SolveLine, MatchesExactArithmetic) {
    std::mt19937_64 random(1215);
    for (int i = 0; i < 100000; ++i) {
        const float x1 = randomCoordinate(random);
        const float y1 = randomCoordinate(random);
        // Near neighbours make huge and rounding-sensitive quotients.
        const float x2 = random() % 4 == 0 ? std::nextafter(x1, randomCoordinate(random)) : randomCoordinate(random);
        const float y2 = random() % 8 == 0 ? y1 : randomCoordinate(random);
        const LineEquation want = model(x1, y1, x2, y2);
        const LineEquation got = solveLine(x1, y1, x2, y2);
        const std::string where = describe(x1, y1, x2, y2);
        ASSERT_STREQ(name(got.kind), name(want.kind)) << where;
        ASSERT_EQ(bits(got.slope), bits(want.slope)) << where;
        if (want.kind == LineKind::Vertical) {
            ASSERT_EQ(bits(got.abscissa), bits(want.abscissa)) << where;
        } else {
            ASSERT_EQ(bits(got.intercept), bits(want.intercept)) << where;
        }
    }
}

// Rows whose last bit depends on carrying 64 significant bits: in the first, y1 - slope * x1
// is 2^24 + 1 + 2^-36, just above a float midpoint; a double would lose the 2^-36 and the
// tie would then round down to 2^24.
TEST(SolveLine, CarriesSixtyFourBits) {
    const struct {
        float x1, y1, x2, y2;
        float slope, intercept;
    } rows[] = {
        {1.0f - 0x1p-18f, 16777218.0f, -16777154.0f, 0.0f, 1.0f + 0x1p-18f, 16777218.0f},
        {1, 0, 4, 1, 0.333333343f, -0.333333343f},
    };
    for (const auto& r : rows) {
        const LineEquation want = model(r.x1, r.y1, r.x2, r.y2);
        ASSERT_EQ(bits(want.slope), bits(r.slope));
        ASSERT_EQ(bits(want.intercept), bits(r.intercept));
        const LineEquation got = solveLine(r.x1, r.y1, r.x2, r.y2);
        EXPECT_EQ(bits(got.slope), bits(r.slope)) << describe(r.x1, r.y1, r.x2, r.y2);
        EXPECT_EQ(bits(got.intercept), bits(r.intercept)) << describe(r.x1, r.y1, r.x2, r.y2);
    }
}

}  // namespace
