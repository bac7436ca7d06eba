/*
 * Writes an exact line as several separate texts, each with its own state, so that one overlong
 * number drops the forms it would appear in and leaves the others. textbookForms measures the
 * numbers before it writes, because the append functions check no length themselves. The explicit
 * and decimal forms share one writer, which is handed the function that writes a magnitude; the
 * implicit form is put together term by term from the line's integer coefficients.
 */
#include "page/textbook_forms.h"

#include <string_view>

#include "exact/fraction_text.h"

namespace {

constexpr std::string_view kMinus = "\u2212";

// Overflow is tested first, so the digits of a number that did not fit are never counted.
bool tooLong(const Natural& n) { return n.overflow || decimalDigits(n) > kMostDigitsShown; }
bool tooLong(const Fraction& f) { return tooLong(f.numerator.magnitude) || tooLong(f.denominator); }

void appendNatural(FormText& text, const Natural& n) {
    char digits[kNaturalTextCapacity];
    text.append(std::string_view(digits, writeDecimal(n, digits)));
}

// How many digits the exact decimal of `value` writes, the point and the sign not counted.
int decimalDigitsWritten(const Fraction& value) {
    char digits[kNaturalTextCapacity];
    const std::size_t length = writeExactDecimal(value, digits);
    // A length of 0 means nothing was written; one more than the limit makes the caller's
    // comparison come out as too long.
    if (length == 0) {
        return kMostDigitsShown + 1;  // too long even to write
    }
    // For 3/2 the text "1.5" has length 3, and taking off the point leaves 2 digits.
    return static_cast<int>(length - (std::string_view(digits, length).find('.') == std::string_view::npos ? 0 : 1));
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

// The sign is written here, from the numerator, so `number` must write the magnitude alone or the
// minus would appear twice.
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
    // Both tests are needed: 1/3 also has a numerator of 1, but is not whole and must be written.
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
    // A zero coefficient leaves no trace, not even a sign, so the caller must work out which term
    // really comes first.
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
    // With no variable the coefficient is the constant term, where a 1 must stay: "x − 3y − 1".
    if (variable.empty() || !isOne(coefficient.magnitude)) {
        appendNatural(text, coefficient.magnitude);
    }
    text.append(variable);
}

}  // namespace

void appendFraction(FormText& text, const Fraction& value) { appendSigned(text, value, appendFractionMagnitude); }

bool shortEnough(const Fraction& value) { return !tooLong(value); }

TextbookForms textbookForms(const ExactLine& line) {
    TextbookForms forms;
    // All forms keep their initial state, None.
    if (line.samePoint) {
        return forms;
    }
    const bool general = line.kind == LineKind::General;
    // Just the numbers the explicit form shows: slope and intercept, or the abscissa alone, or the
    // intercept alone. The empty first slot is skipped in the loop.
    const Fraction* numbers[] = {general ? &line.slope : nullptr,
                                 line.kind == LineKind::Vertical ? &line.abscissa : &line.intercept};
    bool explicitTooLong = false;
    bool someFraction = false;
    bool allDecimal = true;  // no denominator with a prime factor but 2 and 5
    bool decimalsTooLong = false;
    for (const Fraction* n : numbers) {
        if (n == nullptr) {
            continue;
        }
        explicitTooLong = explicitTooLong || tooLong(*n);
        // An overflowed number rules out the decimal form for the whole line, and is kept from the
        // tests below, which need its real value.
        if (overflowed(*n)) {
            allDecimal = false;
            continue;
        }
        someFraction = someFraction || !isWhole(*n);
        allDecimal = allDecimal && isExactDecimal(*n);
        // This may also be computed for a number such as 1/3, but then allDecimal is already false
        // and the result is not used.
        decimalsTooLong = decimalsTooLong || decimalDigitsWritten(*n) > kMostDigitsShown;
    }

    forms.explicitForm.state = explicitTooLong ? FormState::TooLong : FormState::Shown;
    if (!explicitTooLong) {
        appendExplicit(forms.explicitForm.text, line, appendFractionMagnitude);
    }
    // One fraction is enough to ask for decimals, but every number must have an exact one: 3/2 and
    // 1/20 give "y = 1.5 x + 0.05", while 1/2 and 1/3 leave the state at None. The length is
    // judged apart from the explicit form's: 1/1048576 is short as a fraction but needs twenty
    // decimal places.
    if (someFraction && allDecimal) {
        forms.decimalForm.state = decimalsTooLong ? FormState::TooLong : FormState::Shown;
        if (!decimalsTooLong) {
            appendExplicit(forms.decimalForm.text, line, appendDecimal);
        }
    }
    forms.slope.state = FormState::Shown;
    if (general) {
        forms.slope.state = tooLong(line.slope) ? FormState::TooLong : FormState::Shown;
        if (forms.slope.state == FormState::Shown) {
            forms.slope.text.append("m = ");
            appendFraction(forms.slope.text, line.slope);
        }
    } else if (line.kind == LineKind::Horizontal) {
        forms.slope.text.append("m = 0");
    } else {
        forms.slope.text.append("m non è definito: la retta è parallela all'asse y");
    }
    // For a vertical line the intercept stays None, since it has no q.
    if (line.kind != LineKind::Vertical) {
        forms.intercept.state = tooLong(line.intercept) ? FormState::TooLong : FormState::Shown;
        if (forms.intercept.state == FormState::Shown) {
            forms.intercept.text.append("q = ");
            appendFraction(forms.intercept.text, line.intercept);
        }
    }
    // Where the line meets the axes: (0, q), and (−q/m, 0) or (a, 0). A horizontal line never
    // meets the x axis but when it is that axis, and a vertical one the y axis; such a line
    // has only the other crossing, the origin among them.
    const auto crossing = [](FormWritten& form, const Fraction& x, const Fraction& y) {
        // One overlong coordinate drops the whole point, so half a pair is never written.
        form.state = tooLong(x) || tooLong(y) ? FormState::TooLong : FormState::Shown;
        if (form.state == FormState::Shown) {
            form.text.append("(");
            appendFraction(form.text, x);
            form.text.append("; ");
            appendFraction(form.text, y);
            form.text.append(")");
        }
    };
    const Fraction zero{};
    if (line.kind != LineKind::Vertical) {
        crossing(forms.yCrossing, zero, line.intercept);
    }
    // The division is kept to general lines, as a horizontal one has slope 0. With m = 1/3 and q =
    // −1/3, q/m is −1, and its negation gives (1; 0).
    if (general) {
        crossing(forms.xCrossing, negate(divide(line.intercept, line.slope)), zero);
    } else if (line.kind == LineKind::Vertical) {
        crossing(forms.xCrossing, line.abscissa, zero);
    }
    // Judged on a, b and c, not on m and q, so this form can be shown when the explicit one is too
    // long, or the reverse.
    const bool implicitTooLong = tooLong(line.a.magnitude) || tooLong(line.b.magnitude) || tooLong(line.c.magnitude);
    forms.implicitForm.state = implicitTooLong ? FormState::TooLong : FormState::Shown;
    if (!implicitTooLong) {
        appendTerm(forms.implicitForm.text, line.a, "x", true);
        // When a is 0 the y term leads and takes no " + " in front, as in "2y − 5 = 0". The
        // constant is never first, because a line has a or b different from 0.
        appendTerm(forms.implicitForm.text, line.b, "y", isZero(line.a));
        appendTerm(forms.implicitForm.text, line.c, "", false);
        forms.implicitForm.text.append(" = 0");
    }
    return forms;
}
