// The exact line written as an Italian textbook writes it: fractions in lowest terms, the
// sign in front (never "+ −"), no coefficient of 1 and no term of 0, minus signs U+2212:
//   explicit  y = 1/3 x − 1/3   y = −x + 2   y = 5/2   x = 3/2
//   decimal   y = 1.5 x + 0.05  (when every denominator has no prime factor but 2 and 5)
//   implicit  x − 3y − 1 = 0    2y − 5 = 0   2x − 3 = 0
// A form is left out when a number in it would have more than 15 digits.
#pragma once

#include <cstddef>

#include "exact/exact_line.h"
#include "program/text_buffer.h"

inline constexpr int kMostDigitsShown = 15;

using FormText = TextBuffer<256>;

struct TextbookForms {
    FormText explicitForm;
    FormText decimalForm;
    FormText implicitForm;
    // m and q, named, with the explicit form: "m = 4/3", "q = 0". A vertical line has neither.
    FormText slope;
    FormText intercept;
    bool explicitShown = false;
    bool decimalShown = false;
    bool implicitShown = false;
    bool slopeShown = false;
    bool interceptShown = false;
};

TextbookForms textbookForms(const ExactLine& line);

// A fraction as a textbook writes it: "−4/3", "5"; with U+2212 for minus.
void appendFraction(FormText& text, const Fraction& value);
