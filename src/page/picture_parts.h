// The parts a picture of the line is made of, which the view, the ticks, the crossings, the
// clipping and the labels each work with: the square of the plane the picture shows, its
// texts and its markers. Every position is in the picture's own units, measured from the
// top left corner of the square, y downwards.
#pragma once

#include <cstddef>

#include "page/page_contract.h"
#include "program/number_writing.h"
#include "program/text_buffer.h"

inline constexpr double kPlotSide = 400.0;

// The two points as the program read them.
struct TwoPoints {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};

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

using Label = TextBuffer<2 * kNumberTextCapacity + 8>;

struct Position {
    double x = 0.0;
    double y = 0.0;
};

struct Segment {
    Position from;
    Position to;
};

// A text on one line, with its baseline at `at.y` and its anchor at `at.x`.
struct PlacedText {
    Position at;
    page::Anchor anchor = page::Anchor::Start;
    Label label;
};

// A marked point with its coordinates: one the user gave, or where the line crosses an axis.
struct Marker {
    page::Role role = page::Role::Point;
    float x = 0.0f;  // the point it marks, in the plane
    float y = 0.0f;
    Position at;
    bool shown = false;  // inside the square; one outside it has no marker and no label
    PlacedText label;    // "(1, -2.5)", with as many digits as the ticks need
};

// The two points, then the line's crossings with the y axis, at (0, q), and with the x axis.
inline constexpr std::size_t kMarkers = 4;
inline constexpr std::size_t kYIntercept = 2;
inline constexpr std::size_t kXIntercept = 3;

// The area the picture needs: the square and the tick labels around it.
struct Bounds {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The square's edges in the plane, which the parts of the layout work from.
struct Frame {
    double left;   // x at the left edge
    double top;    // y at the top edge
    double side;   // of the square, in the plane's units
    double scale;  // picture units per plane unit
    double x(double planeX) const { return (planeX - left) * scale; }
    double y(double planeY) const { return (top - planeY) * scale; }
};
