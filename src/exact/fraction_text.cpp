#include "exact/fraction_text.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "program/decimal_to_double.h"
#include "program/number_writing.h"

namespace {

// The exponents of 2 and of 5 in n, when they are its only prime factors.
bool onlyTwosAndFives(Natural n, std::int64_t& twos, std::int64_t& fives) {
    twos = 0;
    fives = 0;
    const Natural two = naturalOf(2);
    const Natural five = naturalOf(5);
    for (const auto& [factor, count] : {std::pair{&two, &twos}, std::pair{&five, &fives}}) {
        for (Division d = divide(n, *factor); isZero(d.remainder) && !isZero(n); d = divide(n, *factor)) {
            n = d.quotient;
            ++*count;
        }
    }
    return isOne(n);
}

}  // namespace

bool isExactDecimal(const Fraction& value) {
    std::int64_t twos = 0;
    std::int64_t fives = 0;
    return onlyTwosAndFives(value.denominator, twos, fives);
}

std::size_t writeExactDecimal(const Fraction& value, char* text) {
    std::int64_t twos = 0;
    std::int64_t fives = 0;
    onlyTwosAndFives(value.denominator, twos, fives);
    const std::int64_t places = std::max(twos, fives);
    const Natural scaled = divide(multiply(value.numerator.magnitude, powerOfTen(places)), value.denominator).quotient;
    char digits[kNaturalTextCapacity];
    std::size_t length = writeDecimal(scaled, digits);
    const auto point = static_cast<std::size_t>(places);
    if (scaled.overflow || point + 2 > kNaturalTextCapacity) {
        return 0;
    }
    // Zeros in front, so that there is a digit before the point.
    if (length <= point) {
        const std::size_t zeros = point + 1 - length;
        std::copy_backward(digits, digits + length, digits + length + zeros);
        std::fill_n(digits, zeros, '0');
        length += zeros;
    }
    std::size_t kept = length;
    while (kept > length - point && digits[kept - 1] == '0') {
        --kept;
    }
    std::size_t written = length - point;
    std::copy_n(digits, written, text);
    if (kept > written) {
        text[written] = '.';
        std::copy(digits + written, digits + kept, text + written + 1);
        written = kept + 1;
    }
    return written;
}

std::size_t formatFractionSignificant(const Fraction& value, int digits, char* text) {
    if (overflowed(value)) {
        return 0;
    }
    if (isZero(value)) {
        return formatSignificant(0.0, digits, text);
    }
    const Natural& p = value.numerator.magnitude;
    const Natural& q = value.denominator;
    // The decimal exponent x with 10^x <= p/q < 10^(x+1), first from the digit counts, then
    // put right. Beyond what a double holds, the program's printer could not show it anyway.
    std::int64_t x = decimalDigits(p) - decimalDigits(q);
    if (x < -300 || x > 300) {
        return 0;
    }
    // p/q >= 10^power. A product too large for a Natural is larger than the other side,
    // which is less than 2^1280.
    const auto atLeastPower = [&](std::int64_t power) {
        if (power >= 0) {
            const Natural scaled = multiply(q, powerOfTen(power));
            return !scaled.overflow && compare(p, scaled) >= 0;
        }
        const Natural scaled = multiply(p, powerOfTen(-power));
        return scaled.overflow || compare(scaled, q) >= 0;
    };
    while (!atLeastPower(x)) {
        --x;
    }
    while (atLeastPower(x + 1)) {
        ++x;
    }
    // round(p/q * 10^(digits - 1 - x)), half to even.
    const std::int64_t shift = digits - 1 - x;
    const Natural numerator = shift >= 0 ? multiply(p, powerOfTen(shift)) : p;
    const Natural denominator = shift >= 0 ? q : multiply(q, powerOfTen(-shift));
    const Division d = divide(numerator, denominator);
    if (d.quotient.overflow) {
        return 0;
    }
    // Twice the remainder beyond a Natural is beyond the denominator too.
    const Natural twice = add(d.remainder, d.remainder);
    const int half = twice.overflow ? 1 : compare(twice, denominator);
    Natural rounded = d.quotient;
    if (half > 0 || (half == 0 && (rounded.limbs[0] & 1) != 0)) {
        rounded = add(rounded, naturalOf(1));
    }
    // At most `digits` + 1 digits (a carry to 10^digits): they fit in 64 bits.
    char kept[kNaturalTextCapacity];
    const std::size_t length = writeDecimal(rounded, kept);
    std::uint64_t whole = 0;
    for (std::size_t i = 0; i < length; ++i) {
        whole = whole * 10 + static_cast<std::uint64_t>(kept[i] - '0');
    }
    // The decimal whole * 10^-shift, as a double, prints back as exactly these digits.
    const double magnitude = nearestDouble(whole, static_cast<int>(length), -shift);
    return formatSignificant(value.numerator.negative ? -magnitude : magnitude, digits, text);
}

std::size_t formatFloatApartFrom(float value, const Fraction& other, char* text) {
    char exact[kNumberTextCapacity];
    for (int digits = kDigitsTellingFloatsApart; digits <= kDigitsTellingDoublesApart; ++digits) {
        const std::size_t length = formatSignificant(static_cast<double>(value), digits, text);
        if (std::string_view(text, length) !=
            std::string_view(exact, formatFractionSignificant(other, digits, exact))) {
            return length;
        }
    }
    // All the digits a double prints alike: the float's whole value, which is a decimal too.
    const Fraction own = floatFraction(value);
    std::size_t length = 0;
    if (own.numerator.negative) {
        text[length++] = '-';
    }
    return length + writeExactDecimal(own, text + length);
}

std::size_t writeDecimalExactly(const Decimal& value, char* text) {
    if (isZero(value)) {
        text[0] = '0';
        return 1;
    }
    char digits[24];
    const auto count =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value.digits).ptr - digits);
    // The exponent of the leading digit decides the layout, as "%g" decides it for a
    // precision of `count` digits: positional from 10^-4 up to just below 10^count.
    const std::int64_t leading = value.exponent + static_cast<std::int64_t>(count) - 1;
    std::size_t length = 0;
    if (value.negative) {
        text[length++] = '-';
    }
    if (leading < -4 || leading >= static_cast<std::int64_t>(count)) {
        text[length++] = digits[0];
        if (count > 1) {
            text[length++] = '.';
            std::copy(digits + 1, digits + count, text + length);
            length += count - 1;
        }
        text[length++] = 'e';
        text[length++] = leading < 0 ? '-' : '+';
        const std::int64_t magnitude = leading < 0 ? -leading : leading;
        if (magnitude < 10) {
            text[length++] = '0';
        }
        length =
            static_cast<std::size_t>(std::to_chars(text + length, text + kNumberTextCapacity, magnitude).ptr - text);
        return length;
    }
    if (leading < 0) {
        // 0.000ddd
        text[length++] = '0';
        text[length++] = '.';
        for (std::int64_t zero = leading + 1; zero < 0; ++zero) {
            text[length++] = '0';
        }
        std::copy(digits, digits + count, text + length);
        return length + count;
    }
    const auto whole = static_cast<std::size_t>(leading) + 1;  // digits before the point, at most count
    std::copy(digits, digits + whole, text + length);
    length += whole;
    if (whole < count) {
        text[length++] = '.';
        std::copy(digits + whole, digits + count, text + length);
        length += count - whole;
    }
    return length;
}

bool writesExactly(std::string_view text, float value) {
    // The text's digits and the power of ten they are taken to: at most 17 digits, as the
    // printer writes them.
    bool negative = false;
    std::uint64_t digits = 0;
    std::int64_t exponent = 0;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    bool point = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
            exponent -= point ? 1 : 0;
        } else {
            return false;  // inf, nan
        }
    }
    if (i < text.size()) {
        std::int64_t written = 0;
        std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(), written);
        exponent += written;
    }
    return equal(decimalFraction(negative, digits, exponent), floatFraction(value));
}
