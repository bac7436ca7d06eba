#include "page/view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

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
// How near a limit a view counts as having reached it.
constexpr double kAtTheLimit = 1.0001;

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

double widen(float value) { return static_cast<double>(value); }

// The narrowest side a view may have around coordinates as large as `largest`: its ticks,
// a tenth of the side apart at the closest, must still print differently with the digits
// that tell floats apart.
double narrowestSide(double largest) {
    if (!(largest > 0.0)) {
        return kNarrowestSide;
    }
    const auto exponent = static_cast<int>(std::floor(std::log10(largest)));
    return std::max(kNarrowestSide, std::pow(10.0, exponent - kDigitsTellingFloatsApart + 2));
}

}  // namespace

Frame frameOf(const View& view) {
    const double side = kPlotSide / view.scale;
    return {view.centreX - side / 2, view.centreY + side / 2, side, view.scale};
}

// The square view, centred on what it must show, with a share of its side free around it.
View viewAround(double xLow, double xHigh, double yLow, double yHigh, double largest) {
    double span = std::max({xHigh - xLow, yHigh - yLow, largest * kNarrowestView});
    if (span == 0.0) {
        span = kViewAroundTheOrigin / (1 + 2 * kFreeAroundPoints);
    }
    const double side = std::min(span * (1 + 2 * kFreeAroundPoints), kWidestView);
    return {(xLow + xHigh) / 2, (yLow + yHigh) / 2, kPlotSide / side};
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
    return viewAround(xLow, xHigh, yLow, yHigh, largest);
}

View viewTakingIn(const TwoPoints& points, const float* others, std::size_t otherCount) {
    // The origin and the two points, then the others, as (x, y) pairs.
    double xLow = std::min({0.0, widen(points.x1), widen(points.x2)});
    double xHigh = std::max({0.0, widen(points.x1), widen(points.x2)});
    double yLow = std::min({0.0, widen(points.y1), widen(points.y2)});
    double yHigh = std::max({0.0, widen(points.y1), widen(points.y2)});
    for (std::size_t i = 0; i + 1 < otherCount; i += 2) {
        xLow = std::min(xLow, widen(others[i]));
        xHigh = std::max(xHigh, widen(others[i]));
        yLow = std::min(yLow, widen(others[i + 1]));
        yHigh = std::max(yHigh, widen(others[i + 1]));
    }
    const double largest = std::max({std::fabs(xLow), std::fabs(xHigh), std::fabs(yLow), std::fabs(yHigh)});
    return viewAround(xLow, xHigh, yLow, yHigh, largest);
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

bool canZoomIn(const View& view) {
    const double side = kPlotSide / view.scale;
    return side > narrowestSide(std::max(std::fabs(view.centreX), std::fabs(view.centreY))) * kAtTheLimit;
}

bool canZoomOut(const View& view) { return kPlotSide / view.scale < kWidestView / kAtTheLimit; }
