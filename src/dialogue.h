// The conversation with the user, on whatever console it is given.
#pragma once

#include "line_equation.h"

struct Console;

// What the user gave and what the program made of it.
struct Answer {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    LineEquation line;
};

// Asks for two points, reads four coordinates and prints the line through them, then
// flushes. Whatever the input, exactly one result line is written.
Answer runDialogue(Console& console);
