// The exact line through two points whose coordinates are decimals as the user typed them,
// before any rounding to binary: worked out in exact fractions, with whichever of the
// coordinates it needs. Through two points that are one there is no single line.
#pragma once

#include "exact/decimal.h"
#include "exact/fraction.h"
#include "program/line_equation.h"

struct ExactLine {
    // The two points are one: infinitely many lines pass through it, and none of the
    // numbers below is set.
    bool samePoint = false;
    LineKind kind = LineKind::Horizontal;
    Fraction slope;      // for General lines
    Fraction intercept;  // for Horizontal and General lines
    Fraction abscissa;   // for Vertical lines
    // The implicit form a x + b y + c = 0: whole numbers with no common factor, the first
    // of them that is not zero positive.
    Integer a;
    Integer b;
    Integer c;
};

// A horizontal line needs only y1 and a vertical one only x1: a coordinate that would be too
// long as a fraction is worked out only where it is needed.
ExactLine exactLineThrough(const Decimal& x1, const Decimal& y1, const Decimal& x2, const Decimal& y2);

// Some number along the way was too long to work out (a Natural's capacity).
bool overflowed(const ExactLine& line);
