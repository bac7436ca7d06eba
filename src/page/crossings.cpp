/*
 * Finds where the line meets the axes and decides which of those points the picture uses.
 * crossingsWithTheAxes computes them, and crossingsOf drops those that repeat a given point or
 * each other. viewShowingTheAxes passes the rest on to size the view, while
 * keepWorthwhileCrossings works later, on markers already placed in a frame, and only ever hides
 * them.
 */
#include "page/crossings.h"

#include <cmath>
#include <initializer_list>

#include "page/clipping.h"
#include "program/double_extended.h"

Crossings crossingsWithTheAxes(const LineEquation& line) {
    Crossings crossings;
    if (line.kind != LineKind::Vertical && std::isfinite(line.intercept)) {
        crossings.withYAxis = {true, 0.0f, line.intercept};
    }
    float x = 0.0f;
    if (line.kind == LineKind::Vertical) {
        x = line.abscissa;
    } else if (line.kind == LineKind::General && std::isfinite(line.intercept)) {
        // Solves 0 = m * x + q: for m = 2 and q = 3, x is -3 / 2 = -1.5.
        DoubleExtended minusIntercept = extend(line.intercept);
        minusIntercept.negative = !minusIntercept.negative;
        x = roundToFloat(divide(minusIntercept, extend(line.slope)));
    } else {
        return crossings;
    }
    if (std::isfinite(x)) {
        crossings.withXAxis = {true, x, 0.0f};
    }
    return crossings;
}

Crossings crossingsOf(const LineEquation& line, const TwoPoints& points) {
    const auto isGiven = [&points](const Crossing& c) {
        return (c.x == points.x1 && c.y == points.y1) || (c.x == points.x2 && c.y == points.y2);
    };
    Crossings crossings = crossingsWithTheAxes(line);
    Crossing& withY = crossings.withYAxis;
    Crossing& withX = crossings.withXAxis;
    withY.exists = withY.exists && !isGiven(withY);
    // The crossing with the x axis that is the other crossing, at the origin, is marked once.
    const bool sameAsY = withY.exists && withX.x == 0.0f && line.intercept == 0.0f;
    // The intercept is tested too because a tiny q over a huge m can round x to 0 while (0, q) is
    // still a different point.
    withX.exists = withX.exists && !sameAsY && !isGiven(withX);
    return crossings;
}

void keepWorthwhileCrossings(const Frame& frame, const LineEquation& line, const Typography& type,
                             Marker (&markers)[kMarkers]) {
    const PlaneLine plane = widen(line);
    const double clear = 3 * type.fontSize;
    for (const std::size_t i : {kYIntercept, kXIntercept}) {
        Marker& crossing = markers[i];
        if (!crossing.shown) {
            continue;
        }
        const double x = frame.left + crossing.at.x / frame.scale;
        const double y = frame.top - crossing.at.y / frame.scale;
        // (0, q) satisfies the equation exactly, but the other x was rounded to float, and a steep
        // slope magnifies that error.
        bool keep = i == kYIntercept || distanceFromLine(frame, plane, x, y) <= kFaithfulDistance;
        for (std::size_t point = 0; point < 2; ++point) {
            const Marker& p = markers[point];
            // With a font size of 10, a crossing less than 30 units from a shown point is hidden;
            // at exactly 30 it stays.
            if (p.shown && std::hypot(p.at.x - crossing.at.x, p.at.y - crossing.at.y) < clear) {
                keep = false;
            }
        }
        crossing.shown = keep;
    }
}

View viewShowingTheAxes(const LineEquation& line, const TwoPoints& points) {
    const Crossings crossings = crossingsOf(line, points);
    float others[4];
    std::size_t count = 0;
    for (const Crossing& c : {crossings.withYAxis, crossings.withXAxis}) {
        if (c.exists) {
            others[count++] = c.x;
            others[count++] = c.y;
        }
    }
    // `count` is in floats, two per crossing: 0, 2 or 4.
    return viewTakingIn(points, others, count);
}
