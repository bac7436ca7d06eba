#include "page/picture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <string_view>

#include "page/marker_labels.h"
#include "page/ticks.h"
#include "program/double_extended.h"
#include "program/equation_text.h"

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
// Nine significant digits tell any two floats apart; labels never need more, nor fewer
// than the program's six.
constexpr int kFewestLabelDigits = 6;
constexpr int kMostLabelDigits = 9;
// The smallest size at which a text may come out on the screen, in CSS pixels, and the
// size the picture's texts take where the page has room for it at one pixel a unit.
constexpr double kSmallestShownFont = 10.25;
constexpr double kFontSize = 11.0;
constexpr double kMarkerRadius = 4.0;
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
constexpr int kStepsPerDoubling = page::kZoomStepsPerDoubling;
static_assert(std::size(kEighthsOfADoubling) == kStepsPerDoubling, "one factor for each step of a doubling");

double zoomFactor(int steps) {
    const int whole = steps >= 0 ? steps / kStepsPerDoubling : -((kStepsPerDoubling - 1 - steps) / kStepsPerDoubling);
    return std::ldexp(kEighthsOfADoubling[steps - kStepsPerDoubling * whole], whole);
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

// The decimal exponent of |value|: 10^e <= |value| < 10^(e+1), near enough for a digit count.
int decimalExponent(double value) { return static_cast<int>(std::floor(std::log10(std::fabs(value)))); }

// A coordinate with as many significant digits as the ticks have places: its last digit in
// the ticks' last place, so that a label never contradicts the axis beside it.
void appendCoordinate(Label& label, float value, int tickExponent) {
    int digits = kFewestLabelDigits;
    if (value != 0.0f) {
        digits = std::clamp(decimalExponent(widen(value)) - tickExponent + 1, kFewestLabelDigits, kMostLabelDigits);
    }
    char text[kNumberTextCapacity];
    label.append(std::string_view(text, formatSignificant(widen(value), digits, text)));
}

void appendCoordinates(Label& label, float x, float y, int tickExponent) {
    label.append("(");
    appendCoordinate(label, x, tickExponent);
    label.append(", ");
    appendCoordinate(label, y, tickExponent);
    label.append(")");
}

Marker markerAt(const Frame& frame, page::Role role, float x, float y, int tickExponent) {
    Marker marker;
    marker.role = role;
    marker.at = {frame.x(widen(x)), frame.y(widen(y))};
    marker.shown = marker.at.x >= 0.0 && marker.at.x <= kPlotSide && marker.at.y >= 0.0 && marker.at.y <= kPlotSide;
    appendCoordinates(marker.label.label, x, y, tickExponent);
    return marker;
}

// Where the line crosses the axes: (0, q) with the program's own intercept, and (-q/m, 0)
// worked out as the program works, in 64-bit arithmetic rounded to float once; for a
// vertical line, (a, 0). A crossing that is one of the points, that is the other crossing,
// that is not finite, or that is a whole axis is left out.
void addIntercepts(const Frame& frame, const LineEquation& line, const TwoPoints& points, int tickExponent,
                   Picture& picture) {
    const auto isGiven = [&points](float x, float y) {
        return (x == points.x1 && y == points.y1) || (x == points.x2 && y == points.y2);
    };
    bool yShown = false;
    if (line.kind != LineKind::Vertical && std::isfinite(line.intercept) && !isGiven(0.0f, line.intercept)) {
        picture.markers[kYIntercept] = markerAt(frame, page::Role::Intercept, 0.0f, line.intercept, tickExponent);
        yShown = true;
    }
    float x = 0.0f;
    if (line.kind == LineKind::Vertical) {
        x = line.abscissa;
    } else if (line.kind == LineKind::General && std::isfinite(line.intercept)) {
        DoubleExtended minusIntercept = extend(line.intercept);
        minusIntercept.negative = !minusIntercept.negative;
        x = roundToFloat(divide(minusIntercept, extend(line.slope)));
    } else {
        return;
    }
    const bool sameAsY = yShown && x == 0.0f && line.intercept == 0.0f;
    if (std::isfinite(x) && !sameAsY && !isGiven(x, 0.0f)) {
        picture.markers[kXIntercept] = markerAt(frame, page::Role::Intercept, x, 0.0f, tickExponent);
    }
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

// A crossing is marked only where it is worth a label of its own: where its float value
// lies on the drawn line at this scale (as the points must), and clear of the points,
// beside which it would leave no room to tell the labels apart.
void keepWorthwhileIntercepts(const Frame& frame, const LineEquation& line, Picture& picture) {
    const PlaneLine plane = widen(line);
    const double clear = 3 * picture.type.fontSize;
    for (const std::size_t i : {kYIntercept, kXIntercept}) {
        Marker& crossing = picture.markers[i];
        if (!crossing.shown) {
            continue;
        }
        const double x = frame.left + crossing.at.x / frame.scale;
        const double y = frame.top - crossing.at.y / frame.scale;
        bool keep = i == kYIntercept || distanceFromLine(frame, plane, x, y) <= kFaithfulDistance;
        for (std::size_t point = 0; point < 2; ++point) {
            const Marker& p = picture.markers[point];
            if (p.shown && std::hypot(p.at.x - crossing.at.x, p.at.y - crossing.at.y) < clear) {
                keep = false;
            }
        }
        crossing.shown = keep;
    }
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
    // The points as the program prints them.
    char text[kNumberTextCapacity];
    const auto point = [&](float x, float y) {
        picture.title.append("(");
        picture.title.append(std::string_view(text, formatNumber(x, text)));
        picture.title.append(", ");
        picture.title.append(std::string_view(text, formatNumber(y, text)));
        picture.title.append(")");
    };
    point(points.x1, points.y1);
    picture.title.append(" e ");
    point(points.x2, points.y2);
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

// The narrowest side a view may have around coordinates as large as `largest`: its ticks,
// a tenth of the side apart at the closest, must still print differently with nine digits.
double narrowestSide(double largest) {
    if (!(largest > 0.0)) {
        return kNarrowestSide;
    }
    return std::max(kNarrowestSide, std::pow(10.0, decimalExponent(largest) - kMostLabelDigits + 2));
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
        const double oldSide = kPlotSide / view.scale;
        const double narrowest = std::min(narrowestSide(std::max(std::fabs(anchorX), std::fabs(anchorY))), oldSide);
        const double side = std::clamp(kPlotSide / (view.scale * zoomFactor(gesture.zoomSteps)), narrowest,
                                       std::max(kWidestView, oldSide));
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

Typography typographyOf(double fontSize) {
    Typography type;
    type.fontSize = fontSize;
    type.charWidth = 0.6 * fontSize;
    type.ascent = 0.8 * fontSize;
    type.descent = 0.25 * fontSize;
    type.markerRadius = kMarkerRadius * fontSize / kFontSize;
    return type;
}

namespace {

Picture layOutIn(const TwoPoints& points, const LineEquation& line, const View& view, const Typography& type) {
    const Frame frame = frameOf(view);
    Picture picture;
    picture.view = view;
    picture.type = type;
    const double side = frame.side;
    picture.canZoomIn = side > narrowestSide(std::max(std::fabs(view.centreX), std::fabs(view.centreY))) * 1.0001;
    picture.canZoomOut = side < kWidestView / 1.0001;

    layOutTicks(frame, picture);
    picture.xAxisShown = frame.top >= 0.0 && frame.top - frame.side <= 0.0;
    picture.xAxisY = frame.y(0.0);
    picture.yAxisShown = frame.left <= 0.0 && frame.left + frame.side >= 0.0;
    picture.yAxisX = frame.x(0.0);

    picture.markers[0] = markerAt(frame, page::Role::Point, points.x1, points.y1, picture.tickExponent);
    picture.markers[1] = markerAt(frame, page::Role::Point, points.x2, points.y2, picture.tickExponent);
    addIntercepts(frame, line, points, picture.tickExponent, picture);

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
    if (picture.line == page::LineShown::Drawn) {
        keepWorthwhileIntercepts(frame, line, picture);
    } else {
        picture.markers[kYIntercept].shown = false;
        picture.markers[kXIntercept].shown = false;
    }
    // The crossings give way where their labels would leave the points' unreadable.
    Segment lines[3];
    std::size_t lineCount = 0;
    if (picture.line == page::LineShown::Drawn) {
        lines[lineCount++] = {picture.lineFrom, picture.lineTo};
    }
    if (picture.xAxisShown) {
        lines[lineCount++] = {{0.0, picture.xAxisY}, {kPlotSide, picture.xAxisY}};
    }
    if (picture.yAxisShown) {
        lines[lineCount++] = {{picture.yAxisX, 0.0}, {picture.yAxisX, kPlotSide}};
    }
    for (const std::size_t crossing : {kXIntercept, kYIntercept}) {
        if (placeMarkerLabels(picture.markers, picture.type, lines, lineCount) == 0) {
            break;
        }
        picture.markers[crossing].shown = false;
    }
    placeMarkerLabels(picture.markers, picture.type, lines, lineCount);
    writeTitle(line, points, picture);
    return picture;
}

}  // namespace

double unitsPerPixel(const Picture& picture, double availableWidth) {
    return availableWidth > 0.0 && picture.bounds.width > availableWidth ? picture.bounds.width / availableWidth : 1.0;
}

Picture layOutPicture(const TwoPoints& points, const LineEquation& line, const View& view, double availableWidth) {
    // Shown smaller than one pixel a unit, the texts grow until they come out large enough;
    // larger texts need more room around the square, so this settles in a few rounds.
    double fontSize = kFontSize;
    Picture picture = layOutIn(points, line, view, typographyOf(fontSize));
    for (int round = 0; round < 4; ++round) {
        const double shown = fontSize / unitsPerPixel(picture, availableWidth);
        if (shown >= kSmallestShownFont) {
            break;
        }
        fontSize *= kSmallestShownFont / shown;
        picture = layOutIn(points, line, view, typographyOf(fontSize));
    }
    return picture;
}
