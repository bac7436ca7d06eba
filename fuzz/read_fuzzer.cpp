// The reader over arbitrary bytes.
#include <bit>
#include <cfloat>
#include <cmath>
#include <string_view>

#include "fuzz_console.h"
#include "program/console.h"
#include "program/number_reading.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly one number of the accepted form, with at most 17 significant digits and a
// short exponent, so that strtod in the C locale is a fair judge of its value.
bool isOneShortNumber(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    int digits = 0;
    int significant = 0;
    bool point = false;
    // A second point ends the loop, so "1.2.3" stops at its second point and fails the final test
    // for the end of the text.
    for (; i < t.size() && (isDigit(t[i]) || (t[i] == '.' && !point)); ++i) {
        if (t[i] == '.') {
            point = true;
            continue;
        }
        ++digits;
        // Leading zeros are not significant: "0.00120" has 6 digits, 3 of them significant.
        if (significant > 0 || t[i] != '0') ++significant;
    }
    if (digits == 0 || significant > 17) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < t.size() && isDigit(t[i])) ++i;
        if (i == start || i - start > 4) return false;
    }
    // Anything after the number, even a blank, disqualifies the text.
    return i == t.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzConsole fuzz(data, size);
    InputChannel& in = fuzz.console->in;
    // Exactly representable, so a value the read left alone still has these very bits.
    constexpr float kSentinel = 42.25f;

    float values[5];
    // All five reads share one console, so a failure or the end of input met by one read carries
    // over to the next. The state saved before each read is what the checks after it compare with.
    for (float& value : values) {
        value = kSentinel;
        const bool goodBefore = inputGood(in);
        const bool failedBefore = in.failed;
        const std::size_t positionBefore = in.position;
        const std::size_t deliveredBefore = fuzz.delivered;

        const Reading reading = readCoordinate(*fuzz.console, value);

        FUZZ_CHECK(fuzz.delivered <= fuzz.input.size());
        FUZZ_CHECK(in.position <= in.end && in.end <= kInputBufferSize);
        // A failure is sticky: no later read clears it.
        FUZZ_CHECK(!failedBefore || in.failed);
        FUZZ_CHECK(!std::isnan(value) && !std::isinf(value));
        // The record agrees with what the read did.
        FUZZ_CHECK(std::bit_cast<std::uint32_t>(reading.value) == std::bit_cast<std::uint32_t>(value));
        FUZZ_CHECK(reading.text.length >= reading.text.headLength + reading.text.tailLength);
        FUZZ_CHECK(reading.digitCount <= 17 && (reading.digits == 0) == (reading.digitCount == 0));
        if (has(reading, kStoppedAtCharacter)) {
            FUZZ_CHECK(in.failed && !in.atEnd && value == 0.0f);
            FUZZ_CHECK(reading.stop.length >= 1 && reading.stop.offset < fuzz.delivered);
        }
        // A number too large for a float is stored as the largest finite one; fabs admits either
        // sign.
        if (has(reading, kBeyondFloatRange)) FUZZ_CHECK(in.failed && std::fabs(value) == FLT_MAX);
        if (has(reading, kBareExponent)) FUZZ_CHECK(in.failed);
        if (reading.facts == 0) FUZZ_CHECK(!in.failed);
        // A read that starts on a bad state must consume nothing and leave the value alone. Its
        // only fact is kNotReached after an earlier failure, or kInputEnded if the input had
        // merely ended, and in both cases the channel is failed afterwards.
        if (!goodBefore) {
            FUZZ_CHECK(reading.facts == (failedBefore ? kNotReached : kInputEnded));
            FUZZ_CHECK(in.failed);
            FUZZ_CHECK(std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(kSentinel));
            FUZZ_CHECK(in.position == positionBefore && fuzz.delivered == deliveredBefore);
        }
    }

    const std::string& text = fuzz.input;
    // The whole input must be one number, so only the first read has a value to compare.
    if (isOneShortNumber(text)) {
        const double wide = std::strtod(text.c_str(), nullptr);
        // This bound is halfway between FLT_MAX and 2^128. A tie there rounds to even, which is
        // infinity, so the comparison is strict.
        if (std::fabs(wide) < 0x1.ffffffp127) {  // values that round to a finite float
            const auto expected = static_cast<float>(wide);
            FUZZ_CHECK(std::bit_cast<std::uint32_t>(values[0]) == std::bit_cast<std::uint32_t>(expected));
        }
    }
    return 0;
}
