#include "page/textbook_forms.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "program/decimal_to_double.h"
#include "program/number_writing.h"

namespace {

constexpr std::string_view kMinus = "\u2212";

bool tooLong(const Natural& n) { return n.overflow || decimalDigits(n) > kMostDigitsShown; }
bool tooLong(const Fraction& f) { return tooLong(f.numerator.magnitude) || tooLong(f.denominator); }

void appendNatural(FormText& text, const Natural& n) {
    char digits[kNaturalTextCapacity];
    text.append(std::string_view(digits, writeDecimal(n, digits)));
}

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

// |value| in decimal, exactly: its denominator has no prime factor but 2 and 5. Returns
// the length written to `text` (kNaturalTextCapacity bytes), or 0 when it does not fit.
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

void appendDecimal(FormText& text, const Fraction& value) {
    char digits[kNaturalTextCapacity];
    text.append(std::string_view(digits, writeExactDecimal(value, digits)));
}

using AppendNumber = void (*)(FormText&, const Fraction&);

void appendFractionMagnitude(FormText& text, const Fraction& value) {
    appendNatural(text, value.numerator.magnitude);
    if (!isWhole(value)) {
        text.append("/");
        appendNatural(text, value.denominator);
    }
}

void appendSigned(FormText& text, const Fraction& value, AppendNumber number) {
    if (value.numerator.negative) {
        text.append(kMinus);
    }
    number(text, value);
}

// "y = m x + q" with `number` writing each magnitude: a coefficient of ±1 is not written,
// a whole one stands against the x, a fraction or a decimal apart from it.
void appendGeneral(FormText& text, const ExactLine& line, AppendNumber number) {
    text.append("y = ");
    const Fraction& m = line.slope;
    if (m.numerator.negative) {
        text.append(kMinus);
    }
    if (!(isWhole(m) && isOne(m.numerator.magnitude))) {
        number(text, m);
        if (!isWhole(m)) {
            text.append(" ");
        }
    }
    text.append("x");
    const Fraction& q = line.intercept;
    if (!isZero(q)) {
        text.append(q.numerator.negative ? " \u2212 " : " + ");
        number(text, q);
    }
}

void appendExplicit(FormText& text, const ExactLine& line, AppendNumber number) {
    switch (line.kind) {
        case LineKind::Vertical:
            text.append("x = ");
            appendSigned(text, line.abscissa, number);
            break;
        case LineKind::Horizontal:
            text.append("y = ");
            appendSigned(text, line.intercept, number);
            break;
        case LineKind::General:
            appendGeneral(text, line, number);
            break;
    }
}

// One term of the implicit form: its sign (none in front of the first), then the
// coefficient, unless it is 1 and a variable follows.
void appendTerm(FormText& text, const Integer& coefficient, std::string_view variable, bool first) {
    if (isZero(coefficient)) {
        return;
    }
    if (first) {
        if (coefficient.negative) {
            text.append(kMinus);
        }
    } else {
        text.append(coefficient.negative ? " \u2212 " : " + ");
    }
    if (variable.empty() || !isOne(coefficient.magnitude)) {
        appendNatural(text, coefficient.magnitude);
    }
    text.append(variable);
}

}  // namespace

void appendFraction(FormText& text, const Fraction& value) { appendSigned(text, value, appendFractionMagnitude); }

TextbookForms textbookForms(const ExactLine& line) {
    TextbookForms forms;
    if (overflowed(line)) {
        return forms;
    }
    const bool general = line.kind == LineKind::General;
    const Fraction* numbers[] = {general ? &line.slope : nullptr,
                                 line.kind == LineKind::Vertical ? &line.abscissa : &line.intercept};
    bool explicitTooLong = false;
    bool someFraction = false;
    bool allDecimal = true;  // no denominator with a prime factor but 2 and 5
    for (const Fraction* n : numbers) {
        if (n != nullptr) {
            std::int64_t twos = 0;
            std::int64_t fives = 0;
            explicitTooLong = explicitTooLong || tooLong(*n);
            someFraction = someFraction || !isWhole(*n);
            allDecimal = allDecimal && onlyTwosAndFives(n->denominator, twos, fives);
        }
    }

    if (!explicitTooLong) {
        forms.explicitShown = true;
        appendExplicit(forms.explicitForm, line, appendFractionMagnitude);
        if (someFraction && allDecimal) {
            forms.decimalShown = true;
            appendExplicit(forms.decimalForm, line, appendDecimal);
        }
        if (line.kind != LineKind::Vertical) {
            forms.slopeShown = true;
            forms.slope.append("m = ");
            if (general) {
                appendFraction(forms.slope, line.slope);
            } else {
                forms.slope.append("0");
            }
            forms.interceptShown = true;
            forms.intercept.append("q = ");
            appendFraction(forms.intercept, line.intercept);
        }
    }
    if (!tooLong(line.a.magnitude) && !tooLong(line.b.magnitude) && !tooLong(line.c.magnitude)) {
        forms.implicitShown = true;
        appendTerm(forms.implicitForm, line.a, "x", true);
        appendTerm(forms.implicitForm, line.b, "y", isZero(line.a));
        appendTerm(forms.implicitForm, line.c, "", false);
        forms.implicitForm.append(" = 0");
    }
    return forms;
}

std::size_t formatFloatApartFrom(float value, const Fraction& other, char* text) {
    char exact[kNumberTextCapacity];
    for (int digits = 9; digits <= 17; ++digits) {
        const std::size_t length = formatSignificant(static_cast<double>(value), digits, text);
        if (std::string_view(text, length) !=
            std::string_view(exact, formatFractionSignificant(other, digits, exact))) {
            return length;
        }
    }
    // Seventeen digits alike: the float's whole value, which is a decimal too.
    const Fraction own = floatFraction(value);
    std::size_t length = 0;
    if (own.numerator.negative) {
        text[length++] = '-';
    }
    return length + writeExactDecimal(own, text + length);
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
