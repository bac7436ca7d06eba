#include "program/number_reading.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "program/console.h"
#include "program/decimal_to_double.h"

// The rare ways out of the scanning loops stay out of line, so that the loops stay small.
#if defined(_MSC_VER) && !defined(__clang__)
#define RETTA_NOINLINE __declspec(noinline)
#else
#define RETTA_NOINLINE [[gnu::noinline]]
#endif

namespace {

// Exponent digits stop accumulating here. No input that fits on a disk can bring a
// larger exponent back into range through its digit count, so the value is exact.
constexpr std::int64_t kExponentSaturation = 100'000'000'000'000'000;  // 1e17

bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::uint64_t kEightZeros = 0x3030303030303030;

// The end of the run of bytes in [first, limit) that `accept` takes, going eight bytes
// at a time while `allEight` says a whole word qualifies, so that a billion digits or
// blanks go by at memory speed.
template <bool (*accept)(char), bool (*allEight)(std::uint64_t)>
const char* skipRun(const char* first, const char* limit) {
    while (limit - first >= 8) {
        std::uint64_t word;
        std::memcpy(&word, first, sizeof word);
        if (!allEight(word)) {
            break;
        }
        first += 8;
    }
    while (first != limit && accept(*first)) {
        ++first;
    }
    return first;
}

bool eightDigits(std::uint64_t word) {
    return ((word & 0xF0F0F0F0F0F0F0F0) | (((word + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ==
           0x3333333333333333;
}
bool eightSpaces(std::uint64_t word) { return word == 0x2020202020202020; }
bool isZeroDigit(char c) { return c == '0'; }
bool eightZeroDigits(std::uint64_t word) { return word == kEightZeros; }

constexpr auto skipDigits = skipRun<isDigit, eightDigits>;
constexpr auto skipWhiteSpace = skipRun<isWhiteSpace, eightSpaces>;
constexpr auto skipZeroDigits = skipRun<isZeroDigit, eightZeroDigits>;

// Keeps [first, last), just read, in the record of the number's text: the first bytes in
// the head, and after them only the latest bytes in the tail. The rare long text takes the
// way out of line; a number's usual few bytes are copied one by one, in line.
RETTA_NOINLINE void recordLongText(ReadText& text, const char* first, std::size_t count) {
    const std::size_t toHead = std::min(count, kTextHeadCapacity - text.headLength);
    std::memcpy(text.head + text.headLength, first, toHead);
    text.headLength += toHead;
    first += toHead;
    count -= toHead;
    if (count >= kTextTailCapacity) {
        std::memcpy(text.tail, first + count - kTextTailCapacity, kTextTailCapacity);
        text.tailLength = kTextTailCapacity;
    } else if (count > 0) {
        const std::size_t kept = std::min(text.tailLength, kTextTailCapacity - count);
        std::memmove(text.tail, text.tail + text.tailLength - kept, kept);
        std::memcpy(text.tail + kept, first, count);
        text.tailLength = kept + count;
    }
}

void recordText(ReadText& text, const char* first, const char* last) {
    const auto count = static_cast<std::size_t>(last - first);
    text.length += count;
    if (count > kTextHeadCapacity - text.headLength) [[unlikely]] {
        recordLongText(text, first, count);
        return;
    }
    for (; first != last; ++first) {
        text.head[text.headLength++] = *first;
    }
}

// Consumes the byte that peekByte just returned, as part of the number.
void takeByte(InputChannel& in, ReadText& text) {
    const char* const byte = in.buffer + in.position;
    recordText(text, byte, byte + 1);
    ++in.position;
}

struct Mantissa {
    int count = 0;            // significant digits kept, leading zeros excluded
    std::uint64_t value = 0;  // the kept digits as an integer
    std::int64_t scale = 0;   // power of ten that turns the kept digits into the number
    bool sawDigit = false;
    bool droppedNonZero = false;  // a digit past the 17th that was not 0
};

// Reads a run of mantissa digits, before the point or after it.
void scanMantissaDigits(InputChannel& in, Mantissa& m, ReadText& text, bool fraction) {
    consumeRun(in, [&m, &text, fraction](const char* p, const char* limit) {
        const char* const first = p;
        if (m.count == 0) {
            while (p != limit && *p == '0') {
                ++p;
            }
            if (fraction) {
                m.scale -= p - first;  // zeros after the point still place the digits
            }
        }
        const char* const keptFrom = p;
        const char* const keptLimit = p + std::min<std::ptrdiff_t>(limit - p, kSignificantDigits - m.count);
        std::uint64_t value = m.value;  // a local, so that it stays in a register
        for (; p != keptLimit; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
            if (digit > 9) {
                break;
            }
            value = value * 10 + digit;
        }
        m.value = value;
        m.count += static_cast<int>(p - keptFrom);
        if (fraction) {
            m.scale -= p - keptFrom;
        }
        if (m.count == kSignificantDigits) {
            // Digits past the 17th are dropped, but integer ones still count for the magnitude.
            const char* const dropped = p;
            p = skipDigits(p, limit);
            if (!fraction) {
                m.scale += p - dropped;
            }
            m.droppedNonZero = m.droppedNonZero || skipZeroDigits(dropped, p) != p;
        }
        m.sawDigit = m.sawDigit || p != first;
        recordText(text, first, p);
        return p;
    });
}

// Reads the digits after an exponent letter and its sign; false when there are none.
bool scanExponentDigits(InputChannel& in, std::int64_t& exponent, ReadText& text) {
    bool sawDigit = false;
    consumeRun(in, [&](const char* first, const char* limit) {
        const char* const last = skipDigits(first, limit);
        for (const char* p = first; p != last && exponent < kExponentSaturation; ++p) {
            exponent = exponent * 10 + (*p - '0');
        }
        sawDigit = sawDigit || last != first;
        recordText(text, first, last);
        return last;
    });
    return sawDigit;
}

// The decimal is rounded to the nearest double, and that double to the nearest float.
// Returns false when the float rounding overflows; `value` is then the largest finite
// float of the number's sign.
bool toFloat(const Mantissa& m, std::int64_t exponent, bool negative, float& value) {
    const double magnitude = nearestDouble(m.value, m.count, m.scale + exponent);
    // From FLT_MAX plus half an ulp up, rounding to float would overflow (and the
    // conversion would be undefined in C++).
    constexpr double kOverflowThreshold = 0x1.ffffffp127;
    const bool fits = magnitude < kOverflowThreshold;
    const float rounded = fits ? static_cast<float>(magnitude) : std::numeric_limits<float>::max();
    value = negative ? -rounded : rounded;
    return fits;
}

// The character where no number could start, and what the buffer holds after it.
StopPoint stopAt(const InputChannel& in) {
    StopPoint stop;
    stop.offset = inputOffset(in);
    stop.length = std::min(kStopBytesCapacity, in.end - in.position);
    std::memcpy(stop.bytes, in.buffer + in.position, stop.length);
    stop.before = in.position > 0 ? in.buffer[in.position - 1] : '\0';
    return stop;
}

}  // namespace

Reading readCoordinate(Console& console, float& target) {
    InputChannel& in = console.in;
    Reading reading;
    if (!inputGood(in)) {
        // The read that first finds the input at its end tells so; later ones were not reached.
        reading.facts = in.failed ? kNotReached : kInputEnded;
        reading.value = target;
        in.failed = true;
        return reading;
    }
    flushOutput(console);

    consumeRun(in, skipWhiteSpace);
    int next = peekByte(in);
    if (next == kEndOfInput) {
        in.failed = true;
        reading.facts = kInputEnded;
        reading.value = target;
        return reading;
    }

    if (next == '+' || next == '-') {
        reading.negative = next == '-';
        takeByte(in, reading.text);
    }
    Mantissa mantissa;
    scanMantissaDigits(in, mantissa, reading.text, false);
    if (peekByte(in) == '.') {
        takeByte(in, reading.text);
        scanMantissaDigits(in, mantissa, reading.text, true);
    }
    if (!mantissa.sawDigit) {
        target = 0.0f;
        in.failed = true;
        reading.value = target;
        if (peekByte(in) == kEndOfInput) {
            reading.facts = kInputEnded;
        } else {
            reading.facts = kStoppedAtCharacter;
            reading.stop = stopAt(in);
        }
        return reading;
    }

    std::int64_t exponent = 0;
    bool exponentComplete = true;
    next = peekByte(in);
    if (next == 'e' || next == 'E') {
        takeByte(in, reading.text);
        next = peekByte(in);
        const bool negativeExponent = next == '-';
        if (next == '+' || next == '-') {
            takeByte(in, reading.text);
        }
        exponentComplete = scanExponentDigits(in, exponent, reading.text);
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    // A bare exponent letter leaves the mantissa's value behind, but fails the input.
    const bool fits = toFloat(mantissa, exponent, reading.negative, target);
    if (!fits || !exponentComplete) {
        in.failed = true;
    }

    reading.value = target;
    reading.digits = mantissa.value;
    reading.digitCount = mantissa.count;
    reading.exponent = mantissa.scale + exponent;
    reading.facts = (fits ? 0u : kBeyondFloatRange) | (exponentComplete ? 0u : kBareExponent) |
                    (mantissa.droppedNonZero ? kDigitsDropped : 0u) |
                    (mantissa.value != 0 && std::fabs(target) < FLT_MIN ? kUnderflow : 0u);
    return reading;
}

RestOfLine restOfLine(const InputChannel& in) {
    RestOfLine rest;
    if (!inputGood(in)) {
        return rest;
    }
    const char* const first = in.buffer + in.position;
    const std::size_t available = in.end - in.position;
    const void* const lineEnd = std::memchr(first, '\n', available);
    const std::size_t line =
        lineEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - first) : available;
    rest.length = std::min(line, kRestOfLineCapacity);
    std::memcpy(rest.bytes, first, rest.length);
    rest.cut = line > kRestOfLineCapacity || (lineEnd == nullptr && !in.sourceEnded);
    return rest;
}
