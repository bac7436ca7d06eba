// The ticks along the bottom and left edges of the picture: at 1, 2 or 5 times a power of
// ten, the same spacing on both axes, each labelled with its exact decimal value.
#pragma once

#include "page/picture.h"

// Fills the picture's ticks and their step and, since their labels lie around the square,
// its bounds, in the picture's typography.
void layOutTicks(const Frame& frame, Picture& picture);
