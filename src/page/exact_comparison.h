// The program's answer against the exact line: whether the program prints the exact line's
// equation to the digits it prints, and if not, why, with the true cause of each number
// that differs.
#pragma once

#include "exact/exact_line.h"
#include "page/program_steps.h"
#include "page/sentence.h"
#include "program/line_equation.h"

// The equation the program would print for the exact line: its numbers rounded to the
// program's digits. Empty when a number is beyond what the program's printer writes.
void writeExactEquation(const ExactLine& exact, Sentence& equation);

// The sentence that says whether the program's answer agrees with the exact one to the
// digits it prints, and if not, why, in a few words for each number that differs. The
// exact line must not be through a single point, nor have overflowed.
void compareWithExact(const Numbers& n, const LineEquation& line, const ExactLine& exact, Sentence& said);
