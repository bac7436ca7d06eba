#include "program/decimal_to_double.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <limits>
#include <system_error>

#if RETTA_FROM_CHARS_DOUBLE
namespace decimal = std;
#else
#include <fast_float/fast_float.h>
namespace decimal = fast_float;
#endif

namespace {

// 17 digits times 10^±9999 is far outside double's range on either side, so clamping the
// exponent of the text handed to the converter cannot change its result.
constexpr std::int64_t kConverterExponentLimit = 9999;

// Up to 15 digits are exact in a double, and so are the powers of ten up to 10^22, so one
// multiplication or division, rounded once, is the nearest double (Clinger's fast path).
// Only where double arithmetic rounds to double: on the x87, evaluating in extended
// precision first would round twice.
constexpr bool kDoubleArithmeticRoundsOnce = FLT_EVAL_METHOD == 0;
constexpr int kFastPathDigits = 15;
constexpr std::int64_t kLargestExactPower = 22;
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

double nearestDouble(std::uint64_t digits, int digitCount, std::int64_t power) {
    if (digits == 0) {
        return 0.0;
    }
    if constexpr (kDoubleArithmeticRoundsOnce) {
        if (digitCount <= kFastPathDigits && power >= -kLargestExactPower && power <= kLargestExactPower) {
            const auto exact = static_cast<double>(digits);
            return power < 0 ? exact / kExactPowers[-power] : exact * kExactPowers[power];
        }
    }

    // Otherwise a correctly rounded library conversion, on a short canonical text: at
    // most 17 digits, then "e" and an exponent of at most five characters.
    power = std::clamp(power, -kConverterExponentLimit, kConverterExponentLimit);
    char text[32];
    char* end = std::to_chars(text, text + 20, digits).ptr;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, power).ptr;
    double magnitude = 0.0;
    if (decimal::from_chars(text, end, magnitude).ec == std::errc::result_out_of_range) {
        magnitude = power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return magnitude;
}
