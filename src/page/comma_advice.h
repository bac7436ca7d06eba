// What to write instead of a decimal comma, as an Italian writes a number with one: the
// digits after the comma, the same number with a decimal point (1.000,5 is 1000.5, its points
// grouping the thousands), and the words for when no such number is certain.
#pragma once

#include <cstddef>
#include <string_view>

#include "page/sentence.h"

// What follows a decimal comma that stands between digits: its digits, and an exponent
// after them when it is whole ("5e3" in "1,5e3"), taken from `bytes` (what the reader had at
// hand after the comma); `more` when they run on to the end of those bytes, so that the
// number may go on beyond them.
struct AfterComma {
    std::string_view digits;  // with the exponent, when there is one
    bool more = false;
};

AfterComma afterComma(const char* bytes, std::size_t length, bool bytesCut);

// Whether `text` is a whole number with its thousands grouped by points, as Italians write
// them: "1.000", "-12.345.678".
bool groupedThousands(std::string_view text);

// The advice for a decimal comma after the number `before` (as typed, whole), followed by
// `after`: the number as the program reads it, when that is certain. A sentence that begins
// in lower case, after a colon or a "ricorda che".
void adviseComma(Sentence& s, std::string_view before, const AfterComma& after);
