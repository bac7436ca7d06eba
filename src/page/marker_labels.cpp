#include "page/marker_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Space kept between a label and its own marker, beside it and at a corner, and around the
// other markers and labels, in markers' radii.
constexpr double kBesideGap = 1.75;
constexpr double kCornerGap = 1.5;
constexpr double kClearance = 0.5;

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

Place placeOf(const Position& marker, std::size_t rank) {
    const Place place = kPlaces[rank];
    return marker.x > kPlotSide / 2 ? Place{-place.across, place.down} : place;
}

double labelWidth(const Marker& m, const Typography& type) {
    return static_cast<double>(m.label.label.length) * type.charWidth;
}

// `farther`: how much farther from its marker than usual, where no place near it will do.
Box boxAt(const Position& marker, Place place, double width, const Typography& type, double farther) {
    const bool corner = place.across != 0 && place.down != 0;
    const double gap = (corner ? kCornerGap : kBesideGap) * type.markerRadius + farther;
    const double height = type.ascent + type.descent;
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
void setText(PlacedText& text, const Box& box, Place place, const Typography& type) {
    const double baseline = box.bottom - type.descent;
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

double distance(const Position& a, const Position& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool inside(const Box& box) {
    return box.left >= 0.0 && box.top >= 0.0 && box.right <= kPlotSide && box.bottom <= kPlotSide;
}

bool overlap(const Box& a, const Box& b, double clearance) {
    return a.left < b.right + clearance && b.left < a.right + clearance && a.top < b.bottom + clearance &&
           b.top < a.bottom + clearance;
}

// Whether the segment passes through the box (Liang and Barsky's clipping of the segment's
// parameter range against each side in turn).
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

// Each broken rule costs more than any amount of preference, so the best arrangement is
// the most preferred of those that break none, or else of those that break fewest. A label
// over the line breaks a rule; one over an axis is hard to read, but allowed where nothing
// else fits.
constexpr double kRuleBroken = 1000;
// The places tried around a marker: beside it, then farther out.
constexpr int kRings = 3;
constexpr double kOverAnAxis = 4;

struct Candidate {
    Box box;
    Place place;
    double cost;  // of the rules about its own marker, the other markers and the line, and of preference
};

// How much the label of marker `own` is wanted at the place of rank `rank`, lower being
// better. Beside its nearest other marker, closer than a label's width, a label goes away
// from it, so that it does not reach towards it; farther apart, the order of kPlaces.
double preference(const Position& own, const Position* nearest, std::size_t rank, double reach) {
    if (nearest == nullptr) {
        return static_cast<double>(rank);
    }
    const double dx = own.x - nearest->x;
    const double dy = own.y - nearest->y;
    const double apart = std::hypot(dx, dy);
    if (apart == 0.0 || apart > reach) {
        return static_cast<double>(rank);
    }
    const Place place = placeOf(own, rank);
    const double length = std::hypot(place.across, place.down);
    const double away = (dx * place.across + dy * place.down) / (apart * length);  // from -1 to 1
    return (1 - away) * static_cast<double>(kPlaceCount - 1) / 2 + static_cast<double>(rank) / 100;
}

// The search for the cheapest arrangement of the labels, one place each. Of those that cost
// the same, the first in the order of `ranks` counted up with the first label's rank going
// fastest is chosen: the order an odometer counts in, over all 8^4 = 4096 of them at most.
struct Search {
    const Candidate (*candidates)[kPlaceCount];
    std::size_t count;
    double clearance;
    double cheapest[kMarkers];  // the cost of each label's cheapest place
    std::size_t ranks[kMarkers];
    std::size_t best[kMarkers];
    double bestCost;
};

// What an arrangement costs, always summed in this order: each label's place, then a
// broken rule for each earlier label that it overlaps.
double arrangementCost(const Search& s) {
    double total = 0;
    for (std::size_t k = 0; k < s.count; ++k) {
        const Candidate& own = s.candidates[k][s.ranks[k]];
        total += own.cost;
        for (std::size_t other = 0; other < k; ++other) {
            if (overlap(own.box, s.candidates[other][s.ranks[other]].box, s.clearance)) {
                total += kRuleBroken;
            }
        }
    }
    return total;
}

// No arrangement that keeps the ranks of the labels from `placed` on costs less than this:
// the same sum, in the same order, with the labels before `placed` at their cheapest and no
// overlaps counted. Every cost is 0 or more, and rounding never makes a sum of terms that
// are each no larger come out larger, so the bound holds to the last bit, and leaving out
// what cannot come cheaper than the best so far changes neither the choice nor its cost.
double lowestCost(const Search& s, std::size_t placed) {
    double total = 0;
    for (std::size_t k = 0; k < s.count; ++k) {
        total += k < placed ? s.cheapest[k] : s.candidates[k][s.ranks[k]].cost;
    }
    return total;
}

// Tries every place for the labels before `unplaced`, the last of them slowest, as the
// odometer counts: all arrangements in order, but for those the bound rules out.
void arrange(Search& s, std::size_t unplaced) {
    if (unplaced == 0) {
        const double total = arrangementCost(s);
        if (total < s.bestCost) {
            s.bestCost = total;
            std::copy_n(s.ranks, s.count, s.best);
        }
        return;
    }
    const std::size_t k = unplaced - 1;
    for (std::size_t rank = 0; rank < kPlaceCount; ++rank) {
        s.ranks[k] = rank;
        if (!(lowestCost(s, k) >= s.bestCost)) {
            arrange(s, k);
        }
    }
}

}  // namespace

int placeMarkerLabels(Marker (&markers)[kMarkers], const Typography& type, const Segment* lines, std::size_t lineCount,
                      bool drawnLine) {
    std::size_t shown[kMarkers];
    std::size_t count = 0;
    for (std::size_t i = 0; i < kMarkers; ++i) {
        if (markers[i].shown) {
            shown[count++] = i;
        }
    }
    double reach = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        reach = std::max(reach, labelWidth(markers[shown[k]], type) + 2 * kBesideGap * type.markerRadius);
    }

    Candidate candidates[kMarkers][kPlaceCount];
    for (std::size_t k = 0; k < count; ++k) {
        const Marker& own = markers[shown[k]];
        const Position* nearest = nullptr;
        for (std::size_t other = 0; other < count; ++other) {
            const Position& at = markers[shown[other]].at;
            if (other != k && (nearest == nullptr || distance(own.at, at) < distance(own.at, *nearest))) {
                nearest = &at;
            }
        }
        // The places beside the marker, or a label's height or two farther out where none of
        // those keeps every rule on its own (a marker in a corner the line runs into); where
        // no ring has such a place, those beside it.
        const double height = type.ascent + type.descent;
        const auto tryRing = [&](int ring) {
            bool someClear = false;
            for (std::size_t rank = 0; rank < kPlaceCount; ++rank) {
                Candidate& c = candidates[k][rank];
                c.place = placeOf(own.at, rank);
                c.box = boxAt(own.at, c.place, labelWidth(own, type), type, ring * height);
                // Outside the square a label is lost: worse than any other rule broken.
                double broken = inside(c.box) ? 0 : 3;
                for (std::size_t other = 0; other < count; ++other) {
                    if (other == k) {
                        continue;
                    }
                    const Position& at = markers[shown[other]].at;
                    if (distance(c.box, at) < type.markerRadius * (1 + kClearance)) {
                        broken += 1;
                    }
                    // Markers that overlap read as one; apart, the label must be nearer its own.
                    if (distance(own.at, at) >= 2 * type.markerRadius &&
                        distance(c.box, own.at) >= distance(c.box, at)) {
                        broken += 1;
                    }
                }
                double overAxes = 0.0;
                for (std::size_t l = 0; l < lineCount; ++l) {
                    if (crosses(c.box, lines[l])) {
                        overAxes += l == 0 && drawnLine ? 0.0 : kOverAnAxis;
                        broken += l == 0 && drawnLine ? 1 : 0;
                    }
                }
                someClear = someClear || broken == 0;
                // Ties go to the earlier marker's preference.
                c.cost = broken * kRuleBroken + overAxes +
                         preference(own.at, nearest, rank, reach) * (1 + static_cast<double>(count - k) / 1024);
            }
            return someClear;
        };
        bool found = false;
        for (int ring = 0; ring < kRings && !found; ++ring) {
            found = tryRing(ring);
        }
        if (!found) {
            tryRing(0);
        }
    }

    Search search{};
    search.candidates = candidates;
    search.count = count;
    search.clearance = kClearance * type.markerRadius;
    search.bestCost = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < count; ++k) {
        search.cheapest[k] = std::numeric_limits<double>::infinity();
        for (const Candidate& c : candidates[k]) {
            search.cheapest[k] = std::fmin(search.cheapest[k], c.cost);
        }
    }
    arrange(search, count);
    for (std::size_t k = 0; k < count; ++k) {
        const Candidate& c = candidates[k][search.best[k]];
        setText(markers[shown[k]].label, c.box, c.place, type);
    }
    return static_cast<int>(search.bestCost / kRuleBroken);
}
