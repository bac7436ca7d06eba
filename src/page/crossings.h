// Where the line the program printed crosses the axes, and which of those crossings the
// picture marks.
#pragma once

#include "page/picture_parts.h"
#include "page/view.h"
#include "program/line_equation.h"

struct Crossing {
    bool exists = false;
    float x = 0.0f;
    float y = 0.0f;
};

struct Crossings {
    Crossing withYAxis;  // (0, q)
    Crossing withXAxis;  // (-q/m, 0), or (a, 0) for a vertical line
};

// Where the line crosses the y axis, (0, q) with the program's own intercept, and the x
// axis, (-q/m, 0) worked out as the program works, in 64-bit arithmetic rounded to float
// once, or (a, 0) for a vertical line. A crossing the line does not have (a horizontal line
// and the x axis, a vertical one and the y axis), or whose coordinate is not finite, does not
// exist. A line that lies on an axis meets the other axis at the origin.
Crossings crossingsWithTheAxes(const LineEquation& line);

// (0, q) with the program's own intercept, and (-q/m, 0) worked out as the program works,
// in 64-bit arithmetic rounded to float once; for a vertical line, (a, 0). A crossing that
// is one of the points, that is the other crossing, that is not finite, or that is a whole
// axis does not exist here.
Crossings crossingsOf(const LineEquation& line, const TwoPoints& points);

// A crossing is marked only where it is worth a label of its own: where its float value
// lies on the drawn line at this scale (as the points must), and clear of the points,
// beside which it would leave no room to tell the labels apart. Hides the crossings'
// markers that are not.
void keepWorthwhileCrossings(const Frame& frame, const LineEquation& line, const Typography& type,
                             Marker (&markers)[kMarkers]);

// The smallest view that shows the axes, the two points and where the line crosses the axes.
View viewShowingTheAxes(const LineEquation& line, const TwoPoints& points);
