// The exact line's forms (textbook_forms.h) as formulas for the page to typeset, token by
// token, so that a fraction stands stacked and a minus is a true one: y = 4/3 x − 1/3,
// x − 3y − 1 = 0, m = 4/3, q = −1/3, (0; −1/3). The page shows the formula only where its
// plain text (math_text.h) is the form's text exactly; the decimal form, whose numbers are
// no fractions, and the words of a slope that is not defined stay text.
#pragma once

#include "exact/exact_line.h"
#include "page/math_formula.h"
#include "page/page_contract.h"

// Writes `form` of `line` into `formula`, empty before; false where the form has no formula
// (the decimal form, a vertical line's slope or intercept, a crossing the line does not have).
bool writeFormFormula(const ExactLine& line, page::ExactForm form, MathFormula& formula);
