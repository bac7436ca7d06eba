// The console's two buffered channels: bytes in from a source and bytes out to a sink,
// through fixed buffers behind byte callbacks, so that the same code serves the real
// console, in-memory tests and fuzzing, and nothing grows with the input.
//
// Input is read as text, the same on every platform: carriage returns vanish and a Ctrl-Z
// byte (0x1A) ends the input.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // Bytes of the input that earlier fillings of the buffer held (carriage returns not
    // counted), so that a position in the buffer is also a position in the whole input.
    std::uint64_t earlierBytes = 0;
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

// Starts `in` over on the source `read`, as a channel that has read nothing yet: a channel
// is too large to be made anew on a small stack, so its buffer is reused.
void restartInput(InputChannel& in, ReadBytes read, void* context);

inline bool inputGood(const InputChannel& in) { return !in.failed && !in.atEnd; }

inline constexpr int kEndOfInput = -1;

// Makes at least one byte available; false once the input is exhausted.
bool refill(InputChannel& in);

// Returns the next byte without consuming it. Looking past the last byte sets the
// end-of-input state, as a stream does.
inline int peekByte(InputChannel& in) {
    if (in.position == in.end && !refill(in)) [[unlikely]] {
        in.atEnd = true;
        return kEndOfInput;
    }
    return static_cast<unsigned char>(in.buffer[in.position]);
}

// Where the next byte stands in the whole input, counted as the reader sees it.
inline std::uint64_t inputOffset(const InputChannel& in) { return in.earlierBytes + in.position; }

// Consumes one run of bytes, a buffer at a time: `scan(first, limit)` takes what it can
// of [first, limit) and returns where it stopped; stopping short ends the run.
template <typename Scan>
void consumeRun(InputChannel& in, Scan scan) {
    while (peekByte(in) != kEndOfInput) {
        const char* const limit = in.buffer + in.end;
        const char* const last = scan(in.buffer + in.position, limit);
        in.position = static_cast<std::size_t>(last - in.buffer);
        if (last != limit) {
            return;
        }
    }
}

void writeText(Console& console, std::string_view text);
void flushOutput(Console& console);
