// The picture of the line that the web page shows beside the dialogue: the two points,
// where the line crosses the axes, the line across the view, the axes where they fall in it
// and labelled ticks, on a square of the plane drawn at one scale on both axes. Every
// position is in the picture's own units, measured from the top left corner of the square;
// every text is written here. The page only draws what it is given.
//
// What is shown is a function of the two points, their line, a view and the width the page
// has for the picture: chooseView picks the first view, and nextView follows the user's
// gestures from there.
#pragma once

#include <cstddef>

#include "page/page_contract.h"
#include "program/line_equation.h"
#include "program/number_writing.h"
#include "program/text_buffer.h"

inline constexpr double kPlotSide = 400.0;
inline constexpr std::size_t kMaxTicks = 12;

// The size of the picture's texts, set in a monospace font whose characters are 0.6 of
// it wide, and of its markers. Where the page shows the picture smaller than one CSS pixel
// a unit, the font grows, so that no text comes out under 10 CSS pixels.
struct Typography {
    double fontSize = 11.0;
    double charWidth = 0.6 * 11.0;
    double ascent = 0.8 * 11.0;    // how far a text reaches above its baseline
    double descent = 0.25 * 11.0;  // and below it
    double markerRadius = 4.0;
};

Typography typographyOf(double fontSize);

using Label = TextBuffer<2 * kNumberTextCapacity + 8>;

struct Position {
    double x = 0.0;
    double y = 0.0;
};

// A text on one line, with its baseline at `at.y` and its anchor at `at.x`.
struct PlacedText {
    Position at;
    page::Anchor anchor = page::Anchor::Start;
    Label label;
};

struct TwoPoints {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};

// What part of the plane the square shows: the plane's point at its centre, and how many
// picture units one unit of the plane takes.
struct View {
    double centreX = 0.0;
    double centreY = 0.0;
    double scale = 1.0;
};

// A user's move of the view: a pan by (panX, panY) picture units (the content goes that
// much right and down), then `zoomSteps` eighths of a doubling of the scale (negative to
// shrink) around (anchorX, anchorY), the position that stays where it is.
struct Gesture {
    double panX = 0.0;
    double panY = 0.0;
    int zoomSteps = 0;
    double anchorX = kPlotSide / 2;
    double anchorY = kPlotSide / 2;
};

// A marked point with its coordinates: one the user gave, or where the line crosses an axis.
struct Marker {
    page::Role role = page::Role::Point;
    Position at;
    bool shown = false;  // inside the square; one outside it has no marker and no label
    PlacedText label;    // "(1, -2.5)", with as many digits as the ticks need
};

// The two points, then the line's crossings with the y axis, at (0, q), and with the x axis.
inline constexpr std::size_t kMarkers = 4;
inline constexpr std::size_t kYIntercept = 2;
inline constexpr std::size_t kXIntercept = 3;

struct Tick {
    double position = 0.0;  // along its edge: from the left for x, from the top for y
    PlacedText label;
};

// The area the picture needs: the square and the tick labels around it.
struct Bounds {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

struct Picture {
    View view;
    Typography type;
    Bounds bounds;
    Marker markers[kMarkers];
    Position lineFrom;  // where the line enters and leaves the square, when drawn
    Position lineTo;
    double xAxisY = 0.0;     // the line y = 0, when xAxisShown
    double yAxisX = 0.0;     // the line x = 0, when yAxisShown
    double tickStep = 1.0;   // between neighbouring ticks, in the plane's units
    Tick xTicks[kMaxTicks];  // along the bottom edge
    std::size_t xTickCount = 0;
    Tick yTicks[kMaxTicks];  // along the left edge
    std::size_t yTickCount = 0;
    TextBuffer<2 * sizeof(Label::text) + 128> title;  // the text alternative
    TextBuffer<160> note;                             // why the line is not drawn; empty when it is
    page::LineShown line = page::LineShown::Drawn;
    int tickExponent = 0;  // the step is 1, 2 or 5 times 10 to this
    bool xAxisShown = false;
    bool yAxisShown = false;
    bool canZoomIn = true;  // the view is not yet at the limits nextView keeps to
    bool canZoomOut = true;
};

// Square, centred on the points, and taking in the origin when that costs little.
View chooseView(const TwoPoints& points);

// The view after a gesture, kept within what floats can show: never wider than twice the
// float range, and never so narrow that neighbouring tick labels would print alike with
// the nine digits that tell floats apart.
View nextView(const View& view, const Gesture& gesture);

// The picture of `line`, which solveLine worked out from the two points, in `view`, for a
// page that has `availableWidth` CSS pixels for it (0: as much as it needs).
Picture layOutPicture(const TwoPoints& points, const LineEquation& line, const View& view, double availableWidth);

// How many picture units one CSS pixel of the shown picture takes: the page shows the
// picture at one pixel a unit, smaller where it has less room.
double unitsPerPixel(const Picture& picture, double availableWidth);

// The square's edges in the plane, which the parts of the layout work from.
struct Frame {
    double left;   // x at the left edge
    double top;    // y at the top edge
    double side;   // of the square, in the plane's units
    double scale;  // picture units per plane unit
    double x(double planeX) const { return (planeX - left) * scale; }
    double y(double planeY) const { return (top - planeY) * scale; }
};

Frame frameOf(const View& view);
