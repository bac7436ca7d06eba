// The straight line through two points, as the program prints it.
#pragma once

#include <limits>

enum class LineKind { Vertical, Horizontal, General };

// The slope stored for two points with the same x. A quotient too large for a float is
// infinite too, of either sign, and classifySlope takes both infinities as vertical.
inline constexpr float VERTICAL_SLOPE = std::numeric_limits<float>::infinity();

struct LineEquation {
    LineKind kind = LineKind::Horizontal;
    float slope = 0.0f;
    float intercept = 0.0f;  // meaningful for Horizontal and General
    float abscissa = 0.0f;   // meaningful for Vertical: always x1
};

LineKind classifySlope(float slope);

// The coordinates must be finite; the reader never yields anything else.
LineEquation solveLine(float x1, float y1, float x2, float y2);
