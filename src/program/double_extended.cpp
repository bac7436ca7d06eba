#include "program/double_extended.h"

#include <bit>

#include "program/wide_integer.h"

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

DoubleExtended zero(bool negative) { return {negative, 0, 0}; }

// Rounds (high + low / 2^64) * 2^(exponent - 63) to 64 bits, ties to even. `high` has
// its top bit set; `low` holds the bits below it, with any further non-zero bits
// already folded into its lowest bit.
DoubleExtended roundSignificand(bool negative, std::int32_t exponent, std::uint64_t high, std::uint64_t low) {
    if (low > kTopBit || (low == kTopBit && (high & 1) != 0)) {
        ++high;
        if (high == 0) {
            high = kTopBit;
            ++exponent;
        }
    }
    return {negative, exponent, high};
}

// Both must be non-zero.
bool magnitudeBelow(DoubleExtended a, DoubleExtended b) {
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

// a + b, where |a| >= |b| > 0.
DoubleExtended addOrdered(DoubleExtended a, DoubleExtended b) {
    // b's significand, shifted to a's exponent, as 128 bits. Bits shifted out past those
    // only matter as "something was there": they become a sticky lowest bit, which keeps
    // the result on the right side of every rounding boundary.
    const auto shift = static_cast<std::uint64_t>(static_cast<std::int64_t>(a.exponent) - b.exponent);
    std::uint64_t alignedHigh = 0;
    std::uint64_t alignedLow = 0;
    if (shift == 0) {
        alignedHigh = b.significand;
    } else if (shift < 64) {
        alignedHigh = b.significand >> shift;
        alignedLow = b.significand << (64 - shift);
    } else if (shift == 64) {
        alignedLow = b.significand;
    } else if (shift < 128) {
        alignedLow = b.significand >> (shift - 64);
        alignedLow |= static_cast<std::uint64_t>((b.significand << (128 - shift)) != 0);
    } else {
        alignedLow = 1;
    }

    std::int32_t exponent = a.exponent;
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    if (a.negative == b.negative) {
        low = alignedLow;
        high = a.significand + alignedHigh;
        if (high < a.significand) {
            // The sum carried into a 65th bit: one place to the right, keeping the sticky bit.
            low = (low >> 1) | (high << 63) | (low & 1);
            high = (high >> 1) | kTopBit;
            ++exponent;
        }
    } else {
        low = 0 - alignedLow;
        high = a.significand - alignedHigh - static_cast<std::uint64_t>(alignedLow != 0);
        if (high == 0 && low == 0) {
            return zero(false);
        }
        if (high == 0) {
            // Only when the exponents differ by at most one, so no sticky bit is involved.
            high = low;
            low = 0;
            exponent -= 64;
        }
        const int leadingZeros = std::countl_zero(high);
        if (leadingZeros > 0) {
            high = (high << leadingZeros) | (low >> (64 - leadingZeros));
            low <<= leadingZeros;
            exponent -= leadingZeros;
        }
    }
    return roundSignificand(a.negative, exponent, high, low);
}

}  // namespace

DoubleExtended extend(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const auto biasedExponent = static_cast<std::int32_t>((bits >> 23) & 0xFF);
    const std::uint64_t fraction = bits & 0x7FFFFF;
    if (biasedExponent == 0) {
        if (fraction == 0) {
            return zero(negative);
        }
        // Subnormal: fraction * 2^-149.
        const int leadingZeros = std::countl_zero(fraction);
        return {negative, -149 + (63 - leadingZeros), fraction << leadingZeros};
    }
    return {negative, biasedExponent - 127, (fraction | 0x800000) << 40};
}

DoubleExtended subtract(DoubleExtended a, DoubleExtended b) {
    DoubleExtended minusB = b;
    minusB.negative = !b.negative;
    if (isZero(minusB)) {
        // x - 0 is x, and the sum of two zeros is -0 only when both are.
        return isZero(a) ? zero(a.negative && minusB.negative) : a;
    }
    if (isZero(a)) {
        return minusB;
    }
    return magnitudeBelow(a, minusB) ? addOrdered(minusB, a) : addOrdered(a, minusB);
}

DoubleExtended multiply(DoubleExtended a, DoubleExtended b) {
    const bool negative = a.negative != b.negative;
    if (isZero(a) || isZero(b)) {
        return zero(negative);
    }
    // The product of two significands lies in [2^126, 2^128).
    WideProduct product = multiplyWide(a.significand, b.significand);
    std::int32_t exponent = a.exponent + b.exponent;
    if ((product.high & kTopBit) != 0) {
        ++exponent;
    } else {
        product.high = (product.high << 1) | (product.low >> 63);
        product.low <<= 1;
    }
    return roundSignificand(negative, exponent, product.high, product.low);
}

DoubleExtended divide(DoubleExtended dividend, DoubleExtended divisor) {
    const bool negative = dividend.negative != divisor.negative;
    if (isZero(dividend)) {
        return zero(negative);
    }
    // The dividend's significand is scaled so that the quotient has exactly 64 bits.
    std::int32_t exponent = dividend.exponent - divisor.exponent;
    WideQuotient q;
    if (dividend.significand >= divisor.significand) {
        q = divideWide(dividend.significand >> 1, dividend.significand << 63, divisor.significand);
    } else {
        q = divideWide(dividend.significand, 0, divisor.significand);
        --exponent;
    }
    // The remainder against half the divisor tells the bits below the quotient.
    std::uint64_t below = 0;
    if (q.remainder != 0) {
        const std::uint64_t rest = divisor.significand - q.remainder;
        below = q.remainder == rest ? kTopBit : q.remainder > rest ? kTopBit + 1 : std::uint64_t{1};
    }
    return roundSignificand(negative, exponent, q.quotient, below);
}

float roundToFloat(DoubleExtended x) {
    const std::uint32_t sign = x.negative ? 0x80000000u : 0u;
    if (isZero(x)) {
        return std::bit_cast<float>(sign);
    }
    constexpr std::uint32_t kInfinity = 0x7F800000;
    if (x.exponent > 127) {
        return std::bit_cast<float>(sign | kInfinity);
    }
    // A float keeps 24 significant bits, fewer below the normal range, where its last
    // bit is worth 2^-149.
    const std::int32_t dropped = x.exponent >= -126 ? 40 : 40 + (-126 - x.exponent);
    if (dropped > 64) {
        return std::bit_cast<float>(sign);  // below half the smallest subnormal
    }
    std::uint64_t kept = dropped == 64 ? 0 : x.significand >> dropped;
    const std::uint64_t rest = dropped == 64 ? x.significand : x.significand & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;
    }
    // Adding the kept bits, leading one included, to the exponent field one below the
    // value's lets a carry from rounding move into the exponent by itself, from the
    // subnormals into the normals and from the largest float into infinity.
    const std::uint32_t field = x.exponent >= -126 ? static_cast<std::uint32_t>(x.exponent + 126) << 23 : 0;
    const std::uint32_t magnitude = field + static_cast<std::uint32_t>(kept);
    return std::bit_cast<float>(sign | (magnitude >= kInfinity ? kInfinity : magnitude));
}
