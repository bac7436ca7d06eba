// Exact numbers as text: a fraction whose denominator has no prime factor but 2 and 5 as
// the exact decimal it is, a fraction rounded to some significant digits as the program's
// printer would write that exact value, and a float with as many digits as tell it from
// an exact number.
#pragma once

#include <cstddef>
#include <string_view>

#include "exact/decimal.h"
#include "exact/fraction.h"

// Whether the fraction's denominator has no prime factor but 2 and 5, so that it is an
// exact decimal.
bool isExactDecimal(const Fraction& value);

// |value| in decimal, exactly, for a value that isExactDecimal: "0.05", "12.5", "3".
// Writes at most kNaturalTextCapacity bytes to `text` and returns the length, or 0 when it
// does not fit.
std::size_t writeExactDecimal(const Fraction& value, char* text);

// The fraction rounded to `digits` significant digits, ties to even, in the program's "%g"
// layout ("0.333333", "-5.96046e-08"): what the program would print for this exact value.
// Returns the length written to `text` (kNumberTextCapacity bytes), or 0 when the
// fraction has overflowed.
std::size_t formatFractionSignificant(const Fraction& value, int digits, char* text);

// The float with as many significant digits, from the nine that tell floats apart up, as
// tell it apart from `other`, or with all its digits, in the program's "%g" layout:
// "1.33333337" against 4/3, "0.1234565005" against 0.1234565. Writes at most
// kNaturalTextCapacity bytes to `text` and returns the length.
std::size_t formatFloatApartFrom(float value, const Fraction& other, char* text);

// The decimal with all its digits, exactly, in the "%g" layout with as many significant
// digits as it has: "3.2196177142023536e+21", "0.001", "-12.5". Writes at most
// kNumberTextCapacity bytes to `text` and returns the length.
std::size_t writeDecimalExactly(const Decimal& value, char* text);

// Whether `text`, a number as the program's printer writes it ("0.100000001",
// "9.9999461e-41"), is exactly the float's value, or only near it.
bool writesExactly(std::string_view text, float value);
