// The conversation with the user, on whatever console it is given.
#pragma once

#include "program/line_equation.h"
#include "program/number_reading.h"

struct Console;

// What the user gave and what the program made of it: each coordinate as it was read, in
// the order of reading, and the line through the two points.
struct Answer {
    Reading x1;
    Reading y1;
    Reading x2;
    Reading y2;
    RestOfLine rest;  // what stood after y2 on its line, unread
    LineEquation line;
};

// Asks for two points, reads four coordinates and prints the line through them, then
// flushes. Whatever the input, exactly one result line is written.
Answer runDialogue(Console& console);

// The whole program on the host's standard handles: the dialogue, the host's own showing
// of the answer, and the pause. Returns the exit status, always 0.
int runProgram();
// The same on a console the host provides, fresh: one that has read and written nothing.
int runProgram(Console& console);
