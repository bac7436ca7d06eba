// The picture of the line, checked as a reader of it would: the tick labels (read back with
// strtod) say where each value lies, and the points, the axes and the line must lie there.
#include "picture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

#include "line_equation.h"
#include "portable_generators.h"

namespace {

std::string text(const Label& label) { return std::string(label.text, label.length); }

double valueOf(const Tick& tick) { return std::strtod(text(tick.label).c_str(), nullptr); }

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
double distanceFromDrawnLine(const Picture& picture, double x, double y) {
    const double dx = picture.lineTo[0] - picture.lineFrom[0];
    const double dy = picture.lineTo[1] - picture.lineFrom[1];
    return std::fabs(dy * (x - picture.lineFrom[0]) - dx * (y - picture.lineFrom[1])) / std::hypot(dx, dy);
}

bool onTheBorder(const double* at) {
    const auto edge = [](double v) { return std::fabs(v) < 1e-6 || std::fabs(v - kPlotSide) < 1e-6; };
    return edge(at[0]) || edge(at[1]);
}

// Everything a reader relies on; `where` names the case in failures.
void checkPicture(float x1, float y1, float x2, float y2, const std::string& where) {
    SCOPED_TRACE(where);
    const LineEquation line = solveLine(x1, y1, x2, y2);
    const Picture picture = drawPicture(x1, y1, x2, y2, line);

    ASSERT_GE(picture.xTickCount, 2u);
    ASSERT_GE(picture.yTickCount, 2u);
    // Ticks at multiples of 1, 2 or 5 times a power of ten, evenly spaced, labels distinct.
    for (const auto& [ticks, count] :
         {std::pair{picture.xTicks, picture.xTickCount}, std::pair{picture.yTicks, picture.yTickCount}}) {
        std::set<std::string> labels;
        const double spacing = valueOf(ticks[1]) - valueOf(ticks[0]);
        const double power = std::pow(10.0, std::floor(std::log10(spacing) + 1e-9));
        const double digit = std::round(spacing / power);
        EXPECT_TRUE(digit == 1 || digit == 2 || digit == 5) << spacing;
        EXPECT_NEAR(spacing / power, digit, 1e-6);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_TRUE(labels.insert(text(ticks[i].label)).second) << text(ticks[i].label);
            EXPECT_GE(ticks[i].position, -0.5);
            EXPECT_LE(ticks[i].position, kPlotSide + 0.5);
            const double multiple = valueOf(ticks[i]) / spacing;
            EXPECT_NEAR(multiple, std::round(multiple), 1e-6 * std::max(1.0, std::fabs(multiple)));
        }
    }
    const Scale across = scaleOf(picture.xTicks, picture.xTickCount);
    const Scale down = scaleOf(picture.yTicks, picture.yTickCount);
    // One scale on both axes (y grows upwards, positions downwards).
    EXPECT_NEAR(across.unitsPerValue, -down.unitsPerValue, 1e-6 * across.unitsPerValue);

    const float coordinates[2][2] = {{x1, y1}, {x2, y2}};
    for (int i = 0; i < 2; ++i) {
        const PlottedPoint& point = picture.points[i];
        EXPECT_NEAR(point.x, across.at(static_cast<double>(coordinates[i][0])), 0.05) << "point " << i;
        EXPECT_NEAR(point.y, down.at(static_cast<double>(coordinates[i][1])), 0.05) << "point " << i;
        EXPECT_GT(point.x, 0.0);
        EXPECT_LT(point.x, kPlotSide);
        EXPECT_GT(point.y, 0.0);
        EXPECT_LT(point.y, kPlotSide);
    }
    if (picture.xAxisShown) {
        EXPECT_NEAR(picture.xAxisY, down.at(0.0), 0.05);
    }
    if (picture.yAxisShown) {
        EXPECT_NEAR(picture.yAxisX, across.at(0.0), 0.05);
    }

    if (picture.line == LineShown::Drawn) {
        for (const PlottedPoint& point : picture.points) {
            EXPECT_LE(distanceFromDrawnLine(picture, point.x, point.y), 0.5);
        }
        // Across the whole view: both ends on the square's border.
        EXPECT_TRUE(onTheBorder(picture.lineFrom)) << picture.lineFrom[0] << " " << picture.lineFrom[1];
        EXPECT_TRUE(onTheBorder(picture.lineTo)) << picture.lineTo[0] << " " << picture.lineTo[1];
    } else if (picture.line == LineShown::InterceptNotFinite) {
        EXPECT_TRUE(std::isinf(line.intercept));
    }
}

struct PictureCase {
    const char* label;
    float x1, y1, x2, y2;
    LineShown line;
    const char* firstLabel;
    const char* secondLabel;
};

TEST(Picture, Cases) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    const PictureCase cases[] = {
        {"thirds", 1, 0, 4, 1, LineShown::Drawn, "(1, 0)", "(4, 1)"},
        {"vertical", 2, 3, 2, -7, LineShown::Drawn, "(2, 3)", "(2, -7)"},
        {"horizontal", 1, 2, 3, 2, LineShown::Drawn, "(1, 2)", "(3, 2)"},
        {"a point given twice", 1, 2, 1, 2, LineShown::Drawn, "(1, 2)", "(1, 2)"},
        {"the origin twice", 0, 0, 0, 0, LineShown::Drawn, "(0, 0)", "(0, 0)"},
        {"negative zero", -0.0f, -5, -0.0f, 5, LineShown::Drawn, "(0, -5)", "(0, 5)"},
        {"far from the origin", 1000000, 0, 1000001, 1, LineShown::Drawn, "(1e+06, 0)", "(1e+06, 1)"},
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
        checkPicture(c.x1, c.y1, c.x2, c.y2, c.label);
        const Picture picture = drawPicture(c.x1, c.y1, c.x2, c.y2, solveLine(c.x1, c.y1, c.x2, c.y2));
        EXPECT_EQ(picture.line, c.line) << c.label;
        EXPECT_EQ(text(picture.points[0].label), c.firstLabel) << c.label;
        EXPECT_EQ(text(picture.points[1].label), c.secondLabel) << c.label;
    }
}

TEST(Picture, TakesInTheOriginWhenItCostsLittle) {
    const Picture near = drawPicture(1, 2, 3, 4, solveLine(1, 2, 3, 4));
    EXPECT_TRUE(near.xAxisShown && near.yAxisShown);
    const Picture far = drawPicture(100, 100, 101, 102, solveLine(100, 100, 101, 102));
    EXPECT_FALSE(far.xAxisShown || far.yAxisShown);
}

TEST(Picture, CloseMarkersKeepTheirLabelsApart) {
    const Picture picture = drawPicture(1, 2, 1, 2, solveLine(1, 2, 1, 2));
    EXPECT_NE(picture.points[0].labelBelow, picture.points[1].labelBelow);
}

TEST(Picture, HoldsForRandomPoints) {
    SplitMix64 random{12345};
    for (int i = 0; i < 20000; ++i) {
        const Points p = portablePoints(random);
        checkPicture(p.x1, p.y1, p.x2, p.y2,
                     std::to_string(bitsOf(p.x1)) + " " + std::to_string(bitsOf(p.y1)) + " " +
                         std::to_string(bitsOf(p.x2)) + " " + std::to_string(bitsOf(p.y2)));
        if (HasFailure()) break;
    }
}

}  // namespace
