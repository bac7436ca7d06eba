#include "page/clipping.h"

#include <cmath>

namespace {

// Keeps the part of a line that runs from `start` on one edge of the square to `end` on
// the opposite edge (those are the other coordinate where the line meets the two edges)
// that lies inside the square.
bool cutToSquare(double start, double end, bool mainIsY, Segment& inside) {
    if ((start < 0.0 && end < 0.0) || (start > kPlotSide && end > kPlotSide)) {
        return false;
    }
    const double rise = end - start;
    const auto cut = [&](double other, Position& at, bool atEnd) {
        double t = atEnd ? 1.0 : 0.0;
        if (other < 0.0 || other > kPlotSide) {
            other = other < 0.0 ? 0.0 : kPlotSide;
            t = (other - start) / rise;
        }
        (mainIsY ? at.y : at.x) = t * kPlotSide;
        (mainIsY ? at.x : at.y) = other;
    };
    cut(start, inside.from, false);
    cut(end, inside.to, true);
    return true;
}

}  // namespace

PlaneLine widen(const LineEquation& line) {
    return {line.kind, static_cast<double>(line.slope), static_cast<double>(line.intercept),
            static_cast<double>(line.abscissa)};
}

double distanceFromLine(const Frame& frame, const PlaneLine& line, double x, double y) {
    switch (line.kind) {
        case LineKind::Vertical:
            return std::fabs(x - line.abscissa) * frame.scale;
        case LineKind::Horizontal:
            return std::fabs(y - line.intercept) * frame.scale;
        case LineKind::General:
            break;
    }
    return std::fabs(line.slope * x + line.intercept - y) / std::sqrt(1 + line.slope * line.slope) * frame.scale;
}

bool clipLine(const Frame& frame, const PlaneLine& line, Segment& inside) {
    if (line.kind == LineKind::Vertical) {
        const double x = frame.x(line.abscissa);
        return cutToSquare(x, x, true, inside);
    }
    const double slope = line.kind == LineKind::General ? line.slope : 0.0;
    // Parametrised along the direction in which the line moves most, where nothing is
    // lost to rounding.
    if (std::fabs(slope) <= 1.0) {
        return cutToSquare(frame.y(slope * frame.left + line.intercept),
                           frame.y(slope * (frame.left + frame.side) + line.intercept), false, inside);
    }
    return cutToSquare(frame.x((frame.top - line.intercept) / slope),
                       frame.x((frame.top - frame.side - line.intercept) / slope), true, inside);
}
