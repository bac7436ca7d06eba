// 64x64 -> 128-bit products and 128 / 64-bit quotients, on compilers with and without a
// 128-bit integer type. The portable forms are always compiled, so that they can be
// checked against the native ones wherever both exist.
#pragma once

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
#include <intrin.h>
#endif

struct WideProduct {
    std::uint64_t high;
    std::uint64_t low;
};

struct WideQuotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

inline WideProduct portableMultiplyWide(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFF;
    const std::uint64_t aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFF;
    const std::uint64_t bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    // The middle column adds three 32-bit numbers, so it cannot overflow.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFF) + (highLow & 0xFFFFFFFF);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xFFFFFFFF)};
}

// (high * 2^64 + low) / divisor, one quotient bit at a time. Requires high < divisor,
// so that the quotient fits in 64 bits.
inline WideQuotient portableDivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    std::uint64_t remainder = high;
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        // The remainder stays below the divisor, but doubling it may need a 65th bit.
        const bool carry = (remainder >> 63) != 0;
        remainder = (remainder << 1) | ((low >> bit) & 1);
        quotient <<= 1;
        if (carry || remainder >= divisor) {
            remainder -= divisor;
            quotient |= 1;
        }
    }
    return {quotient, remainder};
}

#if defined(__SIZEOF_INT128__)

__extension__ using NativeUint128 = unsigned __int128;

inline WideProduct multiplyWide(std::uint64_t a, std::uint64_t b) {
    const NativeUint128 product = static_cast<NativeUint128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

inline WideQuotient divideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const NativeUint128 dividend = (static_cast<NativeUint128>(high) << 64) | low;
    return {static_cast<std::uint64_t>(dividend / divisor), static_cast<std::uint64_t>(dividend % divisor)};
}

#elif defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)

inline WideProduct multiplyWide(std::uint64_t a, std::uint64_t b) {
    std::uint64_t high = 0;
    const std::uint64_t low = _umul128(a, b, &high);
    return {high, low};
}

inline WideQuotient divideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    const std::uint64_t quotient = _udiv128(high, low, divisor, &remainder);
    return {quotient, remainder};
}

#else

inline WideProduct multiplyWide(std::uint64_t a, std::uint64_t b) { return portableMultiplyWide(a, b); }

inline WideQuotient divideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    return portableDivideWide(high, low, divisor);
}

#endif
