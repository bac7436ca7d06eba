// The float nearest an exact fraction, as a correctly rounded conversion gives it: what a
// number would become in a float if it were rounded once.
#pragma once

#include "exact/fraction.h"

// Sets `result` to the float nearest `value`, ties to the even one: from FLT_MAX plus half
// an ulp up, an infinity of the value's sign; below half the smallest subnormal, a zero of
// its sign. False, with `result` untouched, when `value` has overflowed or the rounding
// would need more room than a Natural has.
bool nearestFloat(const Fraction& value, float& result);
