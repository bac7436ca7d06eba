// Random point pairs of the kinds that stress the line computation.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "portable_generators.h"

// Any finite float, subnormals and both zeros included.
inline float anyFiniteFloat(std::mt19937_64& random) {
    for (;;) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) return f;
    }
}

// What a user types: up to seven significant digits, a few of them after the point.
inline float typedDecimal(std::mt19937_64& random) {
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
    const auto digits = static_cast<double>(static_cast<long>(random() % 20'000'001) - 10'000'000);
    return static_cast<float>(digits / kScales[random() % 5]);
}

// 24 random bits at a random scale: exact differences far below the leading bit.
inline float scaledInteger(std::mt19937_64& random, int spread) {
    const auto bits = static_cast<float>(random() % (1u << 24));
    const float value = std::ldexp(bits, static_cast<int>(random() % static_cast<unsigned>(2 * spread)) - spread);
    return random() % 2 ? -value : value;
}

// A float a few ulps away from `f`.
inline float near(float f, std::mt19937_64& random) {
    const float direction = random() % 2 ? INFINITY : -INFINITY;
    for (int steps = 1 + static_cast<int>(random() % 4); steps > 0; --steps) f = std::nextafter(f, direction);
    return std::isfinite(f) ? f : std::nextafter(f, -direction);
}

inline Points randomPoints(std::mt19937_64& random) {
    switch (random() % 7) {
        case 0:
            return {anyFiniteFloat(random), anyFiniteFloat(random), anyFiniteFloat(random), anyFiniteFloat(random)};
        case 1:
            return {typedDecimal(random), typedDecimal(random), typedDecimal(random), typedDecimal(random)};
        case 2: {  // nearly the same point
            const float x = typedDecimal(random), y = typedDecimal(random);
            return {x, y, near(x, random), near(y, random)};
        }
        case 3: {  // nearly vertical
            const float x = scaledInteger(random, 40);
            return {x, scaledInteger(random, 40), near(x, random), scaledInteger(random, 40)};
        }
        case 4: {  // nearly horizontal
            const float y = scaledInteger(random, 40);
            return {scaledInteger(random, 40), y, scaledInteger(random, 40), near(y, random)};
        }
        case 5: {  // a coordinate repeated: exactly vertical or horizontal, or one point twice
            const float x = typedDecimal(random), y = typedDecimal(random);
            const unsigned repeat = 1 + static_cast<unsigned>(random() % 3);
            return {x, y, repeat & 1 ? x : typedDecimal(random), repeat & 2 ? y : typedDecimal(random)};
        }
        default:
            return {scaledInteger(random, 60), scaledInteger(random, 60), scaledInteger(random, 60),
                    scaledInteger(random, 60)};
    }
}
