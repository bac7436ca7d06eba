#include "line_equation.h"

#include <cmath>
#include <limits>

// Every intermediate is carried with a 64-bit significand and rounded to float
// exactly once, on assignment. The results are only reproducible with that type.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::is_iec559,
              "retta needs long double to be the x87 80-bit extended type (64-bit significand); "
              "build it for an x86 or x86-64 target");

namespace {

// Rounds to the nearest float, overflowing to an infinity as IEEE 754 does. The plain
// conversion is undefined in C++ for values beyond the float range, so those are
// handled first: anything from FLT_MAX plus half an ulp up rounds to infinity.
float roundToFloat(Extended value) {
    constexpr Extended kOverflowThreshold = 0x1.ffffffp127L;
    if (value >= kOverflowThreshold) {
        return std::numeric_limits<float>::infinity();
    }
    if (value <= -kOverflowThreshold) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

}  // namespace

LineKind classifySlope(float slope) {
    if (slope == 0.0f) {
        return LineKind::Horizontal;
    }
    if (std::isinf(slope)) {
        return LineKind::Vertical;
    }
    return LineKind::General;
}

LineEquation solveLine(float x1, float y1, float x2, float y2) {
    const Extended dx = static_cast<Extended>(x2) - static_cast<Extended>(x1);
    const Extended dy = static_cast<Extended>(y2) - static_cast<Extended>(y1);

    LineEquation line;
    if (dx != 0 && dy != 0) {
        line.slope = roundToFloat(dy / dx);
    }
    if (dx == 0) {
        line.slope = VERTICAL_SLOPE;
    }
    // Checked after the vertical case on purpose: a point given twice is a horizontal line through y1.
    if (dy == 0) {
        line.slope = 0.0f;
    }
    // The stored (already rounded) slope takes part, not the exact quotient.
    if (!std::isinf(line.slope)) {
        line.intercept =
            roundToFloat(static_cast<Extended>(y1) - static_cast<Extended>(line.slope) * static_cast<Extended>(x1));
    }
    line.kind = classifySlope(line.slope);
    if (line.kind == LineKind::Vertical) {
        line.abscissa = x1;
    }
    return line;
}
