#include "point_labels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

// Space kept between a label and its own marker, beside it and at a corner.
constexpr double kBesideGap = kMarkerRadius + 3;
constexpr double kCornerGap = kMarkerRadius + 2;
// Space kept around the other marker and the other label.
constexpr double kClearance = 2;

struct Box {
    double left;
    double top;
    double right;
    double bottom;
};

// The places around a marker, as which side of it the label goes: -1 left or above, 1
// right or below, 0 centred on it.
struct Place {
    int across;
    int down;
};

// In order of preference for a marker in the left half, where the label goes towards the
// middle: above right first, as a reader expects, then around from there. A marker in the
// right half takes them mirrored.
constexpr Place kPlaces[] = {{1, -1}, {1, 1}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {-1, 0}};
constexpr std::size_t kPlaceCount = sizeof kPlaces / sizeof kPlaces[0];

double labelWidth(const PlacedText& text) { return static_cast<double>(text.label.length) * kCharWidth; }

Box boxAt(const Position& marker, Place place, double width) {
    const bool corner = place.across != 0 && place.down != 0;
    const double gap = corner ? kCornerGap : kBesideGap;
    const double height = kTextAscent + kTextDescent;
    Box box{};
    box.left = place.across > 0 ? marker.x + gap : place.across < 0 ? marker.x - gap - width : marker.x - width / 2;
    box.top = place.down > 0 ? marker.y + gap : place.down < 0 ? marker.y - gap - height : marker.y - height / 2;
    // A label above or below that sticks out of the square slides back in along the edge,
    // over its marker; so does one beside it that sticks out at the top or the bottom.
    if (place.down != 0) {
        box.left = std::clamp(box.left, 0.0, std::max(kPlotSide - width, 0.0));
    } else {
        box.top = std::clamp(box.top, 0.0, std::max(kPlotSide - height, 0.0));
    }
    box.right = box.left + width;
    box.bottom = box.top + height;
    return box;
}

// The text anchored at the end nearest its marker, so that a font a little wider or
// narrower than reckoned still starts or ends where it should.
void setText(PlacedText& text, const Box& box, Place place) {
    const double baseline = box.bottom - kTextDescent;
    if (place.across > 0) {
        text.at = {box.left, baseline};
        text.anchor = page::Anchor::Start;
    } else if (place.across < 0) {
        text.at = {box.right, baseline};
        text.anchor = page::Anchor::End;
    } else {
        text.at = {(box.left + box.right) / 2, baseline};
        text.anchor = page::Anchor::Middle;
    }
}

double distance(const Box& box, const Position& p) {
    const double dx = std::fmax(std::fmax(box.left - p.x, p.x - box.right), 0.0);
    const double dy = std::fmax(std::fmax(box.top - p.y, p.y - box.bottom), 0.0);
    return std::hypot(dx, dy);
}

bool inside(const Box& box) {
    return box.left >= 0.0 && box.top >= 0.0 && box.right <= kPlotSide && box.bottom <= kPlotSide;
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right + kClearance && b.left < a.right + kClearance && a.top < b.bottom + kClearance &&
           b.top < a.bottom + kClearance;
}

Place preferred(const Position& marker, std::size_t rank) {
    const Place place = kPlaces[rank];
    return marker.x > kPlotSide / 2 ? Place{-place.across, place.down} : place;
}

// How much the label of `own` is wanted at the place of rank `rank`, lower being better.
// Markers closer than a label's width apart take their labels away from each other, so
// that neither label reaches towards the other marker; farther apart, the order above.
double preference(const Position& own, const Position& other, std::size_t rank, double reach) {
    const double dx = own.x - other.x;
    const double dy = own.y - other.y;
    const double apart = std::hypot(dx, dy);
    if (apart == 0.0 || apart > reach) {
        return static_cast<double>(rank);
    }
    const Place place = preferred(own, rank);
    const double length = std::hypot(place.across, place.down);
    const double away = (dx * place.across + dy * place.down) / (apart * length);  // from -1 to 1
    return (1 - away) * static_cast<double>(kPlaceCount - 1) / 2 + static_cast<double>(rank) / 100;
}

// Whether the segment from `from` to `to` passes through the box (Liang and Barsky's
// clipping of the segment's parameter range against each side in turn).
bool crosses(const Box& box, const Segment& segment) {
    const double dx = segment.to.x - segment.from.x;
    const double dy = segment.to.y - segment.from.y;
    double low = 0.0;
    double high = 1.0;
    const double steps[4][2] = {{-dx, segment.from.x - box.left},
                                {dx, box.right - segment.from.x},
                                {-dy, segment.from.y - box.top},
                                {dy, box.bottom - segment.from.y}};
    for (const auto& [step, room] : steps) {
        if (step == 0.0) {
            if (room < 0.0) {
                return false;
            }
        } else if (step < 0.0) {
            low = std::max(low, room / step);
        } else {
            high = std::min(high, room / step);
        }
    }
    return low <= high;
}

// A label over the line is hard to read, but allowed where nothing else fits.
constexpr double kOverTheLine = 4;

// Each broken rule costs more than any amount of preference, so the best arrangement is
// the most preferred of those that break none, or else of those that break fewest.
constexpr double kRuleBroken = 1000;

double cost(const Box& own, const Box& other, const Position& ownMarker, const Position& otherMarker,
            bool markersApart) {
    double broken = 0;
    if (!inside(own)) {
        broken += 1;
    }
    if (distance(own, otherMarker) < kMarkerRadius + kClearance) {
        broken += 1;
    }
    if (markersApart && distance(own, ownMarker) >= distance(own, otherMarker)) {
        broken += 1;
    }
    if (overlap(own, other)) {
        broken += 0.5;  // counted from both sides
    }
    return broken * kRuleBroken;
}

}  // namespace

void placePointLabels(PlottedPoint (&points)[2], const Segment* line) {
    const auto overLine = [line](const Box& box) {
        return line != nullptr && crosses(box, *line) ? kOverTheLine : 0.0;
    };
    PlottedPoint& first = points[0];
    PlottedPoint& second = points[1];
    if (!first.shown || !second.shown) {
        for (PlottedPoint& point : points) {
            if (!point.shown) {
                continue;
            }
            // Alone: the most preferred place inside the square, off the line if it can be.
            std::size_t chosen = 0;
            double best = std::numeric_limits<double>::infinity();
            for (std::size_t rank = 0; rank < kPlaceCount; ++rank) {
                const Box box = boxAt(point.at, preferred(point.at, rank), labelWidth(point.label));
                const double total = (inside(box) ? 0.0 : kRuleBroken) + overLine(box) + static_cast<double>(rank);
                if (total < best) {
                    best = total;
                    chosen = rank;
                }
            }
            const Place place = preferred(point.at, chosen);
            setText(point.label, boxAt(point.at, place, labelWidth(point.label)), place);
        }
        return;
    }

    // Markers that overlap read as one: then only the labels' own rules apply.
    const bool markersApart = std::hypot(first.at.x - second.at.x, first.at.y - second.at.y) >= 2 * kMarkerRadius;
    const double reach = std::max(labelWidth(first.label), labelWidth(second.label)) + 2 * kBesideGap;
    double best = std::numeric_limits<double>::infinity();
    std::size_t bestFirst = 0;
    std::size_t bestSecond = 0;
    for (std::size_t i = 0; i < kPlaceCount; ++i) {
        const Box a = boxAt(first.at, preferred(first.at, i), labelWidth(first.label));
        for (std::size_t j = 0; j < kPlaceCount; ++j) {
            const Box b = boxAt(second.at, preferred(second.at, j), labelWidth(second.label));
            // Ties go to the first point's preference.
            const double total = cost(a, b, first.at, second.at, markersApart) +
                                 cost(b, a, second.at, first.at, markersApart) + overLine(a) + overLine(b) +
                                 preference(first.at, second.at, i, reach) * (1 + 1.0 / 1024) +
                                 preference(second.at, first.at, j, reach);
            if (total < best) {
                best = total;
                bestFirst = i;
                bestSecond = j;
            }
        }
    }
    for (auto [point, rank] : {std::pair{&first, bestFirst}, std::pair{&second, bestSecond}}) {
        const Place place = preferred(point->at, rank);
        setText(point->label, boxAt(point->at, place, labelWidth(point->label)), place);
    }
}
