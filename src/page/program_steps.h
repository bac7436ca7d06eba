// The steps of the program's own computation, with its own numbers as it prints them, in
// the order it took them: the slope and the intercept, or the one rule that applied instead;
// then where the picture marks the line's meetings with the axes.
#pragma once

#include <cstddef>

#include "page/reading_notes.h"
#include "program/line_equation.h"

// The four coordinates as the program held them.
struct Numbers {
    float x1, y1, x2, y2;
};

// How the program's computation went, in the order it took.
enum class Path : int { SamePoint, Vertical, Horizontal, SlopeTooSmall, SlopeTooLarge, General };

Path pathOf(const Numbers& n, const LineEquation& line);

inline constexpr std::size_t kMostSteps = 4;

// Writes the steps into `steps`, and how many into `count`.
void writeProgramSteps(const Numbers& n, const LineEquation& line, Sentence (&steps)[kMostSteps], std::size_t& count);
