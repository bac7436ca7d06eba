// Where the labels of the two points go: beside their markers, inside the square, clear of
// the other marker and of each other, and each nearer its own marker than the other one
// wherever the markers stand apart.
#pragma once

#include "picture.h"

struct Segment {
    Position from;
    Position to;
};

// Sets the position and anchor of the label of each shown point, off `line` (the drawn
// line, or none) where they can be; the labels' texts and the markers' positions must be set.
void placePointLabels(PlottedPoint (&points)[2], const Segment* line);
