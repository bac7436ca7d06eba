#include "program/number_writing.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#if RETTA_PRINT_WITH_SNPRINTF
#include <cstdio>
#endif

#include "program/console.h"

std::size_t formatSignificant(double value, int digits, char* text) {
    const auto copy = [text](std::string_view literal) {
        std::memcpy(text, literal.data(), literal.size());
        return literal.size();
    };
    if (std::isnan(value)) {
        return copy("nan");
    }
    if (value == 0.0) {
        return copy("0");
    }
#if RETTA_PRINT_WITH_SNPRINTF
    // The C library's own printf rounds the double's exact value. In a WebAssembly module it
    // costs a tenth of what to_chars does, whose tables alone are 102 KB of libc++'s data.
    return static_cast<std::size_t>(std::snprintf(text, kNumberTextCapacity, "%.*g", digits, value));
#else
    // to_chars rounds the double's exact value, exactly like printf("%.*g").
    const std::to_chars_result written =
        std::to_chars(text, text + kNumberTextCapacity, value, std::chars_format::general, digits);
    return static_cast<std::size_t>(written.ptr - text);
#endif
}

// Widening to double is exact, so the float's own value is what gets rounded.
std::size_t formatNumber(float value, char* text) {
    return formatSignificant(static_cast<double>(value), kProgramDigits, text);
}

void writeNumber(Console& console, float value) {
    char text[kNumberTextCapacity];
    writeText(console, std::string_view(text, formatNumber(value, text)));
}
