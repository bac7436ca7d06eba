// The conversation with the user, on whatever console it is given.
#pragma once

struct Console;

// Asks for two points, reads four coordinates and prints the line through them, then
// flushes. Whatever the input, exactly one result line is written.
void runDialogue(Console& console);
