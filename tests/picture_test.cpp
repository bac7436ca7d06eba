// The picture of the line, checked as a reader of it would: the tick labels (read back with
// strtod) say where each value lies, and the points, the axes and the line must lie there;
// the points' labels must say which marker they belong to; and a gesture must move the
// view as the hand moved.
#include "page/picture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

#include "page/crossings.h"
#include "portable_generators.h"
#include "program/line_equation.h"

namespace {

std::string text(const Label& label) { return std::string(label.text, label.length); }

double valueOf(const Tick& tick) { return std::strtod(text(tick.label.label).c_str(), nullptr); }

Picture firstPicture(float x1, float y1, float x2, float y2, double availableWidth = 0) {
    const TwoPoints points{x1, y1, x2, y2};
    return layOutPicture(points, solveLine(x1, y1, x2, y2), chooseView(points), availableWidth);
}

// The map from the plane to the square that two ticks of an axis imply.
struct Scale {
    double value0, position0, unitsPerValue;
    double at(double value) const { return position0 + (value - value0) * unitsPerValue; }
};

Scale scaleOf(const Tick* ticks, std::size_t count) {
    const Tick& first = ticks[0];
    const Tick& last = ticks[count - 1];
    return {valueOf(first), first.position, (last.position - first.position) / (valueOf(last) - valueOf(first))};
}

// Distance of a point from the infinite line through the drawn segment.
double distanceFromDrawnLine(const Picture& picture, const Position& p) {
    const double dx = picture.drawn.to.x - picture.drawn.from.x;
    const double dy = picture.drawn.to.y - picture.drawn.from.y;
    return std::fabs(dy * (p.x - picture.drawn.from.x) - dx * (p.y - picture.drawn.from.y)) / std::hypot(dx, dy);
}

bool onTheBorder(const Position& at) {
    const auto edge = [](double v) { return std::fabs(v) < 1e-6 || std::fabs(v - kPlotSide) < 1e-6; };
    return edge(at.x) || edge(at.y);
}

// Everything a reader relies on in any view; `where` names the case in failures.
void checkPicture(const TwoPoints& p, const Picture& picture, const std::string& where) {
    SCOPED_TRACE(where);
    const LineEquation line = solveLine(p.x1, p.y1, p.x2, p.y2);

    ASSERT_GE(picture.ticks.x.count, 2u);
    ASSERT_GE(picture.ticks.y.count, 2u);
    // Ticks at multiples of 1, 2 or 5 times a power of ten, evenly spaced, labels distinct.
    for (const auto& [ticks, count] : {std::pair{picture.ticks.x.ticks, picture.ticks.x.count},
                                       std::pair{picture.ticks.y.ticks, picture.ticks.y.count}}) {
        std::set<std::string> labels;
        const double spacing = valueOf(ticks[1]) - valueOf(ticks[0]);
        const double power = std::pow(10.0, std::floor(std::log10(spacing) + 1e-9));
        const double digit = std::round(spacing / power);
        EXPECT_TRUE(digit == 1 || digit == 2 || digit == 5) << spacing;
        EXPECT_NEAR(spacing / power, digit, 1e-6);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(labels.insert(text(ticks[i].label.label)).second) << text(ticks[i].label.label);
            EXPECT_GE(ticks[i].position, -0.5);
            EXPECT_LE(ticks[i].position, kPlotSide + 0.5);
            const double multiple = valueOf(ticks[i]) / spacing;
            EXPECT_NEAR(multiple, std::round(multiple), 1e-6 * std::max(1.0, std::fabs(multiple)));
        }
    }
    const Scale across = scaleOf(picture.ticks.x.ticks, picture.ticks.x.count);
    const Scale down = scaleOf(picture.ticks.y.ticks, picture.ticks.y.count);
    // One scale on both axes (y grows upwards, positions downwards).
    EXPECT_NEAR(across.unitsPerValue, -down.unitsPerValue, 1e-6 * across.unitsPerValue);
    // The tick labels lie inside the picture's bounds.
    const Bounds& b = picture.bounds;
    for (std::size_t i = 0; i < picture.ticks.x.count; ++i) {
        EXPECT_LE(picture.ticks.x.ticks[i].label.at.y, b.top + b.height);
    }
    for (std::size_t i = 0; i < picture.ticks.y.count; ++i) {
        const double width = static_cast<double>(picture.ticks.y.ticks[i].label.label.length) * picture.type.charWidth;
        EXPECT_GE(picture.ticks.y.ticks[i].label.at.x - width, b.left);
    }

    const float coordinates[2][2] = {{p.x1, p.y1}, {p.x2, p.y2}};
    for (int i = 0; i < 2; ++i) {
        const Marker& point = picture.markers[i];
        const double x = across.at(static_cast<double>(coordinates[i][0]));
        const double y = down.at(static_cast<double>(coordinates[i][1]));
        const bool inView = x >= 0.0 && x <= kPlotSide && y >= 0.0 && y <= kPlotSide;
        if (std::fabs(x) < 1e12 && std::fabs(y) < 1e12) {
            EXPECT_EQ(point.shown, inView) << "point " << i << " at " << x << ", " << y;
        }
        if (point.shown) {
            EXPECT_NEAR(point.at.x, x, 0.05) << "point " << i;
            EXPECT_NEAR(point.at.y, y, 0.05) << "point " << i;
        }
    }
    if (picture.xAxisShown) {
        EXPECT_NEAR(picture.xAxisY, down.at(0.0), 0.05);
    }
    if (picture.yAxisShown) {
        EXPECT_NEAR(picture.yAxisX, across.at(0.0), 0.05);
    }

    if (picture.line == page::LineShown::Drawn) {
        for (const Marker& marker : picture.markers) {
            if (marker.shown) {
                EXPECT_LE(distanceFromDrawnLine(picture, marker.at), 0.5);
            }
        }
        // Across the whole view: both ends on the square's border.
        EXPECT_TRUE(onTheBorder(picture.drawn.from)) << picture.drawn.from.x << " " << picture.drawn.from.y;
        EXPECT_TRUE(onTheBorder(picture.drawn.to)) << picture.drawn.to.x << " " << picture.drawn.to.y;
        EXPECT_EQ(picture.note.length, 0u);
    } else {
        EXPECT_GT(picture.note.length, 0u);
    }
    if (picture.line == page::LineShown::InterceptNotFinite) {
        EXPECT_TRUE(std::isinf(line.intercept));
    }
}

void checkFirstPicture(float x1, float y1, float x2, float y2, const std::string& where) {
    const TwoPoints points{x1, y1, x2, y2};
    const Picture picture = firstPicture(x1, y1, x2, y2);
    checkPicture(points, picture, where);
    // The first view shows both points.
    EXPECT_TRUE(picture.markers[0].shown && picture.markers[1].shown) << where;
}

struct PictureCase {
    const char* label;
    float x1, y1, x2, y2;
    page::LineShown line;
    const char* firstLabel;
    const char* secondLabel;
};

TEST(Picture, Cases) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    using page::LineShown;
    const PictureCase cases[] = {
        {"thirds", 1, 0, 4, 1, LineShown::Drawn, "(1, 0)", "(4, 1)"},
        {"vertical", 2, 3, 2, -7, LineShown::Drawn, "(2, 3)", "(2, -7)"},
        {"horizontal", 1, 2, 3, 2, LineShown::Drawn, "(1, 2)", "(3, 2)"},
        {"a point given twice", 1, 2, 1, 2, LineShown::Drawn, "(1, 2)", "(1, 2)"},
        {"the origin twice", 0, 0, 0, 0, LineShown::Drawn, "(0, 0)", "(0, 0)"},
        {"negative zero", -0.0f, -5, -0.0f, 5, LineShown::Drawn, "(0, -5)", "(0, 5)"},
        // Labels with the digits the ticks need.
        {"far from the origin", 1000000, 0, 1000001, 1, LineShown::Drawn, "(1000000, 0)", "(1000001, 1)"},
        {"smallest subnormals", smallest, 0, 0, smallest, LineShown::Drawn, "(1.4013e-45, 0)", "(0, 1.4013e-45)"},
        {"largest floats", -FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, LineShown::Drawn, "(-3.40282e+38, -3.40282e+38)",
         "(3.40282e+38, 3.40282e+38)"},
        {"mixed magnitudes", smallest, 0, 3e38f, 3e38f, LineShown::Drawn, "(1.4013e-45, 0)", "(3e+38, 3e+38)"},
        {"tiny slope drawn horizontal", 0, 0, 1e30f, 1e-20f, LineShown::Drawn, "(0, 0)", "(1e+30, 1e-20)"},
        {"huge slope drawn vertical", 1, -3e38f, 1.0000001f, 3e38f, LineShown::Drawn, "(1, -3e+38)", "(1, 3e+38)"},
        {"subnormal slope", 0, 0, 1, 1e-40f, LineShown::Drawn, "(0, 0)", "(1, 9.99995e-41)"},
        {"intercept too large", 1.7014118e38f, 1.7014118e38f, 8.507059e37f, 2.5521178e38f,
         LineShown::InterceptNotFinite, "(1.70141e+38, 1.70141e+38)", "(8.50706e+37, 2.55212e+38)"},
        // The intercept, -4285714.15 rounded to the float -4285714, puts the line 0.15 off
        // the points, more than a unit at this scale.
        {"rounding visible", 1000000, 0, 1000007, 30, LineShown::RoundingVisible, "(1e+06, 0)", "(1.00001e+06, 30)"},
    };
    for (const PictureCase& c : cases) {
        checkFirstPicture(c.x1, c.y1, c.x2, c.y2, c.label);
        const Picture picture = firstPicture(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(picture.line, c.line) << c.label;
        EXPECT_EQ(text(picture.markers[0].label.label), c.firstLabel) << c.label;
        EXPECT_EQ(text(picture.markers[1].label.label), c.secondLabel) << c.label;
    }
}

TEST(Picture, TakesInTheOriginWhenItCostsLittle) {
    const Picture near = firstPicture(1, 2, 3, 4);
    EXPECT_TRUE(near.xAxisShown && near.yAxisShown);
    const Picture far = firstPicture(100, 100, 101, 102);
    EXPECT_FALSE(far.xAxisShown || far.yAxisShown);
}

// The text alternative says the line, its points, and what the view shows, which a move
// changes.
TEST(Picture, TitleSaysTheEquationThePointsAndTheView) {
    EXPECT_EQ(firstPicture(1, 0, 4, 1).title.view(),
              "Grafico della retta y = 0.333333 * x + -0.333333, per i punti (1, 0) e (4, 1). In questa vista, con "
              "tacche da -0.5 a 4.5 sull'asse x e da -2 a 3 sull'asse y, si vedono il punto (1, 0), il punto (4, 1) e "
              "l'intersezione con l'asse y (0, -0.333333).");
    EXPECT_EQ(firstPicture(2, 3, 2, -7).title.view(),
              "Grafico della retta x = 2, per i punti (2, 3) e (2, -7). In questa vista, con tacche da -4 a 6 "
              "sull'asse x e da -8 a 4 sull'asse y, si vedono il punto (2, 3), il punto (2, -7) e l'intersezione con "
              "l'asse x (2, 0).");
    // Panned far off: the ticks move, and nothing is in view.
    const TwoPoints points{1, 0, 4, 1};
    Gesture away;
    away.panX = 4000;
    const Picture moved = layOutPicture(points, solveLine(1, 0, 4, 1), nextView(chooseView(points), away), 0);
    EXPECT_EQ(moved.title.view(),
              "Grafico della retta y = 0.333333 * x + -0.333333, per i punti (1, 0) e (4, 1). In questa vista, con "
              "tacche da -50 a -46 sull'asse x e da -2 a 3 sull'asse y, non si vede nessuno dei due punti.");
}

// The equation under the picture, inside its bounds and below everything else, on a page
// of any width, for the longest equations too.
TEST(Picture, CaptionIsTheEquationUnderTheRest) {
    const struct {
        float x1, y1, x2, y2;
        const char* equation;
    } cases[] = {
        {1, 0, 4, 1, "y = 0.333333 * x + -0.333333"},
        {-3.4e38f, -3.4e38f, 3.4e38f, 3.3e38f, "y = 0.985294 * x + -5e+36"},
        {2, 1, 2, 5, "x = 2"},
        {-1.23457e-38f, 3, 1, -3.40282e38f, "y = -3.40282e+38 * x + -1.20102"},
    };
    for (const auto& c : cases) {
        for (const double width : {0.0, 320.0, 200.0}) {
            const Picture p = firstPicture(c.x1, c.y1, c.x2, c.y2, width);
            SCOPED_TRACE(std::string(c.equation) + " at " + std::to_string(width));
            EXPECT_EQ(p.caption.view(), c.equation);
            const Bounds& b = p.bounds;
            const double right = p.captionAt.x + static_cast<double>(p.caption.length) * p.type.charWidth;
            EXPECT_GE(p.captionAt.x, b.left);
            EXPECT_LE(right, b.left + b.width + 1e-9);
            EXPECT_LE(p.captionAt.y + p.type.descent, b.top + b.height + 1e-9);
            EXPECT_GE(p.captionAt.y - p.type.ascent, kPlotSide);
            for (const Marker& m : p.markers) {
                if (m.shown) {
                    EXPECT_LT(m.label.at.y + p.type.descent, p.captionAt.y - p.type.ascent);
                }
            }
        }
    }
}

TEST(Picture, HoldsForRandomPoints) {
    SplitMix64 random{12345};
    for (int i = 0; i < 20000; ++i) {
        const Points p = portablePoints(random);
        checkFirstPicture(p.x1, p.y1, p.x2, p.y2,
                          std::to_string(bitsOf(p.x1)) + " " + std::to_string(bitsOf(p.y1)) + " " +
                              std::to_string(bitsOf(p.x2)) + " " + std::to_string(bitsOf(p.y2)));
        if (HasFailure()) break;
    }
}

// A label's box as the page sets it: a monospace font whose characters are 0.6 of its size
// wide, reaching the typography's ascent above the baseline and its descent below it.
struct Box {
    double left, top, right, bottom;
};

Box boxOf(const PlacedText& text, const Typography& type) {
    const double width = static_cast<double>(text.label.length) * type.charWidth;
    const double left = text.anchor == page::Anchor::Start    ? text.at.x
                        : text.anchor == page::Anchor::Middle ? text.at.x - width / 2
                                                              : text.at.x - width;
    return {left, text.at.y - type.ascent, left + width, text.at.y + type.descent};
}

double distance(const Box& box, const Position& p) {
    const double dx = std::max({box.left - p.x, p.x - box.right, 0.0});
    const double dy = std::max({box.top - p.y, p.y - box.bottom, 0.0});
    return std::hypot(dx, dy);
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the segment passes through the box: sampled finely along its length, which is
// another way than the layout's own clipping.
bool crossedBy(const Box& box, const Segment& s) {
    constexpr int kSamples = 4000;
    for (int i = 0; i <= kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        const double x = s.from.x + t * (s.to.x - s.from.x);
        const double y = s.from.y + t * (s.to.y - s.from.y);
        if (x > box.left && x < box.right && y > box.top && y < box.bottom) return true;
    }
    return false;
}

// Which label belongs to which marker must be plain: each label inside the square, close
// to its own marker, clear of the other markers and of the other labels, and nearer its
// own marker than any other marker that stands apart from it.
// Where labels are wider than the room beside their markers (long numbers on a phone), the
// last rule cannot always be kept, and `nearerRule` is false. Nor, where a label is wider
// than the room on either side of the line, or where two markers overlap on it, can every
// label keep off the line: `lineRule` says whether to hold them to it.
void checkLabels(const Picture& picture, const std::string& where, bool nearerRule = true, bool lineRule = true) {
    SCOPED_TRACE(where);
    const Typography& type = picture.type;
    for (std::size_t i = 0; i < kMarkers; ++i) {
        const Marker& own = picture.markers[i];
        if (!own.shown) continue;
        const Box box = boxOf(own.label, type);
        // Inside the square; one wider than the square, inside the area shown.
        const Bounds& shown = picture.bounds;
        const bool wide = box.right - box.left > kPlotSide;
        EXPECT_GE(box.left, wide ? shown.left - 1e-9 : -1e-9) << "label " << i;
        EXPECT_GE(box.top, -1e-9) << "label " << i;
        EXPECT_LE(box.right, wide ? shown.left + shown.width + 1e-9 : kPlotSide + 1e-9) << "label " << i;
        EXPECT_LE(box.bottom, kPlotSide + 1e-9) << "label " << i;
        EXPECT_GE(distance(box, own.at), type.markerRadius) << "label " << i << " on its own marker";
        if (lineRule && picture.line == page::LineShown::Drawn) {
            EXPECT_FALSE(crossedBy(box, picture.drawn)) << "the line crosses label " << i;
        }
        // Beside its marker, or, where no place beside it keeps every rule (a corner the line
        // runs into), a label's height or two farther out.
        EXPECT_LE(distance(box, own.at), std::sqrt(2.0) * (2 * type.markerRadius + 2 * (type.ascent + type.descent)))
            << "label " << i << " far from its marker";
        for (std::size_t j = 0; j < kMarkers; ++j) {
            const Marker& other = picture.markers[j];
            if (j == i || !other.shown) continue;
            EXPECT_GE(distance(box, other.at), type.markerRadius + 1) << "label " << i << " on marker " << j;
            EXPECT_FALSE(overlap(box, boxOf(other.label, type))) << "labels " << i << " and " << j << " overlap";
            if (nearerRule && std::hypot(own.at.x - other.at.x, own.at.y - other.at.y) >= 2 * type.markerRadius) {
                EXPECT_LT(distance(box, own.at), distance(box, other.at)) << "label " << i << " nearer marker " << j;
            }
        }
    }
}

TEST(MarkerLabels, SayWhichMarkerIsWhose) {
    const struct {
        const char* label;
        float x1, y1, x2, y2;
    } cases[] = {
        {"close in x", -123456.7f, 0.001f, -123456.6f, 0.002f},
        {"close, the second to the left", -430564.9f, 548908.2f, -430567.0f, 548908.5f},
        {"the same point", 1, 2, 1, 2},
        {"one above the other", 5, 5, 5, 5.0001f},
        {"far apart", 1, 0, 4, 1},
        {"long labels side by side", -3.40282e38f, -3.40282e38f, -3.40281e38f, -3.40282e38f},
        {"both intercepts in view", 100, 200, 101, 203},
        {"intercepts near the points", 1, 1, 2, 3},
    };
    for (const auto& c : cases) {
        checkLabels(firstPicture(c.x1, c.y1, c.x2, c.y2), c.label);
        checkLabels(firstPicture(c.x1, c.y1, c.x2, c.y2, 343), std::string(c.label) + ", on a phone", false);
    }
}

// Pairs of points at every distance from the same float to far apart, in every direction,
// at magnitudes across the float range.
TEST(MarkerLabels, HoldForGeneratedClosePairs) {
    SplitMix64 random{2026};
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const std::uint64_t r = random.next();
        const double magnitude = std::ldexp(1.0, static_cast<int>(r % 200) - 100);
        const double x = magnitude * (static_cast<double>(random.next() % 2000) / 1000 - 1);
        const double y = magnitude * (static_cast<double>(random.next() % 2000) / 1000 - 1);
        // The first view is at least 2^-16 of the largest coordinate wide: offsets of up to
        // that much put the markers from on top of each other to most of the view apart.
        const double largest = std::max(std::fabs(x), std::fabs(y));
        const double reach = std::max(largest, 1e-30) * std::ldexp(1.0, -16 - static_cast<int>((r >> 8) % 14));
        const double angle = static_cast<double>((r >> 16) % 3600) / 3600 * 2 * 3.141592653589793;
        const auto x1 = static_cast<float>(x);
        const auto y1 = static_cast<float>(y);
        const auto x2 = static_cast<float>(x + reach * std::cos(angle));
        const auto y2 = static_cast<float>(y + reach * std::sin(angle));
        const bool phone = (r >> 30) % 2 == 1;
        checkLabels(firstPicture(x1, y1, x2, y2, phone ? 343 : 0),
                    std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                        std::to_string(y2) + (phone ? " on a phone" : ""),
                    !phone, false);
    }
}

// The line crosses no label: points as exercises give them, in their first view and moved
// by a pan and a zoom, on a wide screen and on a phone; and the cases where it once did.
TEST(MarkerLabels, KeepOffTheLine) {
    SplitMix64 random{7};
    const auto coordinate = [&random]() {
        const std::uint64_t kind = random.next() % 3;
        double v = static_cast<double>(static_cast<int>(random.next() % 41) - 20);
        if (kind == 1) v += static_cast<double>(random.next() % 10) / 10;
        if (kind == 2) v = static_cast<double>(static_cast<int>(random.next() % 2001) - 1000) / 100;
        return static_cast<float>(v);
    };
    for (int i = 0; i < 10000 && !HasFailure(); ++i) {
        const TwoPoints p{coordinate(), coordinate(), coordinate(), coordinate()};
        const LineEquation line = solveLine(p.x1, p.y1, p.x2, p.y2);
        const double width = i % 2 == 1 ? 343 : 0;
        Gesture g;
        g.panX = static_cast<double>(static_cast<int>(random.next() % 200) - 100);
        g.panY = static_cast<double>(static_cast<int>(random.next() % 200) - 100);
        g.zoomSteps = static_cast<int>(random.next() % 9) - 4;
        const std::string where = std::to_string(p.x1) + " " + std::to_string(p.y1) + " " + std::to_string(p.x2) + " " +
                                  std::to_string(p.y2) + (width > 0 ? " on a phone" : "");
        checkLabels(layOutPicture(p, line, chooseView(p), width), where);
        checkLabels(layOutPicture(p, line, nextView(chooseView(p), g), width), where + ", moved");
    }
    for (const auto& [p, width] :
         {std::pair{TwoPoints{10, 12, 12, 13}, 0.0}, std::pair{TwoPoints{10, 12, 12, 13}, 343.0},
          std::pair{TwoPoints{4, -1, 1, 3}, 343.0}, std::pair{TwoPoints{0, 7, 2, 3}, 0.0}}) {
        checkLabels(firstPicture(p.x1, p.y1, p.x2, p.y2, width), "a case it once crossed");
    }
}

// Two points never share a label: the digits that tell them apart, in the coordinate that
// needs them, up to nine. And crossings that meet at the view's scale are marked once.
TEST(MarkerLabels, TellPointsApartAndCrossingsThatMeetOnce) {
    const struct {
        float x1, y1, x2, y2;
        const char* first;
        const char* second;
    } cases[] = {
        {0.01198497f, -0.0965426f, 0.01198501f, -0.09654261f, "(0.01198497, -0.0965426)", "(0.01198501, -0.0965426)"},
        {-430564.9f, 548908.2f, -430564.8f, 548908.2f, "(-430564.9, 548908)", "(-430564.8, 548908)"},
        {1, 2, 1, 2, "(1, 2)", "(1, 2)"},  // one point given twice: one label twice is right
    };
    for (const auto& c : cases) {
        const Picture picture = firstPicture(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(text(picture.markers[0].label.label), c.first);
        EXPECT_EQ(text(picture.markers[1].label.label), c.second);
    }
    // (1.5, 2) and (3, 4): the line crosses the axes at (0, -5.96046e-08) and
    // (4.47035e-08, 0), one on the other at this scale.
    const Picture meeting = firstPicture(1.5f, 2, 3, 4);
    EXPECT_TRUE(meeting.markers[kYIntercept].shown);
    EXPECT_FALSE(meeting.markers[kXIntercept].shown);
}

// Mostra gli assi: one view holds both points, the origin and both crossings, with room
// around them, and is no larger than that needs.
TEST(View, ShowingTheAxes) {
    const struct {
        TwoPoints points;
        double crossingX, crossingY;  // of the line with the x and the y axis
    } cases[] = {
        {{10, 12, 12, 13}, -14, 7},
        {{1, 0, 4, 1}, 1, -1.0 / 3},
        {{-20, 1, -19, 1}, 0, 1},  // horizontal: no crossing with the x axis
        {{3, 5, 3, 9}, 3, 0},      // vertical
    };
    for (const auto& c : cases) {
        const LineEquation line = solveLine(c.points.x1, c.points.y1, c.points.x2, c.points.y2);
        const View view = viewShowingTheAxes(line, c.points);
        const Frame frame = frameOf(view);
        const auto inView = [&frame](double x, double y) {
            return frame.x(x) > 0 && frame.x(x) < kPlotSide && frame.y(y) > 0 && frame.y(y) < kPlotSide;
        };
        EXPECT_TRUE(inView(c.points.x1, c.points.y1));
        EXPECT_TRUE(inView(c.points.x2, c.points.y2));
        EXPECT_TRUE(inView(0, 0));
        EXPECT_TRUE(inView(c.crossingX, 0));
        EXPECT_TRUE(inView(0, c.crossingY));
        // No larger than the widest spread of those, and a quarter more.
        const double spread = std::max(std::max({c.points.x1, c.points.x2, 0.0f, static_cast<float>(c.crossingX)}) -
                                           std::min({c.points.x1, c.points.x2, 0.0f, static_cast<float>(c.crossingX)}),
                                       std::max({c.points.y1, c.points.y2, 0.0f, static_cast<float>(c.crossingY)}) -
                                           std::min({c.points.y1, c.points.y2, 0.0f, static_cast<float>(c.crossingY)}));
        EXPECT_LE(frame.side, spread * 1.25 + 1e-9);
        // And the picture in it marks both crossings where there are two.
        const Picture picture = layOutPicture(c.points, line, view, 0);
        EXPECT_EQ(picture.xAxisShown && picture.yAxisShown, true);
    }
}

// A label never contradicts the axis: it has a digit in the ticks' last place, and never
// fewer than the program's six significant digits.
TEST(MarkerLabels, HaveTheDigitsTheTicksNeed) {
    const Picture close = firstPicture(-123456.7f, 0.001f, -123456.6f, 0.002f);
    EXPECT_EQ(text(close.markers[0].label.label), "(-123456.7, 0.001)");
    EXPECT_EQ(text(close.markers[1].label.label), "(-123456.6, 0.002)");
    EXPECT_EQ(text(firstPicture(1, 0, 4, 1).markers[0].label.label), "(1, 0)");
    // Zoomed in around a point, the labels gain digits with the ticks.
    const TwoPoints points{1.1f, 0.3f, 4, 1};
    const LineEquation line = solveLine(1.1f, 0.3f, 4, 1);
    View view = chooseView(points);
    std::size_t longest = 0;
    for (int i = 0; i < 30; ++i) {
        // Around the first point, which stays in view, down to the narrowest view.
        Gesture in;
        in.zoomSteps = 8;
        const Picture before = layOutPicture(points, line, view, 0);
        in.anchorX = before.markers[0].at.x;
        in.anchorY = before.markers[0].at.y;
        view = nextView(view, in);
        const Picture picture = layOutPicture(points, line, view, 0);
        for (const Marker& marker : picture.markers) {
            if (!marker.shown) continue;
            // Read back, each coordinate lies within a tenth of a tick step of the marker's.
            const std::string label = text(marker.label.label);
            const double x = std::strtod(label.c_str() + 1, nullptr);
            const double y = std::strtod(label.c_str() + label.find(", ") + 2, nullptr);
            const double planeX = frameOf(view).left + marker.at.x / view.scale;
            const double planeY = frameOf(view).top - marker.at.y / view.scale;
            EXPECT_NEAR(x, planeX, picture.ticks.step / 2 + 1e-12) << label;
            EXPECT_NEAR(y, planeY, picture.ticks.step / 2 + 1e-12) << label;
            longest = std::max(longest, label.size());
        }
    }
    EXPECT_EQ(longest, std::string("(1.10000002, 0.30000001)").size());
}

// Where the line crosses the axes, when that is in view: (0, q) with the program's own q,
// and (-q/m, 0) rounded to float once from 64-bit arithmetic.
TEST(Intercepts, MarkedWhereTheyAreInView) {
    const struct {
        const char* label;
        float x1, y1, x2, y2;
        const char* yIntercept;  // nullptr: not shown
        const char* xIntercept;
        bool zoomOut;  // zoomed out eight doublings, where the first view misses them
    } cases[] = {
        {"thirds", 1, 0, 4, 1, "(0, -0.333333)", nullptr, false},  // (1, 0) is a given point
        {"far from the origin", 100, 200, 101, 203, nullptr, nullptr, false},
        {"zoomed out to see them", 100, 200, 101, 203, "(0, -100)", "(33.3333, 0)", true},
        {"through the origin", 1, 2, 2, 4, "(0, 0)", nullptr, false},  // shown once, as the y crossing
        {"both in the first view", -1, -1, 1, 3, "(0, 1)", "(-0.5, 0)", false},
        {"horizontal", 1, 2, 3, 2, "(0, 2)", nullptr, false},
        {"vertical", 2, 3, 2, -7, nullptr, "(2, 0)", false},
        {"intercept too large", 1.7014118e38f, 1.7014118e38f, 8.507059e37f, 2.5521178e38f, nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const TwoPoints points{c.x1, c.y1, c.x2, c.y2};
        const LineEquation line = solveLine(c.x1, c.y1, c.x2, c.y2);
        View view = chooseView(points);
        if (c.zoomOut) {
            Gesture out;
            out.zoomSteps = -64;
            view = nextView(view, out);
        }
        const Picture picture = layOutPicture(points, line, view, 0);
        const Marker& y = picture.markers[kYIntercept];
        const Marker& x = picture.markers[kXIntercept];
        EXPECT_EQ(y.shown ? text(y.label.label) : "none", c.yIntercept ? c.yIntercept : "none");
        EXPECT_EQ(x.shown ? text(x.label.label) : "none", c.xIntercept ? c.xIntercept : "none");
        checkPicture(points, picture, c.label);
        checkLabels(picture, c.label);
        // On the drawn line, at the axis.
        if (y.shown) {
            EXPECT_EQ(y.role, page::Role::Intercept);
            EXPECT_NEAR(y.at.x, picture.yAxisX, 1e-9);
        }
        if (x.shown) {
            EXPECT_NEAR(x.at.y, picture.xAxisY, 1e-9);
        }
    }
    // The origin, shown once as the line's crossing with the y axis.
    const Picture origin = firstPicture(1, 2, 2, 4);
    EXPECT_FALSE(origin.markers[kXIntercept].shown);
    Gesture out;
    out.zoomSteps = -16;
    const TwoPoints through{1, 2, 2, 4};
    const Picture wider = layOutPicture(through, solveLine(1, 2, 2, 4), nextView(chooseView(through), out), 0);
    EXPECT_EQ(text(wider.markers[kYIntercept].label.label), "(0, 0)");
    EXPECT_FALSE(wider.markers[kXIntercept].shown);
}

// At 375 CSS pixels wide the page has 343 for the picture: its texts grow so that they come
// out at 10 pixels or more.
TEST(Picture, TextsReadableOnAPhone) {
    for (const double width : {0.0, 1000.0, 343.0, 300.0, 200.0}) {
        const Picture picture = firstPicture(-123456.7f, 0.001f, -123456.6f, 0.002f, width);
        const double shownSize = picture.type.fontSize / unitsPerPixel(picture, width);
        EXPECT_GE(shownSize, 10.0) << width;
        if (width == 0.0 || width >= picture.bounds.width) {
            EXPECT_EQ(picture.type.fontSize, 11.0) << width;
        }
        checkPicture({-123456.7f, 0.001f, -123456.6f, 0.002f}, picture, "at " + std::to_string(width));
    }
}

TEST(View, PanMovesEverythingByTheGesture) {
    const TwoPoints points{1, 0, 4, 1};
    const View view = chooseView(points);
    const LineEquation line = solveLine(1, 0, 4, 1);
    const Picture before = layOutPicture(points, line, view, 0);
    Gesture pan;
    pan.panX = 30;
    pan.panY = -12.5;
    const View moved = nextView(view, pan);
    const Picture after = layOutPicture(points, line, moved, 0);
    EXPECT_DOUBLE_EQ(moved.scale, view.scale);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(after.markers[i].at.x, before.markers[i].at.x + 30, 1e-9);
        EXPECT_NEAR(after.markers[i].at.y, before.markers[i].at.y - 12.5, 1e-9);
    }
    checkPicture(points, after, "panned");
    // No gesture: the very same view.
    const View still = nextView(view, Gesture{});
    EXPECT_EQ(still.centreX, view.centreX);
    EXPECT_EQ(still.centreY, view.centreY);
    EXPECT_EQ(still.scale, view.scale);
}

TEST(View, ZoomKeepsTheAnchorInPlace) {
    const TwoPoints points{1, 0, 4, 1};
    const LineEquation line = solveLine(1, 0, 4, 1);
    const View view = chooseView(points);
    const Picture before = layOutPicture(points, line, view, 0);
    for (const int steps : {1, 8, -8, 3, -13}) {
        Gesture zoom;
        zoom.zoomSteps = steps;
        zoom.anchorX = before.markers[0].at.x;
        zoom.anchorY = before.markers[0].at.y;
        const View zoomed = nextView(view, zoom);
        EXPECT_NEAR(zoomed.scale / view.scale, std::pow(2.0, steps / 8.0), 1e-12) << steps;
        const Picture after = layOutPicture(points, line, zoomed, 0);
        EXPECT_NEAR(after.markers[0].at.x, before.markers[0].at.x, 1e-9) << steps;
        EXPECT_NEAR(after.markers[0].at.y, before.markers[0].at.y, 1e-9) << steps;
        checkPicture(points, after, "zoomed by " + std::to_string(steps));
    }
}

// Zoomed in as far as it goes, neighbouring ticks still print differently with nine digits;
// zoomed out as far as it goes, the view takes in the float range and no more.
TEST(View, StaysWithinWhatFloatsCanShow) {
    for (const TwoPoints points : {TwoPoints{1, 0, 4, 1}, TwoPoints{123456.7f, 1, 123456.8f, 2},
                                   TwoPoints{-3e38f, 1e-30f, 3e38f, 2e-30f}, TwoPoints{1e-44f, 0, 0, 1e-44f}}) {
        const LineEquation line = solveLine(points.x1, points.y1, points.x2, points.y2);
        View view = chooseView(points);
        Gesture in;
        in.zoomSteps = 8 * 400;
        view = nextView(view, in);
        Picture picture = layOutPicture(points, line, view, 0);
        EXPECT_FALSE(picture.canZoomIn);
        checkPicture(points, picture, "zoomed all the way in");
        for (const auto& [ticks, count] : {std::pair{picture.ticks.x.ticks, picture.ticks.x.count},
                                           std::pair{picture.ticks.y.ticks, picture.ticks.y.count}}) {
            std::set<std::string> nine;
            for (std::size_t i = 0; i < count; ++i) {
                char digits[kNumberTextCapacity];
                nine.insert(std::string(digits, formatSignificant(valueOf(ticks[i]), 9, digits)));
            }
            EXPECT_EQ(nine.size(), count) << "ticks that print alike";
        }
        Gesture out;
        out.zoomSteps = -8 * 400;
        view = nextView(view, out);
        picture = layOutPicture(points, line, view, 0);
        EXPECT_FALSE(picture.canZoomOut);
        EXPECT_LE(kPlotSide / view.scale, std::max(0x1p129, kPlotSide / chooseView(points).scale));
        checkPicture(points, picture, "zoomed all the way out");
    }
    const TwoPoints points{1, 0, 4, 1};
    Gesture far;
    far.panX = -1e300;
    far.panY = 1e300;
    const View view = nextView(chooseView(points), far);
    EXPECT_LE(std::fabs(view.centreX), double{FLT_MAX});
    EXPECT_LE(std::fabs(view.centreY), double{FLT_MAX});
}

TEST(View, ALineOutsideTheViewSaysSo) {
    const TwoPoints points{1, 0, 4, 1};
    const LineEquation line = solveLine(1, 0, 4, 1);
    Gesture away;
    away.panY = 5000;  // everything goes down, out of the square
    const Picture picture = layOutPicture(points, line, nextView(chooseView(points), away), 0);
    EXPECT_EQ(picture.line, page::LineShown::OutOfView);
    EXPECT_FALSE(picture.markers[0].shown || picture.markers[1].shown);
    checkPicture(points, picture, "panned away");
}

}  // namespace
