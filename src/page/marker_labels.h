// Where the labels of the markers go: beside their own marker, inside the square, clear of
// the other markers and of the other labels, off the line and the axes where they can be,
// and each nearer its own marker than any other marker that stands apart from it.
#pragma once

#include <cstddef>

#include "page/picture_parts.h"

// Sets the position and anchor of the label of each shown marker; the labels' texts and
// the markers' positions must be set. The `lines` are the drawn line, first when
// `drawnLine`, which no label may cross, and the axes, which labels keep clear of where they
// can. Returns how many of the rules the best arrangement still breaks: 0 where all could
// be kept.
int placeMarkerLabels(Marker (&markers)[kMarkers], const Typography& type, const Segment* lines, std::size_t lineCount,
                      bool drawnLine);
