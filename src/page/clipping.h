// The line the program printed, on the square: how far a point of the plane lies from it
// there, and the part of it that the square shows.
#pragma once

#include "page/picture_parts.h"
#include "program/line_equation.h"

// The line's numbers, widened exactly once: the picture works in double throughout.
struct PlaneLine {
    LineKind kind;
    double slope;
    double intercept;
    double abscissa;
};

PlaneLine widen(const LineEquation& line);

// How near the drawn line a point must lie for the picture to show it on the line: well
// inside half a unit, so that the line still meets the markers once the page has drawn it
// with its own rounding.
inline constexpr double kFaithfulDistance = 0.25;

// How far, in the square's units, the point (x, y) of the plane is from the line.
double distanceFromLine(const Frame& frame, const PlaneLine& line, double x, double y);

// The part of the line inside the square, from edge to edge; false when it misses the
// square. Each end is computed along the line's main direction, and an end cut by an edge
// lies on it exactly, however large the numbers it came from.
bool clipLine(const Frame& frame, const PlaneLine& line, Segment& inside);
