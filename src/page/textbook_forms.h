// The exact line written as an Italian textbook writes it: fractions in lowest terms, the
// sign in front (never "+ −"), no coefficient of 1 and no term of 0, minus signs U+2212:
//   explicit  y = 1/3 x − 1/3   y = −x + 2   y = 5/2   x = 3/2
//   decimal   y = 1.5 x + 0.05  (when every denominator has no prime factor but 2 and 5)
//   implicit  x − 3y − 1 = 0    2y − 5 = 0   2x − 3 = 0
//   crossings (0; −1/3)  (1; 0)
// A form is left out when a number in it would have more than kMostDigitsShown digits, as
// written there: a decimal counts the digits it writes.
#pragma once

#include <cstddef>

#include "exact/exact_line.h"
#include "program/text_buffer.h"

inline constexpr int kMostDigitsShown = 15;

using FormText = TextBuffer<256>;

// Whether a form is written: it is, or a number in it would have more than
// kMostDigitsShown digits, or the line has no such form (a vertical line has no q, a line
// whose numbers are all whole no decimal form).
enum class FormState { Shown, TooLong, None };

struct FormWritten {
    FormState state = FormState::None;
    FormText text;
};

struct TextbookForms {
    FormWritten explicitForm;  // y = m x + q, y = q, or x = a
    FormWritten decimalForm;
    FormWritten implicitForm;
    // m and q, named: "m = 4/3", "q = 0". A vertical line has no q, and its m does not exist,
    // which the slope's text says.
    FormWritten slope;
    FormWritten intercept;
    // Where the line meets the y axis and the x axis, as a textbook writes a point: "(0; −1/3)".
    FormWritten yCrossing;
    FormWritten xCrossing;
};

// Each form judged on its own numbers. Through a single point there is no line, and no form.
TextbookForms textbookForms(const ExactLine& line);

// A fraction as a textbook writes it: "−4/3", "5"; with U+2212 for minus.
void appendFraction(FormText& text, const Fraction& value);

// Whether an exact number is short enough to write: numerator and denominator each of at
// most kMostDigitsShown digits.
bool shortEnough(const Fraction& value);
