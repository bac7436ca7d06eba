// Which square of the plane the picture shows: the first view, chosen from the two points,
// and the views the user's gestures lead to from there, kept within what floats can show.
#pragma once

#include <cstddef>

#include "page/picture_parts.h"

// What part of the plane the square shows: the plane's point at its centre, and how many
// picture units one unit of the plane takes.
struct View {
    double centreX = 0.0;
    double centreY = 0.0;
    double scale = 1.0;
};

// A user's move of the view: a pan by (panX, panY) picture units (the content goes that
// much right and down), then `zoomSteps` steps of the scale (page::kZoomStepsPerDoubling of
// them make a doubling; negative to shrink) around (anchorX, anchorY), the position that
// stays where it is.
struct Gesture {
    double panX = 0.0;
    double panY = 0.0;
    int zoomSteps = 0;
    double anchorX = kPlotSide / 2;
    double anchorY = kPlotSide / 2;
};

// Square, centred on the points, and taking in the origin when that costs little.
View chooseView(const TwoPoints& points);

// The smallest such view that takes in the two points, the origin and the `others`, given
// as x, y, x, y...: what shows the axes and where the line crosses them.
View viewTakingIn(const TwoPoints& points, const float* others, std::size_t otherCount);

// The view after a gesture, kept within what floats can show: never wider than twice the
// float range, and never so narrow that neighbouring tick labels would print alike with
// the digits that tell floats apart.
View nextView(const View& view, const Gesture& gesture);

// Whether nextView can still enlarge the view, and shrink it.
bool canZoomIn(const View& view);
bool canZoomOut(const View& view);

Frame frameOf(const View& view);
