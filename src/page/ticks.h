// The ticks along the bottom and left edges of the picture: at 1, 2 or 5 times a power of
// ten, the same spacing on both axes, each labelled with its exact decimal value.
#pragma once

#include <cstddef>

#include "page/picture_parts.h"

inline constexpr std::size_t kMaxTicks = 12;

struct Tick {
    double position = 0.0;  // along its edge: from the left for x, from the top for y
    PlacedText label;
};

struct TickRow {
    Tick ticks[kMaxTicks];
    std::size_t count = 0;
};

struct TickLayout {
    TickRow x;               // along the bottom edge
    TickRow y;               // along the left edge
    double step = 1.0;       // between neighbouring ticks, in the plane's units
    int exponent = 0;        // the step is 1, 2 or 5 times 10 to this
    int rowsUnderneath = 1;  // the x labels on one row, or alternating between two
};

// The ticks of the square `frame` shows, with their labels placed in the typography `type`.
TickLayout layOutTicks(const Frame& frame, const Typography& type);

// The area the picture needs: the square, and the tick labels around it.
Bounds boundsAround(const TickLayout& ticks, const Typography& type);
