#include "picture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

#include "equation_text.h"
#include "point_labels.h"
#include "ticks.h"

namespace {

// The first view leaves this share of its side free between the points and each edge.
constexpr double kFreeAroundPoints = 0.125;
// The view is never narrower than this share of the largest coordinate, so that tick
// labels need few digits; points closer than that share at once show as one.
constexpr double kNarrowestView = 0x1p-16;
constexpr double kViewAroundTheOrigin = 10.0;
// Nor wider than twice the float range, nor narrower than a few smallest subnormals.
constexpr double kWidestView = 0x1p129;
constexpr double kNarrowestSide = 0x1p-140;
// Well inside half a unit, so that the line still meets the markers once the page has
// drawn it with its own rounding.
constexpr double kFaithfulDistance = 0.25;

// 2^(k/8) for k = 0 to 7: one zoom step is an eighth of a doubling. Written out, so that
// every build computes the same views.
constexpr double kEighthsOfADoubling[] = {
    1.0,
    0x1.172b83c7d517bp+0,
    0x1.306fe0a31b715p+0,
    0x1.4bfdad5362a27p+0,
    0x1.6a09e667f3bcdp+0,
    0x1.8ace5422aa0dbp+0,
    0x1.ae89f995ad3adp+0,
    0x1.d5818dcfba487p+0,
};

double zoomFactor(int steps) {
    const int whole = steps >= 0 ? steps / 8 : -((7 - steps) / 8);
    return std::ldexp(kEighthsOfADoubling[steps - 8 * whole], whole);
}

// The line's numbers, widened exactly once: the picture works in double throughout.
struct PlaneLine {
    LineKind kind;
    double slope;
    double intercept;
    double abscissa;
};

PlaneLine widen(const LineEquation& line) {
    return {line.kind, static_cast<double>(line.slope), static_cast<double>(line.intercept),
            static_cast<double>(line.abscissa)};
}

double widen(float value) { return static_cast<double>(value); }

void appendCoordinates(Label& label, float x, float y) {
    char text[kNumberTextCapacity];
    label.append("(");
    label.append(std::string_view(text, formatNumber(x, text)));
    label.append(", ");
    label.append(std::string_view(text, formatNumber(y, text)));
    label.append(")");
}

PlottedPoint plotPoint(const Frame& frame, float x, float y) {
    PlottedPoint point;
    point.at = {frame.x(widen(x)), frame.y(widen(y))};
    point.shown = point.at.x >= 0.0 && point.at.x <= kPlotSide && point.at.y >= 0.0 && point.at.y <= kPlotSide;
    appendCoordinates(point.label.label, x, y);
    return point;
}

// How far, in the square's units, the point is from the line the program printed.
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

// Keeps the part of a line that runs from `start` on one edge of the square to `end` on
// the opposite edge (those are the other coordinate where the line meets the two edges)
// that lies inside the square. Each end is computed along the line's main direction, and
// an end cut by an edge lies on it exactly, however large the numbers it came from.
bool cutToSquare(double start, double end, bool mainIsY, Picture& picture) {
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
    cut(start, picture.lineFrom, false);
    cut(end, picture.lineTo, true);
    return true;
}

// The part of the line inside the square; false when it misses the square.
bool clipLine(const Frame& frame, const PlaneLine& line, Picture& picture) {
    if (line.kind == LineKind::Vertical) {
        const double x = frame.x(line.abscissa);
        return cutToSquare(x, x, true, picture);
    }
    const double slope = line.kind == LineKind::General ? line.slope : 0.0;
    // Parametrised along the direction in which the line moves most, where nothing is
    // lost to rounding.
    if (std::fabs(slope) <= 1.0) {
        return cutToSquare(frame.y(slope * frame.left + line.intercept),
                           frame.y(slope * (frame.left + frame.side) + line.intercept), false, picture);
    }
    return cutToSquare(frame.x((frame.top - line.intercept) / slope),
                       frame.x((frame.top - frame.side - line.intercept) / slope), true, picture);
}

// "Grafico della retta y = 2 * x + 1, per i punti (0, 1) e (1, 3)".
void writeTitle(const LineEquation& line, const TwoPoints& points, Picture& picture) {
    char equation[kEquationTextCapacity];
    picture.title.append("Grafico della retta ");
    picture.title.append(std::string_view(equation, formatEquation(line, equation)));
    picture.title.append(", per i punti ");
    Label first;
    appendCoordinates(first, points.x1, points.y1);
    picture.title.append(first.view());
    picture.title.append(" e ");
    Label second;
    appendCoordinates(second, points.x2, points.y2);
    picture.title.append(second.view());
}

}  // namespace

Frame frameOf(const View& view) {
    const double side = kPlotSide / view.scale;
    return {view.centreX - side / 2, view.centreY + side / 2, side, view.scale};
}

View chooseView(const TwoPoints& points) {
    const double x1 = widen(points.x1);
    const double y1 = widen(points.y1);
    const double x2 = widen(points.x2);
    const double y2 = widen(points.y2);
    double xLow = std::min(x1, x2);
    double xHigh = std::max(x1, x2);
    double yLow = std::min(y1, y2);
    double yHigh = std::max(y1, y2);
    const double pointsSpan = std::max(xHigh - xLow, yHigh - yLow);
    const double spanWithOrigin =
        std::max(std::max(xHigh, 0.0) - std::min(xLow, 0.0), std::max(yHigh, 0.0) - std::min(yLow, 0.0));
    if (pointsSpan == 0.0 || spanWithOrigin <= 3 * pointsSpan) {
        xLow = std::min(xLow, 0.0);
        xHigh = std::max(xHigh, 0.0);
        yLow = std::min(yLow, 0.0);
        yHigh = std::max(yHigh, 0.0);
    }
    const double largest = std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
    double span = std::max({xHigh - xLow, yHigh - yLow, largest * kNarrowestView});
    if (span == 0.0) {
        span = kViewAroundTheOrigin / (1 + 2 * kFreeAroundPoints);
    }
    const double side = span * (1 + 2 * kFreeAroundPoints);
    return {(xLow + xHigh) / 2, (yLow + yHigh) / 2, kPlotSide / side};
}

View nextView(const View& view, const Gesture& gesture) {
    View next = view;
    next.centreX -= gesture.panX / view.scale;
    next.centreY += gesture.panY / view.scale;
    if (gesture.zoomSteps != 0) {
        // The plane's point under the anchor stays there.
        const double fromCentreX = gesture.anchorX - kPlotSide / 2;
        const double fromCentreY = gesture.anchorY - kPlotSide / 2;
        const double anchorX = next.centreX + fromCentreX / view.scale;
        const double anchorY = next.centreY - fromCentreY / view.scale;
        const double narrowest =
            std::max(std::max(std::fabs(anchorX), std::fabs(anchorY)) * kNarrowestView, kNarrowestSide);
        const double side =
            std::clamp(kPlotSide / (view.scale * zoomFactor(gesture.zoomSteps)), narrowest, kWidestView);
        next.scale = kPlotSide / side;
        next.centreX = anchorX - fromCentreX / next.scale;
        next.centreY = anchorY + fromCentreY / next.scale;
    }
    // Nor may the centre wander off beyond the float range.
    constexpr auto kFloatMax = static_cast<double>(FLT_MAX);
    next.centreX = std::clamp(next.centreX, -kFloatMax, kFloatMax);
    next.centreY = std::clamp(next.centreY, -kFloatMax, kFloatMax);
    return next;
}

Picture layOutPicture(const TwoPoints& points, const LineEquation& line, const View& view) {
    const Frame frame = frameOf(view);
    Picture picture;
    picture.view = view;
    picture.points[0] = plotPoint(frame, points.x1, points.y1);
    picture.points[1] = plotPoint(frame, points.x2, points.y2);
    layOutTicks(frame, picture);
    picture.xAxisShown = frame.top >= 0.0 && frame.top - frame.side <= 0.0;
    picture.xAxisY = frame.y(0.0);
    picture.yAxisShown = frame.left <= 0.0 && frame.left + frame.side >= 0.0;
    picture.yAxisX = frame.x(0.0);

    const PlaneLine plane = widen(line);
    if (plane.kind != LineKind::Vertical && !std::isfinite(plane.intercept)) {
        picture.line = page::LineShown::InterceptNotFinite;
        picture.note.append("Retta non disegnata: la sua intercetta è troppo grande per essere rappresentata.");
    } else if (distanceFromLine(frame, plane, widen(points.x1), widen(points.y1)) > kFaithfulDistance ||
               distanceFromLine(frame, plane, widen(points.x2), widen(points.y2)) > kFaithfulDistance) {
        picture.line = page::LineShown::RoundingVisible;
        picture.note.append(
            "Retta non disegnata: a questa scala gli arrotondamenti dell'equazione la staccherebbero dai punti.");
    } else if (!clipLine(frame, plane, picture)) {
        picture.line = page::LineShown::OutOfView;
        picture.note.append("La retta passa fuori da questa vista.");
    }
    const Segment drawn{picture.lineFrom, picture.lineTo};
    placePointLabels(picture.points, picture.line == page::LineShown::Drawn ? &drawn : nullptr);
    writeTitle(line, points, picture);
    return picture;
}
