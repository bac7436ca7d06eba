#include "program/line_equation.h"

#include <cmath>

#include "program/double_extended.h"

LineKind classifySlope(float slope) {
    if (slope == 0.0f) {
        return LineKind::Horizontal;
    }
    if (std::isinf(slope)) {
        return LineKind::Vertical;
    }
    return LineKind::General;
}

// Every intermediate carries a 64-bit significand; each result is rounded to float once.
LineEquation solveLine(float x1, float y1, float x2, float y2) {
    const DoubleExtended dx = subtract(extend(x2), extend(x1));
    const DoubleExtended dy = subtract(extend(y2), extend(y1));

    LineEquation line;
    if (!isZero(dx) && !isZero(dy)) {
        line.slope = roundToFloat(divide(dy, dx));
    }
    if (isZero(dx)) {
        line.slope = VERTICAL_SLOPE;
    }
    // Checked after the vertical case on purpose: a point given twice is a horizontal line through y1.
    if (isZero(dy)) {
        line.slope = 0.0f;
    }
    // The stored (already rounded) slope takes part, not the exact quotient.
    if (!std::isinf(line.slope)) {
        line.intercept = roundToFloat(subtract(extend(y1), multiply(extend(line.slope), extend(x1))));
    }
    line.kind = classifySlope(line.slope);
    if (line.kind == LineKind::Vertical) {
        line.abscissa = x1;
    }
    return line;
}
