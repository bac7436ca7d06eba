// Numbers as text on the console: the reader of coordinates and the printer of results.
//
// Both ends work on fixed buffers behind byte callbacks, so the same code serves the
// real console, in-memory tests and fuzzing, and nothing grows with the input.
#pragma once

#include <cstddef>
#include <string_view>

// Fills `buffer` with up to `capacity` bytes; returns how many, 0 at end of input,
// or a negative number on an error, which the reader treats as end of input.
using ReadBytes = std::ptrdiff_t (*)(void* context, char* buffer, std::size_t capacity);
// Writes all `count` bytes or gives up silently: output errors never stop the program.
using WriteBytes = void (*)(void* context, const char* bytes, std::size_t count);

inline constexpr std::size_t kInputBufferSize = std::size_t{64} * 1024;
inline constexpr std::size_t kOutputBufferSize = 512;

struct InputChannel {
    ReadBytes read = nullptr;
    void* context = nullptr;
    // The stream state: good while neither is set. Both only ever get set.
    bool failed = false;
    bool atEnd = false;
    // The source said it has no more bytes; it is never asked again.
    bool sourceEnded = false;
    std::size_t position = 0;
    std::size_t end = 0;
    char buffer[kInputBufferSize];
};

struct OutputChannel {
    WriteBytes write = nullptr;
    void* context = nullptr;
    std::size_t used = 0;
    char buffer[kOutputBufferSize];
};

struct Console {
    InputChannel in;
    OutputChannel out;
};

inline bool inputGood(const InputChannel& in) { return !in.failed && !in.atEnd; }

// Reads the next number into `target`. On input that is not good it reads nothing and
// leaves `target` alone; a malformed number sets it to 0 (or to the mantissa before a
// bare exponent letter) and fails the input for good.
void readCoordinate(Console& console, float& target);

// Room for the longest text either printer produces: 17 digits, a sign, a point and
// an exponent ("-1.2345678901234567e-308") fill 24 bytes.
inline constexpr std::size_t kNumberTextCapacity = 32;

// `digits` significant digits (1 to 17), "%g" style, in the classic locale; negative zero
// prints as 0, non-finite values as inf, -inf and nan. Returns the length written to `text`.
std::size_t formatSignificant(double value, int digits, char* text);

// How the program prints a number: six significant digits of the float.
std::size_t formatNumber(float value, char* text);

void writeNumber(Console& console, float value);
void writeText(Console& console, std::string_view text);
void flushOutput(Console& console);
