/*
 * Writes numbers, signs and fractions in textbook notation into the formula that a Working points
 * at, which must be set beforehand. The signed writers put down sign and brackets and leave the
 * magnitude to writeNatural, where a number beyond the digit limit raises tooLong instead of being
 * written. The flag is never lowered here, and the rest of the formula goes on being written, so
 * the caller must look at the flag before it uses the result.
 */
#include "page/exact_working.h"

#include "exact/fraction_text.h"
#include "page/textbook_forms.h"

namespace {

using page::MathToken;

// The minus sign needs no room in this count, because it is written as an operator of its own.
static_assert(kMostDigitsShown + 1 <= static_cast<int>(kMathTextCapacity), "room for a number and its point");

Integer wholeOf(const Natural& n) { return integerOf(false, n); }

// The value times `multiple`, a multiple of its denominator: a whole number.
Integer scaled(const Fraction& value, const Natural& multiple) {
    // For 5/4 and a multiple of 12 the quotient is 3 and the result 15. A multiple that the
    // denominator does not divide would lose its remainder here.
    return multiply(value.numerator, wholeOf(divide(multiple, value.denominator).quotient));
}

void writeInteger(Working& w, const Integer& n, Place place) {
    Fraction value;
    value.numerator = n;
    writeValue(w, value, place);
}

}  // namespace

void writeOperator(Working& w, std::string_view symbol) { appendOperator(*w.formula, symbol); }

void writeVariable(Working& w, std::string_view name, std::uint8_t subscript) {
    appendVariable(*w.formula, name, subscript);
}

void writeMark(Working& w, page::MathToken kind) { appendMark(*w.formula, kind); }

void writeNatural(Working& w, const Natural& n) {
    // The overflow is tested by itself because decimalDigits gives 0 for such a number, which
    // would pass the limit.
    if (n.overflow || decimalDigits(n) > kMostDigitsShown) {
        w.tooLong = true;
        return;
    }
    char digits[kNaturalTextCapacity];
    appendNumber(*w.formula, std::string_view(digits, writeDecimal(n, digits)));
}

void writeDecimal(Working& w, const Fraction& value, Place place) {
    char digits[kNaturalTextCapacity];
    const std::size_t length = overflowed(value) ? 0 : writeExactDecimal(value, digits);
    const std::string_view text(digits, length);
    // The point is not a digit and does not count towards the limit: 12.5 has four characters but
    // three digits.
    const std::size_t written = length - (text.find('.') == std::string_view::npos ? 0 : 1);
    if (length == 0 || written > static_cast<std::size_t>(kMostDigitsShown)) {
        w.tooLong = true;
        return;
    }
    const bool brackets = value.numerator.negative && place == Place::AfterOperator;
    if (brackets) {
        writeMark(w, MathToken::OpenParenthesis);
    }
    if (value.numerator.negative) {
        writeOperator(w, kMathMinus);
    }
    appendNumber(*w.formula, text);
    if (brackets) {
        writeMark(w, MathToken::CloseParenthesis);
    }
}

// The sign of the value is ignored, so a caller with a negative number must already have written
// the minus.
void writeMagnitude(Working& w, const Fraction& value) {
    if (isWhole(value)) {
        writeNatural(w, value.numerator.magnitude);
        return;
    }
    writeMark(w, MathToken::FractionBegin);
    writeNatural(w, value.numerator.magnitude);
    writeMark(w, MathToken::FractionBar);
    writeNatural(w, value.denominator);
    writeMark(w, MathToken::FractionEnd);
}

void writeValue(Working& w, const Fraction& value, Place place) {
    // Brackets keep two signs from meeting: 4 − (−2), but −2 alone at the start.
    const bool brackets = value.numerator.negative && place == Place::AfterOperator;
    if (brackets) {
        writeMark(w, MathToken::OpenParenthesis);
    }
    if (value.numerator.negative) {
        writeOperator(w, kMathMinus);
    }
    writeMagnitude(w, value);
    if (brackets) {
        writeMark(w, MathToken::CloseParenthesis);
    }
}

// Nothing is reduced and the signs stay inside the fraction, so 4 over −6 is shown just so.
void writeQuotient(Working& w, const Integer& numerator, const Integer& denominator) {
    writeMark(w, MathToken::FractionBegin);
    writeInteger(w, numerator, Place::First);
    writeMark(w, MathToken::FractionBar);
    writeInteger(w, denominator, Place::First);
    writeMark(w, MathToken::FractionEnd);
}

void writeTerm(Working& w, const Fraction& coefficient, std::string_view variable, bool first) {
    // A zero term leaves no trace, so the caller must pass `first` as true to the next one, and
    // write a 0 itself if no term is left.
    if (isZero(coefficient)) {
        return;
    }
    if (first) {
        if (coefficient.numerator.negative) {
            writeOperator(w, kMathMinus);
        }
    } else {
        writeOperator(w, coefficient.numerator.negative ? kMathMinus : kMathPlus);
    }
    // A coefficient of 1 or −1 is left out before a variable, giving x or −x, but a constant 1 has
    // to be written.
    if (variable.empty() || !(isWhole(coefficient) && isOne(coefficient.numerator.magnitude))) {
        writeMagnitude(w, coefficient);
    }
    if (!variable.empty()) {
        writeVariable(w, variable);
    }
}

Fraction writeDifference(Working& w, const Fraction& a, const Fraction& b) {
    writeValue(w, a, Place::First);
    writeOperator(w, kMathMinus);
    writeValue(w, b, Place::AfterOperator);
    const Fraction difference = subtract(a, b);
    // Minus a negative number is plus its opposite, written out first, as a textbook does:
    // 5/2 − (−5/4) = 5/2 + 5/4.
    const bool plus = b.numerator.negative && !isZero(a);
    Fraction opposite = b;
    opposite.numerator.negative = false;
    if (plus) {
        writeOperator(w, kMathEquals);
        writeValue(w, a, Place::First);
        writeOperator(w, kMathPlus);
        writeValue(w, opposite, Place::AfterOperator);
    }
    // Whole numbers need no common denominator, and with a zero the result is plain at once. For
    // 5/2 − (−5/4) the denominator is 4 and the row goes on with (10 + 5)/4 = 15/4.
    if (!(isWhole(a) && isWhole(b)) && !isZero(a) && !isZero(b)) {
        const Natural common = leastCommonMultiple(a.denominator, b.denominator);
        writeOperator(w, kMathEquals);
        writeMark(w, MathToken::FractionBegin);
        writeInteger(w, scaled(a, common), Place::First);
        writeOperator(w, plus ? kMathPlus : kMathMinus);
        writeInteger(w, scaled(plus ? opposite : b, common), Place::AfterOperator);
        writeMark(w, MathToken::FractionBar);
        writeNatural(w, common);
        writeMark(w, MathToken::FractionEnd);
    }
    writeOperator(w, kMathEquals);
    writeValue(w, difference, Place::First);
    return difference;
}

// Dividing before multiplying keeps the numbers small, so that the product does not overflow when
// the result itself would fit: for 4 and 6, 4/2 = 2 and then 2 · 6 = 12.
Natural leastCommonMultiple(const Natural& a, const Natural& b) {
    return multiply(divide(a, greatestCommonDivisor(a, b)).quotient, b);
}
