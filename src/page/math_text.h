// A formula of the exact steps as plain text, for copying and for tools, as one line:
// "m = (1 − 0)/(4 − 1) = 1/3", with U+2212 for minus, indices as subscript digits (x₁), a
// fraction with a slash, and its numerator or its denominator in parentheses where it is
// more than one number or name. A row break of the working is a blank, like any other.
#pragma once

#include "page/math_formula.h"
#include "program/text_buffer.h"

// Room for any formula: no token writes more than 24 bytes, with its blanks and brackets.
using MathText = TextBuffer<kMostMathTokens * 24>;

void writePlainText(const MathFormula& formula, MathText& text);
