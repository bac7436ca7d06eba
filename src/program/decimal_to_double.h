// Decimal to binary: the one step of reading a number that rounds.
#pragma once

#include <cstdint>

// At most 17 decimal digits: all that a number's value is made of.
inline constexpr int kSignificantDigits = 17;

// The double nearest to digits * 10^power, ties to even; +infinity when that is beyond
// the double range. `digits` holds `digitCount` decimal digits, at most 17.
double nearestDouble(std::uint64_t digits, int digitCount, std::int64_t power);
