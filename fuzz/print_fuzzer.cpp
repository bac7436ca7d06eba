// The printer over float bit patterns, against the C library's printf.
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "fuzz_console.h"
#include "program/number_writing.h"

// Each whole group of four bytes is one float, and up to three bytes left at the end are ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        std::uint32_t bits;
        std::memcpy(&bits, data + i, 4);
        const float value = std::bit_cast<float>(bits);

        char expected[64];
        // Also true for -0, which is expected as "0" where printf would write "-0".
        if (value == 0.0f) {
            std::snprintf(expected, sizeof expected, "0");
        } else if (std::isnan(value)) {
            // Spelled out so that a NaN's sign bit cannot change the expected text.
            std::snprintf(expected, sizeof expected, "nan");
        } else {
            std::snprintf(expected, sizeof expected, "%.6g", static_cast<double>(value));
        }
        char text[kNumberTextCapacity];
        const std::size_t length = formatNumber(value, text);
        // The view takes its length from formatNumber's result, not from a terminator.
        FUZZ_CHECK(std::string_view(text, length) == expected);
    }
    return 0;
}
