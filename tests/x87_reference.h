// The line as the x87 computes it with its own 80-bit long double: the reference that
// the portable arithmetic must match bit for bit, on the targets where long double is
// that type. Elsewhere kX87LongDouble is false and the comparisons are skipped.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "program/double_extended.h"
#include "program/line_equation.h"

inline constexpr bool kX87LongDouble =
    std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::is_iec559;

// Exact, for values within long double's range.
inline long double toLongDouble(const DoubleExtended& x) {
    const long double magnitude = std::ldexp(static_cast<long double>(x.significand), x.exponent - 63);
    return x.negative ? -magnitude : magnitude;
}

// Exact, for finite non-zero values.
inline DoubleExtended fromLongDouble(long double value) {
    DoubleExtended x;
    x.negative = std::signbit(value);
    if (value == 0) return x;
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    x.exponent = exponent - 1;
    x.significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    return x;
}

// Rounds once to float, overflowing to an infinity from FLT_MAX plus half an ulp up.
template <typename Wide>
float roundToFloatFrom(Wide value) {
    const auto threshold = static_cast<Wide>(0x1.ffffffp127);
    if (value >= threshold) return std::numeric_limits<float>::infinity();
    if (value <= -threshold) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

inline float x87RoundToFloat(long double value) { return roundToFloatFrom(value); }

// The line's steps with the compiler's own type `Wide` for every intermediate: long double
// is the x87 reference; double and __float128 show what 53 or 113 bits would give.
template <typename Wide>
LineEquation solveLineWith(float x1, float y1, float x2, float y2) {
    const Wide dx = static_cast<Wide>(x2) - static_cast<Wide>(x1);
    const Wide dy = static_cast<Wide>(y2) - static_cast<Wide>(y1);
    LineEquation line;
    if (dx != 0 && dy != 0) line.slope = roundToFloatFrom<Wide>(dy / dx);
    if (dx == 0) line.slope = VERTICAL_SLOPE;
    if (dy == 0) line.slope = 0.0f;
    if (!std::isinf(line.slope)) {
        line.intercept =
            roundToFloatFrom<Wide>(static_cast<Wide>(y1) - static_cast<Wide>(line.slope) * static_cast<Wide>(x1));
    }
    line.kind = classifySlope(line.slope);
    if (line.kind == LineKind::Vertical) line.abscissa = x1;
    return line;
}

inline LineEquation x87SolveLine(float x1, float y1, float x2, float y2) {
    return solveLineWith<long double>(x1, y1, x2, y2);
}
