// A line written as Italians write numbers and points, rewritten as the program reads them,
// where its meaning is certain: "1,5 2" is "1.5 2", "(1; 0)" and "A(1, 0)" are "1 0",
// "1/2" is "0.5", "−3" is "-3". Only the text is rewritten, never a number computed: the
// digits stay as typed, but for a fraction, written as the decimal that is its exact value.
#pragma once

#include <cstddef>
#include <string_view>

#include "program/text_buffer.h"

inline constexpr std::size_t kCorrectedLineCapacity = 256;
using CorrectedLine = TextBuffer<kCorrectedLineCapacity>;

struct LineCorrections {
    CorrectedLine lines[2];
    std::size_t count = 0;
};

// The corrections of `line` (without its end) when the program still wants `numbersWanted`
// numbers: none where the meaning is not certain ("1,5,2", "1/3", more numbers than wanted);
// two where one comma between digits can be a decimal comma or part of a point, "1,5" being
// 1.5 or (1; 5), and both numbers are still wanted; else one.
LineCorrections correctLine(std::string_view line, int numbersWanted);
