// Looking at a line before the page hands it over: how the program would read it after
// everything handed over before it, and whether the reading would stop inside what is
// plainly a number or a point as Italians write them ("1,5", "1;0", "(1; 0)", "1/2", "−3"),
// or leave such a rest after the last number ("4,5"). Such a line is held back with advice,
// and corrected lines where the meaning is certain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "page/line_correction.h"
#include "page/page_contract.h"
#include "page/sentence.h"

struct Console;

struct LineCheck {
    page::Slip slip = page::Slip::None;  // None: the line goes as it is
    Sentence advice;                     // how the program would read the line, and why it is held
    LineCorrections corrections;
};

// Reads the console's input as the dialogue reads it: what was handed over, `lineStart`
// bytes as the reader counts them, then the line with its end, then the input's end.
void checkLine(Console& console, std::uint64_t lineStart, LineCheck& check);
