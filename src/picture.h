// The picture of the line that the web page shows beside the dialogue: the two points,
// the line across the view, the axes where they fall in it and labelled ticks, on a square
// of the plane drawn at one scale on both axes. Every position is in the picture's own
// units (the page shows one as one CSS pixel at most), measured from the top left corner
// of the square; every number is printed here. The page only draws what it is given.
#pragma once

#include <cstddef>

#include "line_equation.h"
#include "number_text.h"

inline constexpr double kPlotSide = 400.0;
// Tick labels are set in this size of a monospace font, whose characters are 0.6 of it
// wide; the choice of ticks keeps labels that wide apart.
inline constexpr double kTickFontSize = 11.0;
inline constexpr std::size_t kMaxTicks = 12;

struct Label {
    char text[2 * kNumberTextCapacity + 8] = {};
    std::size_t length = 0;
};

struct PlottedPoint {
    double x = 0.0;
    double y = 0.0;
    Label label;  // the coordinates as the program prints them: "(1, -2.5)"
    // Where the label sits beside the marker, so that it stays in the square and clear of
    // the other point's.
    bool labelLeft = false;
    bool labelBelow = false;
};

struct Tick {
    double position = 0.0;
    Label label;
    int row = 0;  // labels under the square alternate between two rows when they are long
};

enum class LineShown {
    Drawn,
    // y = m * x + inf: there is nothing to draw.
    InterceptNotFinite,
    // The printed equation's rounding would put the line visibly off a point at this scale.
    RoundingVisible,
};

struct Picture {
    PlottedPoint points[2];
    LineShown line = LineShown::Drawn;
    double lineFrom[2] = {0.0, 0.0};  // where the line enters and leaves the square
    double lineTo[2] = {0.0, 0.0};
    bool xAxisShown = false;  // the line y = 0, at xAxisY
    double xAxisY = 0.0;
    bool yAxisShown = false;  // the line x = 0, at yAxisX
    double yAxisX = 0.0;
    Tick xTicks[kMaxTicks];  // along the bottom edge, positions from the left
    std::size_t xTickCount = 0;
    Tick yTicks[kMaxTicks];  // along the left edge, positions from the top
    std::size_t yTickCount = 0;
    // Room around the square for the tick labels: the y labels on the left, the x labels
    // below, and the ends of the outermost labels above and on the right.
    double leftMargin = 0.0;
    double topMargin = 0.0;
    double rightMargin = 0.0;
    double bottomMargin = 0.0;
};

// The picture of `equation`, which solveLine worked out from the two points.
Picture drawPicture(float x1, float y1, float x2, float y2, const LineEquation& equation);
