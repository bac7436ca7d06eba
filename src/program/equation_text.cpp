/*
 * Lays out the equation by the line's kind, appending fixed words and numbers in turn, with one
 * running length as both write position and result.
 */
#include "program/equation_text.h"

#include <cstring>
#include <string_view>

std::size_t formatEquation(const LineEquation& line, char* text) {
    std::size_t length = 0;
    // Adds no terminating zero, so the caller must use the returned length.
    const auto put = [&](std::string_view words) {
        std::memcpy(text + length, words.data(), words.size());
        length += words.size();
    };
    switch (line.kind) {
        case LineKind::Horizontal:
            put("y = ");
            length += formatNumber(line.intercept, text + length);
            break;
        case LineKind::Vertical:
            put("x = ");
            length += formatNumber(line.abscissa, text + length);
            break;
        // The longest form: 4 + 8 bytes of words and two numbers, exactly kEquationTextCapacity.
        case LineKind::General:
            // A negative intercept keeps its own sign: "+ -3".
            put("y = ");
            length += formatNumber(line.slope, text + length);
            put(" * x + ");
            length += formatNumber(line.intercept, text + length);
            break;
    }
    return length;
}
