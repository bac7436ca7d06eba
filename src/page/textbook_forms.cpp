#include "page/textbook_forms.h"

#include <string_view>

#include "exact/fraction_text.h"

namespace {

constexpr std::string_view kMinus = "\u2212";

bool tooLong(const Natural& n) { return n.overflow || decimalDigits(n) > kMostDigitsShown; }
bool tooLong(const Fraction& f) { return tooLong(f.numerator.magnitude) || tooLong(f.denominator); }

void appendNatural(FormText& text, const Natural& n) {
    char digits[kNaturalTextCapacity];
    text.append(std::string_view(digits, writeDecimal(n, digits)));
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
            explicitTooLong = explicitTooLong || tooLong(*n);
            someFraction = someFraction || !isWhole(*n);
            allDecimal = allDecimal && isExactDecimal(*n);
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
