#include "program/line_equation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "exact_model.h"
#include "program/equation_text.h"
#include "random_points.h"
#include "x87_reference.h"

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

// The form a user sees follows from the slope alone: zero of either sign prints y = q, an
// infinity of either sign x = a, anything else (down to the smallest subnormal) the general
// form, whatever the points were.
TEST(ClassifySlope, TheFormShownFollowsTheSlope) {
    const struct {
        float x1, y1, x2, y2;
        const char* shown;
    } cases[] = {
        {0, 1, 0, 5, "x = 0"},                                // the same x
        {-0.0f, 1, 0, 5, "x = 0"},                            // +0 and -0 alike
        {1, 3e38f, 1.0000001f, -3e38f, "x = 1"},              // a slope of -inf
        {1, -3e38f, 1.0000001f, 3e38f, "x = 1"},              // a slope of +inf
        {1, 2, 3, 2, "y = 2"},                                // the same y
        {0, 1e-20f, 1e30f, 2e-20f, "y = 1e-20"},              // a quotient that rounds to +0
        {0, 1e-20f, -1e30f, 2e-20f, "y = 1e-20"},             // ... and to -0
        {0, 0, 1e38f, 1e-7f, "y = 1.4013e-45 * x + 0"},       // the smallest subnormal slope
        {-3e38f, 3e38f, 3e38f, -3e38f, "y = -1 * x + 0"},     // a slope of -1
        {0, 0, 1, 3.4028235e38f, "y = 3.40282e+38 * x + 0"},  // the largest finite slope
    };
    for (const auto& c : cases) {
        char text[kEquationTextCapacity];
        const LineEquation line = solveLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(std::string(text, formatEquation(line, text)), c.shown) << describe(c.x1, c.y1, c.x2, c.y2);
        EXPECT_STREQ(name(classifySlope(line.slope)), name(line.kind)) << describe(c.x1, c.y1, c.x2, c.y2);
    }
}

void expectSameLine(const LineEquation& got, const LineEquation& want, const Points& p, const char* against) {
    const std::string where = describe(p.x1, p.y1, p.x2, p.y2) + " against " + against;
    ASSERT_STREQ(name(got.kind), name(want.kind)) << where;
    ASSERT_EQ(bits(got.slope), bits(want.slope)) << where;
    if (want.kind == LineKind::Vertical) {
        ASSERT_EQ(bits(got.abscissa), bits(want.abscissa)) << where;
    } else {
        ASSERT_EQ(bits(got.intercept), bits(want.intercept)) << where;
    }
}

TEST(SolveLine, MatchesExactArithmetic) {
    std::mt19937_64 random(1215);
    for (int i = 0; i < 100000; ++i) {
        const Points p = randomPoints(random);
        expectSameLine(solveLine(p.x1, p.y1, p.x2, p.y2), modelLine(p.x1, p.y1, p.x2, p.y2), p, "the exact model");
    }
}

// The portable arithmetic against the x87's own, where long double is the x87 type.
TEST(SolveLine, MatchesTheX87) {
    if (!kX87LongDouble) GTEST_SKIP() << "long double is not the x87 extended type here";
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 10'000'000; ++i) {
        const Points p = randomPoints(random);
        expectSameLine(solveLine(p.x1, p.y1, p.x2, p.y2), x87SolveLine(p.x1, p.y1, p.x2, p.y2), p, "the x87");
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
        const LineEquation want = modelLine(r.x1, r.y1, r.x2, r.y2);
        ASSERT_EQ(bits(want.slope), bits(r.slope));
        ASSERT_EQ(bits(want.intercept), bits(r.intercept));
        const LineEquation got = solveLine(r.x1, r.y1, r.x2, r.y2);
        EXPECT_EQ(bits(got.slope), bits(r.slope)) << describe(r.x1, r.y1, r.x2, r.y2);
        EXPECT_EQ(bits(got.intercept), bits(r.intercept)) << describe(r.x1, r.y1, r.x2, r.y2);
    }
}

}  // namespace
