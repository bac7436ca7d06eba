#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "decimal_to_double.h"

namespace {

// The points keep this share of the view free on each side.
constexpr double kMargin = 0.125;
// The view is never narrower than this share of the largest coordinate, so that tick
// labels need few digits; points closer than that share at once show as one.
constexpr double kNarrowestView = 0x1p-16;
constexpr double kViewAroundTheOrigin = 10.0;
constexpr double kCharWidth = 0.6 * kTickFontSize;
constexpr double kLabelGap = 2 * kCharWidth;
// Well inside half a unit, so that the line still meets the markers once the page has
// drawn it with its own rounding.
constexpr double kFaithfulDistance = 0.25;
constexpr double kCloseMarkers = 40.0;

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

struct View {
    double left;  // x at the left edge
    double top;   // y at the top edge
    double side;  // of the square, in the plane's units
    double scale;
    double x(double planeX) const { return (planeX - left) * scale; }
    double y(double planeY) const { return (top - planeY) * scale; }
};

// Square, centred on the points, and taking in the origin when that costs little.
View chooseView(double x1, double y1, double x2, double y2) {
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
        span = kViewAroundTheOrigin / (1 + 2 * kMargin);
    }
    const double side = span * (1 + 2 * kMargin);
    return {(xLow + xHigh) / 2 - side / 2, (yLow + yHigh) / 2 + side / 2, side, kPlotSide / side};
}

void append(Label& label, std::string_view text) {
    const std::size_t n = std::min(text.size(), sizeof label.text - label.length);
    std::memcpy(label.text + label.length, text.data(), n);
    label.length += n;
}

void appendNumber(Label& label, double value, int digits) {
    char text[kNumberTextCapacity];
    append(label, std::string_view(text, formatSignificant(value, digits, text)));
}

// Tick spacings are 1, 2 or 5 times a power of ten, kept as digit and exponent so that
// every tick's value is an exact decimal.
struct Step {
    std::uint64_t digit;
    std::int64_t exponent;
    double value() const { return nearestDouble(digit, 1, exponent); }
    Step next() const {
        return digit == 1 ? Step{2, exponent} : digit == 2 ? Step{5, exponent} : Step{1, exponent + 1};
    }
};

int decimalDigits(std::uint64_t n) {
    int digits = 1;
    for (; n >= 10; n /= 10) {
        ++digits;
    }
    return digits;
}

// The ticks at the multiples of `step` from `low` to `low + side`; `toPosition` places a
// value on the square.
template <typename Position>
std::size_t placeTicks(double low, double side, Step step, Position toPosition, Tick* ticks) {
    const double spacing = step.value();
    const auto first = static_cast<std::int64_t>(std::ceil(low / spacing));
    const auto last = static_cast<std::int64_t>(std::floor((low + side) / spacing));
    std::size_t count = 0;
    for (std::int64_t k = first; k <= last && count < kMaxTicks; ++k) {
        const std::uint64_t digits = static_cast<std::uint64_t>(k < 0 ? -k : k) * step.digit;
        const int digitCount = decimalDigits(digits);
        const double magnitude = nearestDouble(digits, digitCount, step.exponent);
        const double value = k < 0 ? -magnitude : magnitude;
        const double position = toPosition(value);
        if (position < -0.5 || position > kPlotSide + 0.5) {
            continue;  // just outside, where the division above rounded inwards
        }
        Tick& tick = ticks[count++];
        tick = Tick{};
        tick.position = position;
        appendNumber(tick.label, value, digitCount);
    }
    return count;
}

// How wide the widest label is, set in the tick font.
double widestLabel(const Tick* ticks, std::size_t count) {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        longest = std::max(longest, ticks[i].label.length);
    }
    return static_cast<double>(longest) * kCharWidth;
}

// Between two and ten intervals across the view, as many as leave the x labels room, on
// one row if they can, else alternating between two rows.
void chooseTicks(const View& view, Picture& picture) {
    const auto xPosition = [&view](double value) { return view.x(value); };
    const auto yPosition = [&view](double value) { return view.y(value); };
    Step step{1, static_cast<std::int64_t>(std::floor(std::log10(view.side))) - 2};
    while (view.side / step.value() > 10) {
        step = step.next();
    }
    Step chosen = step;
    int rows = 0;
    for (int wanted = 1; wanted <= 2 && rows == 0; ++wanted) {
        for (Step s = step; view.side / s.value() >= 2; s = s.next()) {
            const std::size_t count = placeTicks(view.left, view.side, s, xPosition, picture.xTicks);
            const double room = wanted * s.value() * view.scale;
            if (widestLabel(picture.xTicks, count) + kLabelGap <= room) {
                chosen = s;
                rows = wanted;
                break;
            }
        }
    }
    if (rows == 0) {
        rows = 2;  // nothing leaves room: the widest spacing, on two rows
        while (view.side / chosen.next().value() >= 2) {
            chosen = chosen.next();
        }
    }
    picture.xTickCount = placeTicks(view.left, view.side, chosen, xPosition, picture.xTicks);
    for (std::size_t i = 0; i < picture.xTickCount; ++i) {
        picture.xTicks[i].row = rows == 2 ? static_cast<int>(i % 2) : 0;
    }
    picture.yTickCount = placeTicks(view.top - view.side, view.side, chosen, yPosition, picture.yTicks);
    picture.leftMargin = widestLabel(picture.yTicks, picture.yTickCount) + kLabelGap;
    picture.topMargin = kTickFontSize;
    picture.rightMargin = widestLabel(picture.xTicks, picture.xTickCount) / 2 + kCharWidth;
    picture.bottomMargin = rows * (kTickFontSize + 4) + kTickFontSize;
}

PlottedPoint plotPoint(const View& view, float x, float y) {
    PlottedPoint point;
    point.x = view.x(widen(x));
    point.y = view.y(widen(y));
    char text[kNumberTextCapacity];
    append(point.label, "(");
    append(point.label, std::string_view(text, formatNumber(x, text)));
    append(point.label, ", ");
    append(point.label, std::string_view(text, formatNumber(y, text)));
    append(point.label, ")");
    // The points lie at least kMargin of the side inside the square, so a label above or
    // below stays in it; sideways, it goes towards the middle.
    point.labelLeft = point.x > kPlotSide / 2;
    return point;
}

// How far, in the square's units, the point is from the line the program printed.
double distanceFromLine(const View& view, const PlaneLine& line, double x, double y) {
    switch (line.kind) {
        case LineKind::Vertical:
            return std::fabs(x - line.abscissa) * view.scale;
        case LineKind::Horizontal:
            return std::fabs(y - line.intercept) * view.scale;
        case LineKind::General:
            break;
    }
    return std::fabs(line.slope * x + line.intercept - y) / std::sqrt(1 + line.slope * line.slope) * view.scale;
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
    const auto cut = [&](double other, double* at, bool atEnd) {
        double t = atEnd ? 1.0 : 0.0;
        if (other < 0.0 || other > kPlotSide) {
            other = other < 0.0 ? 0.0 : kPlotSide;
            t = (other - start) / rise;
        }
        at[mainIsY ? 1 : 0] = t * kPlotSide;
        at[mainIsY ? 0 : 1] = other;
    };
    cut(start, picture.lineFrom, false);
    cut(end, picture.lineTo, true);
    return true;
}

// The part of the line inside the square; false when it misses the square.
bool clipLine(const View& view, const PlaneLine& line, Picture& picture) {
    if (line.kind == LineKind::Vertical) {
        const double x = view.x(line.abscissa);
        return cutToSquare(x, x, true, picture);
    }
    const double slope = line.kind == LineKind::General ? line.slope : 0.0;
    // Parametrised along the direction in which the line moves most, where nothing is
    // lost to rounding.
    if (std::fabs(slope) <= 1.0) {
        return cutToSquare(view.y(slope * view.left + line.intercept),
                           view.y(slope * (view.left + view.side) + line.intercept), false, picture);
    }
    return cutToSquare(view.x((view.top - line.intercept) / slope),
                       view.x((view.top - view.side - line.intercept) / slope), true, picture);
}

}  // namespace

Picture drawPicture(float x1, float y1, float x2, float y2, const LineEquation& equation) {
    const View view = chooseView(widen(x1), widen(y1), widen(x2), widen(y2));
    Picture picture;
    picture.points[0] = plotPoint(view, x1, y1);
    picture.points[1] = plotPoint(view, x2, y2);
    // Of two markers close together, the lower one has its label below.
    PlottedPoint& first = picture.points[0];
    PlottedPoint& second = picture.points[1];
    if (std::hypot(first.x - second.x, first.y - second.y) < kCloseMarkers) {
        (second.y >= first.y ? second : first).labelBelow = true;
    }

    chooseTicks(view, picture);
    picture.xAxisShown = view.top >= 0.0 && view.top - view.side <= 0.0;
    picture.xAxisY = view.y(0.0);
    picture.yAxisShown = view.left <= 0.0 && view.left + view.side >= 0.0;
    picture.yAxisX = view.x(0.0);

    const PlaneLine line = widen(equation);
    if (line.kind != LineKind::Vertical && !std::isfinite(line.intercept)) {
        picture.line = LineShown::InterceptNotFinite;
    } else if (distanceFromLine(view, line, widen(x1), widen(y1)) > kFaithfulDistance ||
               distanceFromLine(view, line, widen(x2), widen(y2)) > kFaithfulDistance ||
               !clipLine(view, line, picture)) {
        picture.line = LineShown::RoundingVisible;
    }
    return picture;
}
