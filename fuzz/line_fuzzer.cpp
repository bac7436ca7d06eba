// The portable 64-bit arithmetic against the x87's own: the line through four arbitrary
// finite floats, and each operation on two arbitrary 64-bit significands.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_console.h"
#include "program/double_extended.h"
#include "program/line_equation.h"
#include "x87_reference.h"

namespace {

// A cursor over the fuzzer's bytes. Input that runs out reads as zero bytes: with 3 bytes left, a
// 4-byte take copies those 3 and leaves the last byte 0, so no input is too short.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    template <typename T>
    T take() {
        T value{};
        const std::size_t n = std::min(sizeof value, size);
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

// Clearing the exponent field keeps the sign and fraction: 0x7FC00000 becomes 0x00400000, while an
// infinity, whose fraction is 0, becomes a zero of its sign.
float finite(std::uint32_t bits) {
    // An all-ones exponent field (infinity, NaN) becomes a subnormal.
    return std::bit_cast<float>((bits & 0x7F800000) == 0x7F800000 ? bits & 0x807FFFFF : bits);
}

// Two zeros need only the same sign; their exponents and significands are not compared.
bool same(const DoubleExtended& a, const DoubleExtended& b) {
    if (isZero(a) || isZero(b)) return isZero(a) && isZero(b) && a.negative == b.negative;
    return a.negative == b.negative && a.exponent == b.exponent && a.significand == b.significand;
}

DoubleExtended value(Bytes& in) {
    DoubleExtended x;
    const auto head = in.take<std::uint16_t>();
    x.negative = (head & 1) != 0;
    // Bit 0 went to the sign; the other 15 give 0 to 3999, so the exponent runs from -2000 to
    // 1999.
    x.exponent = static_cast<std::int32_t>(head >> 1) % 4000 - 2000;  // well inside long double's range
    // The forced top bit keeps the significand normalized and nonzero, so the division below never
    // has a zero divisor.
    x.significand = in.take<std::uint64_t>() | std::uint64_t{1} << 63;
    return x;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!kX87LongDouble) return 0;
    Bytes in{data, size};
    // An even first byte tests the whole solver, an odd one the single operations.
    if (in.take<std::uint8_t>() % 2 == 0) {
        const float x1 = finite(in.take<std::uint32_t>()), y1 = finite(in.take<std::uint32_t>());
        const float x2 = finite(in.take<std::uint32_t>()), y2 = finite(in.take<std::uint32_t>());
        const LineEquation got = solveLine(x1, y1, x2, y2);
        const LineEquation want = x87SolveLine(x1, y1, x2, y2);
        FUZZ_CHECK(got.kind == want.kind);
        // Comparing bits tells -0 from 0, which == on floats would not.
        FUZZ_CHECK(std::bit_cast<std::uint32_t>(got.slope) == std::bit_cast<std::uint32_t>(want.slope));
        if (want.kind == LineKind::Vertical) {
            FUZZ_CHECK(std::bit_cast<std::uint32_t>(got.abscissa) == std::bit_cast<std::uint32_t>(want.abscissa));
        } else {
            FUZZ_CHECK(std::bit_cast<std::uint32_t>(got.intercept) == std::bit_cast<std::uint32_t>(want.intercept));
        }
        return 0;
    }
    const DoubleExtended a = value(in);
    DoubleExtended b = value(in);
    // Often close to a, where subtraction cancels.
    const auto closeness = in.take<std::uint8_t>();
    if (closeness < 128) {
        b.exponent = a.exponent - closeness % 3;
        // A closeness of 9 gives equal exponents and significands 3 apart; the largest gap is 126
        // / 3 = 42.
        if (closeness % 3 == 0) b.significand = a.significand - closeness / 3;
        // The subtraction can borrow from the top bit when a's significand is near 2^63, so it is
        // set again.
        b.significand |= std::uint64_t{1} << 63;
    }
    const long double la = toLongDouble(a), lb = toLongDouble(b);
    FUZZ_CHECK(same(subtract(a, b), fromLongDouble(la - lb)));
    FUZZ_CHECK(same(multiply(a, b), fromLongDouble(la * lb)));
    FUZZ_CHECK(same(divide(a, b), fromLongDouble(la / lb)));
    DoubleExtended near = a;
    // The remainder keeps the sign of a.exponent, so this spans -179 to 139.
    near.exponent = a.exponent % 160 - 20;  // around the float range, subnormals included
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(roundToFloat(near)) ==
               std::bit_cast<std::uint32_t>(x87RoundToFloat(toLongDouble(near))));
    return 0;
}
