// Inputs made with integer arithmetic (and, for doubles, single correctly rounded
// operations) only, so that every target makes the same ones: the bulk checks that
// target_check runs and whose digests make_target_vectors records.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "program/line_equation.h"

struct Points {
    float x1, y1, x2, y2;
};

struct SplitMix64 {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
};

inline float floatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
inline std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// Finite floats only: an all-ones exponent field becomes all zeros (a subnormal).
inline std::uint32_t finiteBits(std::uint32_t bits) {
    return (bits & 0x7F800000) == 0x7F800000 ? bits & 0x807FFFFF : bits;
}

// A float a few ulps from `bits`, in bit space; crossing zero or into the infinities is avoided.
inline std::uint32_t nearBits(std::uint32_t bits, std::uint64_t random) {
    const std::uint32_t step = 1 + static_cast<std::uint32_t>(random % 4);
    const std::uint32_t magnitude = bits & 0x7FFFFFFF;
    const bool up = (random >> 8) % 2 != 0 && magnitude + step < 0x7F800000;
    return up || magnitude < step ? bits + step : bits - step;
}

inline Points portablePoints(SplitMix64& random) {
    const std::uint64_t r = random.next();
    const auto any = [&random] { return finiteBits(static_cast<std::uint32_t>(random.next())); };
    // 24 random bits with their exponent field in [1 + 127 - spread, 127 + spread].
    const auto scaled = [&random](std::uint32_t spread) {
        const std::uint64_t s = random.next();
        const auto exponent = static_cast<std::uint32_t>(127 - spread + s % (2 * spread));
        return static_cast<std::uint32_t>(s >> 63) << 31 | exponent << 23 |
               (static_cast<std::uint32_t>(s >> 8) & 0x7FFFFF);
    };
    std::uint32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    switch (r % 5) {
        case 0:
            x1 = any(), y1 = any(), x2 = any(), y2 = any();
            break;
        case 1:  // nearly the same point
            x1 = scaled(30), y1 = scaled(30), x2 = nearBits(x1, r >> 8), y2 = nearBits(y1, r >> 16);
            break;
        case 2:  // nearly vertical
            x1 = scaled(40), y1 = scaled(40), x2 = nearBits(x1, r >> 8), y2 = scaled(40);
            break;
        case 3:  // nearly horizontal
            x1 = scaled(40), y1 = scaled(40), x2 = scaled(40), y2 = nearBits(y1, r >> 8);
            break;
        default:
            x1 = scaled(60), y1 = scaled(60), x2 = scaled(60), y2 = scaled(60);
            break;
    }
    return {floatFromBits(x1), floatFromBits(y1), floatFromBits(x2), floatFromBits(y2)};
}

// The text of a number as a user or a file might give it: sometimes a sign, from 1 to 40
// digits with or without a point, sometimes an exponent, near the float range or far
// beyond it.
inline std::string portableDecimal(SplitMix64& random) {
    std::uint64_t r = random.next();
    const auto take = [&r](std::uint64_t n) {
        const std::uint64_t v = r % n;
        r /= n;
        return v;
    };
    std::string text;
    if (take(3) == 0) text += take(2) ? '-' : '+';
    const std::uint64_t digits = take(4) == 0 ? 18 + take(23) : 1 + take(17);
    const std::uint64_t point = take(digits + 2);  // digits + 1: no point
    std::uint64_t d = random.next();
    for (std::uint64_t i = 0; i < digits; ++i) {
        if (i == point) text += '.';
        if (i % 19 == 18) d = random.next();
        text += static_cast<char>('0' + d % 10);
        d /= 10;
    }
    if (point == digits) text += '.';
    if (take(4) != 0) {
        text += take(2) ? 'e' : 'E';
        const std::uint64_t sign = take(3);
        if (sign != 0) text += sign == 1 ? '-' : '+';
        text += std::to_string(take(5) == 0 ? take(400) : take(50));
    }
    return text;
}

// A double as the printer meets it, made with integer arithmetic and single correctly
// rounded operations only: a float widened; any finite double; one a few ulps from where
// printing with p significant digits carries into the next power of ten, (10^p - 1/2) 10^k;
// or a short binary fraction, whose decimals end soon and often fall exactly halfway
// between two printed values. Either sign.
inline double portableDouble(SplitMix64& random) {
    const std::uint64_t r = random.next();
    const std::uint64_t s = random.next();
    double magnitude = 0.0;
    switch (r % 4) {
        case 0:
            magnitude = static_cast<double>(floatFromBits(finiteBits(static_cast<std::uint32_t>(s))));
            break;
        case 1: {
            // An all-ones exponent field (infinities and NaNs) becomes all zeros.
            const std::uint64_t bits = s & 0x7FFFFFFFFFFFFFFF;
            magnitude = std::bit_cast<double>((bits >> 52) == 0x7FF ? bits & 0x000FFFFFFFFFFFFF : bits);
            break;
        }
        case 2: {
            // 10^0 to 10^22 are exact in a double, and so is 2 * 10^p - 1 for p up to 15.
            double powers[23] = {1.0};
            for (int i = 1; i < 23; ++i) powers[i] = powers[i - 1] * 10.0;
            const std::uint64_t p = 1 + (s >> 8) % 15;
            const auto k = static_cast<int>((s >> 16) % 45) - 22;
            const double carry = (2.0 * powers[p] - 1.0) / 2.0;
            const double scaled = k >= 0 ? carry * powers[k] : carry / powers[-k];
            magnitude = std::bit_cast<double>(std::bit_cast<std::uint64_t>(scaled) + (s >> 24) % 7 - 3);
            break;
        }
        default: {
            const std::uint64_t wholeNumber = 1 + (s >> 8) % (std::uint64_t{1} << 24);
            const std::uint64_t exponent = 1023 - 30 + (s >> 40) % 61;  // 2^-30 to 2^30
            magnitude = static_cast<double>(wholeNumber) * std::bit_cast<double>(exponent << 52);
            break;
        }
    }
    return (r >> 63) != 0 ? -magnitude : magnitude;
}

// A line as the vectors write it: its kind, its slope, and its intercept or abscissa.
inline char kindLetter(LineKind kind) {
    return kind == LineKind::Vertical ? 'V' : kind == LineKind::Horizontal ? 'H' : 'G';
}
inline float lineNumber(const LineEquation& line) {
    return line.kind == LineKind::Vertical ? line.abscissa : line.intercept;
}

// FNV-1a over the results, fed byte by byte in a fixed order, whatever the target's
// byte order.
struct Digest {
    std::uint64_t value = 0xCBF29CE484222325;
    void addByte(unsigned char byte) { value = (value ^ byte) * 0x100000001B3; }
    void add(std::uint32_t bits) {
        for (int shift = 0; shift < 32; shift += 8) addByte(static_cast<unsigned char>(bits >> shift));
    }
    void add(std::string_view text) {
        for (const char c : text) addByte(static_cast<unsigned char>(c));
        addByte(0);
    }
    void add(const LineEquation& line) {
        addByte(static_cast<unsigned char>(kindLetter(line.kind)));
        add(bitsOf(line.slope));
        add(bitsOf(lineNumber(line)));
    }
    void addRead(std::uint32_t valueBits, bool failed) {
        add(valueBits);
        addByte(failed ? 1 : 0);
    }
};
