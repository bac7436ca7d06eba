// Reading a coordinate from the console's input: the stream rules of the classic locale
// for one float, and a record of what the reading found, for whoever wants to explain
// it. The console program itself uses only the value.
#pragma once

#include <cstddef>
#include <cstdint>

struct Console;
struct InputChannel;

// What a reading can find besides a plain number; several can hold at once (digits dropped
// and an underflow, say). Each is a bit of Reading::facts.
enum ReadingFact : unsigned {
    // No number could start at a character: the target became 0 and the input failed.
    kStoppedAtCharacter = 1u << 0,
    // The input ended (or had ended) before a number.
    kInputEnded = 1u << 1,
    // Beyond the float range: the largest float of the number's sign was stored, and the
    // input failed.
    kBeyondFloatRange = 1u << 2,
    // An exponent letter with no digits after it: the mantissa was kept and the input failed.
    kBareExponent = 1u << 3,
    // Significant digits after the 17th were dropped, and some of them were not zero.
    kDigitsDropped = 1u << 4,
    // A non-zero number smaller than the smallest normal float: a subnormal or zero was stored.
    kUnderflow = 1u << 5,
    // An earlier read had failed, so this one read nothing and the target kept its value.
    kNotReached = 1u << 6,
};

// The text a number was read from: all of it when it is short, else its first and its last
// bytes, with `length` saying how many lie between.
inline constexpr std::size_t kTextHeadCapacity = 32;
inline constexpr std::size_t kTextTailCapacity = 16;
struct ReadText {
    char head[kTextHeadCapacity] = {};
    std::size_t headLength = 0;
    char tail[kTextTailCapacity] = {};  // the bytes after the head, the last ones only
    std::size_t tailLength = 0;
    std::uint64_t length = 0;  // of the whole text
};

// The character that stopped a reading, and what follows it in the input as far as the
// reader has it at hand (a console hands over a line at a time): enough for the rest of a
// number written with a decimal comma.
inline constexpr std::size_t kStopBytesCapacity = 32;
struct StopPoint {
    std::uint64_t offset = 0;             // in the input, counted without carriage returns
    char bytes[kStopBytesCapacity] = {};  // the character first
    std::size_t length = 0;
    char before = 0;  // the byte before the character, when the reader still has it; else 0
};

struct Reading {
    float value = 0.0f;  // what the target holds after the read
    // The decimal as read: digits * 10^exponent (negated when `negative`), with only the
    // kept significant digits (leading zeros excluded, at most 17) and before any rounding
    // to binary.
    int digitCount = 0;
    std::uint64_t digits = 0;
    std::int64_t exponent = 0;
    ReadText text;
    StopPoint stop;      // with kStoppedAtCharacter
    unsigned facts = 0;  // ReadingFact bits
    bool negative = false;
};

// What the input holds after the last reading, as far as the reader has it at hand, up to
// the end of its line: what the program leaves unread after the fourth number.
inline constexpr std::size_t kRestOfLineCapacity = 48;
struct RestOfLine {
    char bytes[kRestOfLineCapacity] = {};
    std::size_t length = 0;
    bool cut = false;  // the line goes on beyond these bytes, or beyond what the reader has
};

// Reads nothing: only looks at what the input's buffer holds. Empty once the input is not
// good.
RestOfLine restOfLine(const InputChannel& in);

inline bool has(const Reading& reading, ReadingFact fact) { return (reading.facts & fact) != 0; }

// Reads the next number into `target`. On input that is not good it reads nothing and
// leaves `target` alone; a malformed number sets it to 0 (or to the mantissa before a
// bare exponent letter) and fails the input for good.
Reading readCoordinate(Console& console, float& target);
