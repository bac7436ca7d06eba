// The picture of the line that the web page shows beside the dialogue: the two points,
// where the line crosses the axes, the line across the view, the axes where they fall in it
// and labelled ticks, on a square of the plane drawn at one scale on both axes. Every
// position is in the picture's own units, measured from the top left corner of the square;
// every text is written here. The page only draws what it is given.
//
// What is shown is a function of the two points, their line, a view (view.h) and the width
// the page has for the picture.
#pragma once

#include "page/page_contract.h"
#include "page/picture_parts.h"
#include "page/ticks.h"
#include "page/view.h"
#include "program/equation_text.h"
#include "program/line_equation.h"
#include "program/text_buffer.h"

Typography typographyOf(double fontSize);

struct Picture {
    View view;
    Typography type;
    TickLayout ticks;
    Bounds bounds;  // the square and the tick labels around it
    Marker markers[kMarkers];
    Segment drawn;           // where the line enters and leaves the square, when drawn
    double xAxisY = 0.0;     // the line y = 0, when xAxisShown
    double yAxisX = 0.0;     // the line x = 0, when yAxisShown
    TextBuffer<1024> title;  // the text alternative
    // The program's equation under the picture, at the left of the bounds, which take it in:
    // an image saved from the picture says which line it shows.
    Position captionAt;
    TextBuffer<kEquationTextCapacity> caption;
    TextBuffer<160> note;  // why the line is not drawn; empty when it is
    page::LineShown line = page::LineShown::Drawn;
    bool xAxisShown = false;
    bool yAxisShown = false;
    bool canZoomIn = true;  // the view is not yet at the limits nextView keeps to
    bool canZoomOut = true;
};

// The picture of `line`, which solveLine worked out from the two points, in `view`, for a
// page that has `availableWidth` CSS pixels for it (0: as much as it needs).
Picture layOutPicture(const TwoPoints& points, const LineEquation& line, const View& view, double availableWidth);

// How many picture units one CSS pixel of the shown picture takes: the page shows the
// picture at one pixel a unit, smaller where it has less room.
double unitsPerPixel(const Picture& picture, double availableWidth);
