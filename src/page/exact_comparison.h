// The program's answer against the exact line: whether it agrees to the digits the program
// prints, and if not, why, number by number.
#pragma once

#include "exact/exact_line.h"
#include "page/program_steps.h"
#include "page/reading_notes.h"
#include "page/textbook_forms.h"

// Whether the exact number is short enough to write out in a sentence.
bool shortEnough(const Fraction& value);

// Writes into `why` the sentence that says why the program's answer is not the exact one,
// in a few words for each number that differs; nothing when they agree to the digits it
// prints.
void explainDifference(const Numbers& n, const LineEquation& line, const ExactLine& exact, Sentence& why);
