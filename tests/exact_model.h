// An independent model of the arithmetic: exact rationals (GMP), rounded to a given
// number of significant bits by plain integer division.
#pragma once

#include <gmpxx.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "program/double_extended.h"
#include "program/line_equation.h"

inline mpq_class twoToThe(long e) {
    mpq_class p = 1;
    if (e >= 0)
        mpq_mul_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<mp_bitcnt_t>(e));
    else
        mpq_div_2exp(p.get_mpq_t(), p.get_mpq_t(), static_cast<mp_bitcnt_t>(-e));
    return p;
}

// The exponent of the leading bit of a non-zero x.
inline long leadingExponent(const mpq_class& x) {
    const mpq_class magnitude = abs(x);
    long exponent = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 2)) -
                    static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 2));
    while (magnitude < twoToThe(exponent)) --exponent;
    while (magnitude >= twoToThe(exponent + 1)) ++exponent;
    return exponent;
}

// x rounded to `significantBits` bits, to nearest with ties to even, never finer than
// 2^minUlp (which models subnormals).
inline mpq_class roundBinary(const mpq_class& x, int significantBits, long minUlp) {
    if (x == 0) return x;
    const long ulp = std::max(leadingExponent(x) - (significantBits - 1), minUlp);
    const mpq_class scaled = abs(x) / twoToThe(ulp);
    mpz_class quotient, remainder;
    mpz_fdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const mpz_class twice = 2 * remainder;
    if (twice > scaled.get_den() || (twice == scaled.get_den() && mpz_odd_p(quotient.get_mpz_t()))) {
        ++quotient;
    }
    const mpq_class rounded = mpq_class(quotient) * twoToThe(ulp);
    return x < 0 ? mpq_class(-rounded) : rounded;
}

inline mpq_class extended(const mpq_class& x) { return roundBinary(x, 64, -100000); }

inline mpq_class exact(float f) { return mpq_class(static_cast<double>(f)); }

inline mpq_class exact(const DoubleExtended& x) {
    const mpq_class magnitude = mpq_class(mpz_class(std::to_string(x.significand))) * twoToThe(x.exponent - 63L);
    return x.negative ? mpq_class(-magnitude) : magnitude;
}

// A non-zero rational that has at most 64 significant bits, as a DoubleExtended.
inline DoubleExtended toDoubleExtended(const mpq_class& x) {
    DoubleExtended result;
    result.negative = x < 0;
    if (x == 0) return result;
    const long exponent = leadingExponent(x);
    const mpq_class scaled = abs(x) * twoToThe(63 - exponent);
    result.exponent = static_cast<std::int32_t>(exponent);
    result.significand = std::stoull(mpz_class(scaled).get_str());
    return result;
}

// Rounds to float; a zero result keeps the sign of x.
inline float modelToFloat(const mpq_class& x, bool negativeIfZero) {
    const mpq_class r = roundBinary(x, 24, -149);
    if (r == 0) return negativeIfZero ? -0.0f : 0.0f;
    if (abs(r) > mpq_class(static_cast<double>(FLT_MAX))) {
        return r < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(r.get_d());  // r is a float, so this is exact
}

inline float modelIntercept(float y1, float slope, float x1) {
    const mpq_class product = extended(exact(slope) * exact(x1));
    const mpq_class difference = extended(exact(y1) - product);
    if (difference != 0) return modelToFloat(difference, difference < 0);
    // An exact zero difference is +0, except -0 minus +0.
    const bool productIsPlusZero = product == 0 && std::signbit(slope) == std::signbit(x1);
    return std::signbit(y1) && y1 == 0 && productIsPlusZero ? -0.0f : 0.0f;
}

inline LineEquation modelLine(float x1, float y1, float x2, float y2) {
    const mpq_class dx = extended(exact(x2) - exact(x1));
    const mpq_class dy = extended(exact(y2) - exact(y1));
    LineEquation line;
    if (dx == 0) {
        line.kind = LineKind::Vertical;
        line.slope = VERTICAL_SLOPE;
    }
    if (dy == 0) {
        line.kind = LineKind::Horizontal;
        line.slope = 0;
    }
    if (dx != 0 && dy != 0) {
        const mpq_class quotient = extended(dy / dx);
        line.slope = modelToFloat(quotient, quotient < 0);
        line.kind = line.slope == 0          ? LineKind::Horizontal
                    : std::isinf(line.slope) ? LineKind::Vertical
                                             : LineKind::General;
    }
    if (line.kind == LineKind::Vertical) {
        line.abscissa = x1;
    } else {
        line.intercept = modelIntercept(y1, line.slope, x1);
    }
    return line;
}
