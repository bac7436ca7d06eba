// A sentence of the explanation, built in place, and the numbers in it written as the
// program writes them: its floats with its printer, counts in plain digits.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/number_writing.h"
#include "program/text_buffer.h"

using Sentence = TextBuffer<1024>;

template <std::size_t N>
void appendCount(TextBuffer<N>& text, std::uint64_t count) {
    char digits[kNumberTextCapacity];
    text.append(std::string_view(digits, formatCount(count, digits)));
}

// As the program prints it: kProgramDigits significant digits.
template <std::size_t N>
void appendProgramNumber(TextBuffer<N>& text, float value) {
    char digits[kNumberTextCapacity];
    text.append(std::string_view(digits, formatNumber(value, digits)));
}

template <std::size_t N>
void appendSignificant(TextBuffer<N>& text, float value, int significantDigits) {
    char digits[kNumberTextCapacity];
    text.append(std::string_view(digits, formatSignificant(static_cast<double>(value), significantDigits, digits)));
}
