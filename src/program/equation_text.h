// The equation of a line as the program prints it after the result head: "y = 2",
// "x = -1.5", "y = 0.333333 * x + -0.333333".
#pragma once

#include <cstddef>

#include "program/line_equation.h"
#include "program/number_writing.h"

// "y = " and two numbers joined by " * x + ".
inline constexpr std::size_t kEquationTextCapacity = 4 + 2 * kNumberTextCapacity + 8;

// Writes the equation to `text`, which holds kEquationTextCapacity bytes; returns its length.
std::size_t formatEquation(const LineEquation& line, char* text);
