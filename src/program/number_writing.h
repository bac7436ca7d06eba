// Numbers as the program writes them: "%g" style text in the classic locale, rounded from
// the number's exact binary value.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>

struct Console;

// Room for the longest text either printer produces: 17 digits, a sign, a point and
// an exponent ("-1.2345678901234567e-308") fill 24 bytes.
inline constexpr std::size_t kNumberTextCapacity = 32;

// How the program prints a float: six significant digits.
inline constexpr int kProgramDigits = 6;
// Nine significant digits tell any two floats apart (and 17 any two doubles): the most
// that any text about a float needs.
inline constexpr int kDigitsTellingFloatsApart = 9;
inline constexpr int kDigitsTellingDoublesApart = 17;

// `digits` significant digits (1 to kDigitsTellingDoublesApart), "%g" style, in the classic locale; negative zero
// prints as 0, non-finite values as inf, -inf and nan. Returns the length written to `text`.
std::size_t formatSignificant(double value, int digits, char* text);

// How the program prints a number: kProgramDigits significant digits of the float.
std::size_t formatNumber(float value, char* text);

void writeNumber(Console& console, float value);

// A count (of characters, say) in plain digits, not grouped: a separator would read as a
// decimal point or comma to someone. Returns the length written to `text`, which takes
// kNumberTextCapacity bytes. Inline, so that only the builds that write counts carry it.
inline std::size_t formatCount(std::uint64_t count, char* text) {
    return static_cast<std::size_t>(std::to_chars(text, text + kNumberTextCapacity, count).ptr - text);
}
