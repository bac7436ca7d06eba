// The line through two points whose coordinates are exact fractions: the decimals as the
// user typed them, before any rounding to binary. It takes the same path as the program
// (a point given twice makes the horizontal line through it), with exact numbers.
#pragma once

#include "exact/fraction.h"
#include "program/line_equation.h"

struct ExactLine {
    LineKind kind = LineKind::Horizontal;
    bool samePoint = false;  // the two points are one: the line is y = y1
    Fraction slope;          // for General lines
    Fraction intercept;      // for Horizontal and General lines
    Fraction abscissa;       // for Vertical lines
    // The implicit form a x + b y + c = 0: whole numbers with no common factor, the first
    // of them that is not zero positive.
    Integer a;
    Integer b;
    Integer c;
};

ExactLine exactLineThrough(const Fraction& x1, const Fraction& y1, const Fraction& x2, const Fraction& y2);

// Some number along the way was too long to work out (over 1280 bits).
bool overflowed(const ExactLine& line);
