#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "decimal_to_double.h"

// Refilling is rare; keeping it out of line keeps the scanning loops small.
#if defined(_MSC_VER) && !defined(__clang__)
#define RETTA_NOINLINE __declspec(noinline)
#else
#define RETTA_NOINLINE [[gnu::noinline]]
#endif

namespace {

constexpr int kEndOfInput = -1;
constexpr char kEndOfFileByte = 0x1A;

// Exponent digits stop accumulating here. No input that fits on a disk can bring a
// larger exponent back into range through its digit count, so the value is exact.
constexpr std::int64_t kExponentSaturation = 100'000'000'000'000'000;  // 1e17

bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

constexpr auto skipDigits = skipRun<isDigit, eightDigits>;
constexpr auto skipWhiteSpace = skipRun<isWhiteSpace, eightSpaces>;

// Text-mode input, the same on every platform: carriage returns vanish.
std::size_t dropCarriageReturns(char* bytes, std::size_t length) {
    char* write = static_cast<char*>(std::memchr(bytes, '\r', length));
    if (write == nullptr) {
        return length;
    }
    const char* end = bytes + length;
    for (const char* read = write; read != end; ++read) {
        if (*read != '\r') {
            *write++ = *read;
        }
    }
    return static_cast<std::size_t>(write - bytes);
}

// Makes at least one byte available; false once the input is exhausted.
RETTA_NOINLINE bool refill(InputChannel& in) {
    while (!in.sourceEnded) {
        const std::ptrdiff_t received = in.read(in.context, in.buffer, sizeof in.buffer);
        if (received <= 0) {
            in.sourceEnded = true;
            break;
        }
        auto length = static_cast<std::size_t>(received);
        if (const void* stop = std::memchr(in.buffer, kEndOfFileByte, length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(stop) - in.buffer);
            in.sourceEnded = true;
        }
        in.position = 0;
        in.end = dropCarriageReturns(in.buffer, length);
        if (in.end > 0) {
            return true;
        }
    }
    return false;
}

// Returns the next byte without consuming it. Looking past the last byte sets the
// end-of-input state, as a stream does.
int peek(InputChannel& in) {
    if (in.position == in.end && !refill(in)) [[unlikely]] {
        in.atEnd = true;
        return kEndOfInput;
    }
    return static_cast<unsigned char>(in.buffer[in.position]);
}

// Consumes one run of bytes, a buffer at a time: `scan(first, limit)` takes what it
// can of [first, limit) and returns where it stopped; stopping short ends the run.
template <typename Scan>
void consumeRun(InputChannel& in, Scan scan) {
    while (peek(in) != kEndOfInput) {
        const char* const limit = in.buffer + in.end;
        const char* const last = scan(in.buffer + in.position, limit);
        in.position = static_cast<std::size_t>(last - in.buffer);
        if (last != limit) {
            return;
        }
    }
}

struct Mantissa {
    int count = 0;            // significant digits kept, leading zeros excluded
    std::uint64_t value = 0;  // the kept digits as an integer
    std::int64_t scale = 0;   // power of ten that turns the kept digits into the number
    bool sawDigit = false;
};

// Reads a run of mantissa digits, before the point or after it.
void scanMantissaDigits(InputChannel& in, Mantissa& m, bool fraction) {
    consumeRun(in, [&m, fraction](const char* p, const char* limit) {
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
        }
        m.sawDigit = m.sawDigit || p != first;
        return p;
    });
}

// Reads the digits after an exponent letter and its sign; false when there are none.
bool scanExponentDigits(InputChannel& in, std::int64_t& exponent) {
    bool sawDigit = false;
    consumeRun(in, [&](const char* first, const char* limit) {
        const char* const last = skipDigits(first, limit);
        for (const char* p = first; p != last && exponent < kExponentSaturation; ++p) {
            exponent = exponent * 10 + (*p - '0');
        }
        sawDigit = sawDigit || last != first;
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

}  // namespace

void readCoordinate(Console& console, float& target) {
    InputChannel& in = console.in;
    if (!inputGood(in)) {
        in.failed = true;
        return;
    }
    flushOutput(console);

    consumeRun(in, skipWhiteSpace);
    int next = peek(in);
    if (next == kEndOfInput) {
        in.failed = true;
        return;
    }

    bool negative = false;
    if (next == '+' || next == '-') {
        negative = next == '-';
        ++in.position;
    }
    Mantissa mantissa;
    scanMantissaDigits(in, mantissa, false);
    if (peek(in) == '.') {
        ++in.position;
        scanMantissaDigits(in, mantissa, true);
    }
    if (!mantissa.sawDigit) {
        target = 0.0f;
        in.failed = true;
        return;
    }

    std::int64_t exponent = 0;
    bool exponentComplete = true;
    next = peek(in);
    if (next == 'e' || next == 'E') {
        ++in.position;
        next = peek(in);
        const bool negativeExponent = next == '-';
        if (next == '+' || next == '-') {
            ++in.position;
        }
        exponentComplete = scanExponentDigits(in, exponent);
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    // A bare exponent letter leaves the mantissa's value behind, but fails the input.
    if (!toFloat(mantissa, exponent, negative, target) || !exponentComplete) {
        in.failed = true;
    }
}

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
    // to_chars rounds the double's exact value, exactly like printf("%.*g").
    const std::to_chars_result written =
        std::to_chars(text, text + kNumberTextCapacity, value, std::chars_format::general, digits);
    return static_cast<std::size_t>(written.ptr - text);
}

// Widening to double is exact, so the float's own value is what gets rounded.
std::size_t formatNumber(float value, char* text) { return formatSignificant(static_cast<double>(value), 6, text); }

void writeNumber(Console& console, float value) {
    char text[kNumberTextCapacity];
    writeText(console, std::string_view(text, formatNumber(value, text)));
}

void writeText(Console& console, std::string_view text) {
    OutputChannel& out = console.out;
    if (text.size() > sizeof out.buffer - out.used) {
        flushOutput(console);
        if (text.size() > sizeof out.buffer) {
            out.write(out.context, text.data(), text.size());
            return;
        }
    }
    std::memcpy(out.buffer + out.used, text.data(), text.size());
    out.used += text.size();
}

void flushOutput(Console& console) {
    OutputChannel& out = console.out;
    if (out.used > 0) {
        out.write(out.context, out.buffer, out.used);
        out.used = 0;
    }
}
