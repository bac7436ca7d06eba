// Binary floating point with a 64-bit significand, rounding to nearest with ties to even,
// in plain integer code: the same results on every processor and compiler, whatever
// their own long double is.
//
// The exponent is wide enough that nothing computed from finite floats by these
// operations can overflow or underflow, so there are no special values beyond a signed
// zero.
#pragma once

#include <cstdint>

struct DoubleExtended {
    bool negative = false;
    // The value is significand * 2^(exponent - 63): the exponent of the leading bit.
    std::int32_t exponent = 0;
    // Zero for a zero; otherwise the top bit is set.
    std::uint64_t significand = 0;
};

inline bool isZero(DoubleExtended x) { return x.significand == 0; }

// Exact. `value` must be finite.
DoubleExtended extend(float value);

// Each is the exact result rounded once to 64 significant bits. An exact zero from a
// subtraction is +0, except (-0) - (+0), which is -0.
DoubleExtended subtract(DoubleExtended a, DoubleExtended b);
DoubleExtended multiply(DoubleExtended a, DoubleExtended b);
// `divisor` must not be zero.
DoubleExtended divide(DoubleExtended dividend, DoubleExtended divisor);

// Rounds once to the nearest float, subnormals included; from FLT_MAX plus half an ulp
// up, the result is an infinity of the value's sign.
float roundToFloat(DoubleExtended x);
