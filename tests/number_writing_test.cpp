/*
 * Checks how floats are turned into text with six significant digits, and that such text reaches a
 * console in order. Fixed examples pin down the edge cases, then a million generated values are
 * compared with the C library's formatting, and a last test mixes text and numbers on an in-memory
 * console. Both comparisons go through the same small helper, which turns the caller-supplied
 * buffer into a string.
 */
#include "program/number_writing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "memory_console.h"
#include "program/console.h"
#include "program/number_reading.h"

namespace {

std::string format(float value) {
    char text[kNumberTextCapacity];
    // The returned length bounds the string, so the buffer needs no terminating zero.
    return std::string(text, formatNumber(value, text));
}

// The C library's printf is an independent implementation of the same rule.
std::string printfReference(float value) {
    // Catches negative zero too, which compares equal to zero but which printf would write as
    // "-0".
    if (value == 0.0f) return "0";
    // printf may put a sign on a NaN; the expected text has none.
    if (std::isnan(value)) return "nan";
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

struct WriteCase {
    float value;
    const char* text;
};

TEST(Writing, Examples) {
    // 999999.5 rounds to six digits as 1000000, whose exponent 6 no longer fits fixed notation,
    // hence "1e+06". At the small end, exponent -4 stays fixed and -5 does not.
    const WriteCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {2.0f / 3.0f, "0.666667"},
        {1.0f / 3.0f, "0.333333"},
        {123.456f, "123.456"},
        {12345.678f, "12345.7"},
        {100000.0f, "100000"},
        {123456.0f, "123456"},
        {999999.5f, "1e+06"},
        {1234567.0f, "1.23457e+06"},
        {1234565.0f, "1.23456e+06"},  // an exact tie goes to the even digit
        {1234575.0f, "1.23458e+06"},  // and the other way round
        {0.0001f, "0.0001"},
        {0.00001f, "1e-05"},
        {0.000025f, "2.5e-05"},
        {-0.000025f, "-2.5e-05"},
        {FLT_MAX, "3.40282e+38"},
        {-FLT_MAX, "-3.40282e+38"},
        {FLT_MIN, "1.17549e-38"},
        {std::nextafter(0.0f, 1.0f), "1.4013e-45"},
        {1e20f, "1e+20"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(format(c.value), c.text) << "bits " << std::hex << std::bit_cast<std::uint32_t>(c.value);
    }
}

TEST(Writing, AgreesWithPrintf) {
    // Every power-of-ten neighbourhood, where notation and rounding change, and a
    // spread of random bit patterns.
    std::mt19937 random(6);
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    for (int i = 0; i < 1'000'000; ++i) {
        float value;
        if (i % 2 == 0) {
            value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        } else {
            const double decade = std::pow(10.0, static_cast<int>(random() % 90) - 45);
            // The factor runs from 1 - 5e-7 to just under 1 + 5e-7; 0.9999995 is where six digits
            // round up to the next power of ten.
            const float anchor =
                static_cast<float>(decade * (1.0 - 5e-7 + 1e-6 * static_cast<double>(random() % 1000) / 1000.0));
            value = std::nextafter(anchor, (random() % 2) ? 0.0f : FLT_MAX);
        }
        ASSERT_EQ(format(value), printfReference(value)) << "bits " << std::hex << std::bit_cast<std::uint32_t>(value);
    }
}

TEST(Writing, GoesToTheOutputUnchanged) {
    MemoryConsole console;
    writeText(*console, "y = ");
    writeNumber(*console, -3.0f);
    // Three times the buffer size, so it cannot fit in the buffer whole, and "y = -3" must still
    // come out ahead of it.
    const std::string longText(3 * kOutputBufferSize, 'z');
    writeText(*console, longText);
    writeNumber(*console, 0.5f);
    // Without this, text still held in the buffer could be absent from the comparison.
    flushOutput(*console);
    EXPECT_EQ(console.output, "y = -3" + longText + "0.5");
}

}  // namespace
