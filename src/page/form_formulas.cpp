/*
 * Turns one form of an exact line into formula tokens, choosing by the kind of line what is
 * written. All tokens go through a Working, which remembers whether a number was too long, so the
 * cases write without checking and the outcome is tested once at the end. On false the formula may
 * hold a part of the form and is not to be used.
 */
#include "page/form_formulas.h"

#include "page/exact_working.h"

namespace {

Fraction fractionOfInteger(const Integer& n) {
    Fraction f;
    f.numerator = n;
    return f;
}

// name = value: "m = −4/3".
void writeNamed(Working& w, std::string_view name, const Fraction& value) {
    writeVariable(w, name);
    writeOperator(w, kMathEquals);
    writeValue(w, value, Place::First);
}

// A point as a textbook writes it: (x; y).
void writePoint(Working& w, const Fraction& x, const Fraction& y) {
    writeMark(w, page::MathToken::OpenParenthesis);
    writeValue(w, x, Place::First);
    writeOperator(w, ";");
    writeValue(w, y, Place::First);
    writeMark(w, page::MathToken::CloseParenthesis);
}

}  // namespace

bool writeFormFormula(const ExactLine& line, page::ExactForm form, MathFormula& formula) {
    if (line.samePoint) {
        return false;
    }
    Working w{&formula};
    const bool vertical = line.kind == LineKind::Vertical;
    const bool general = line.kind == LineKind::General;
    switch (form) {
        case page::ExactForm::Explicit:
            if (vertical) {
                writeNamed(w, "x", line.abscissa);
            } else if (general) {
                writeVariable(w, "y");
                writeOperator(w, kMathEquals);
                writeTerm(w, line.slope, "x", true);
                // Slope 4/3 and intercept −1/3 give "4/3 x − 1/3"; an intercept of 0 writes
                // nothing, leaving "4/3 x".
                writeTerm(w, line.intercept, "", false);
            } else {
                // A horizontal line needs writeNamed: writeTerm writes nothing for 0, so y = 0
                // would lose its right side.
                writeNamed(w, "y", line.intercept);
            }
            break;
        case page::ExactForm::Implicit:
            writeTerm(w, fractionOfInteger(line.a), "x", true);
            // With a = 0 the y term opens the row and its sign must be a sign, not an operator.
            writeTerm(w, fractionOfInteger(line.b), "y", isZero(line.a));
            writeTerm(w, fractionOfInteger(line.c), "", false);
            writeOperator(w, kMathEquals);
            writeNatural(w, naturalOf(0));
            break;
        case page::ExactForm::Slope:
            if (vertical) {
                return false;
            }
            writeNamed(w, "m", general ? line.slope : Fraction{});
            break;
        case page::ExactForm::Intercept:
            if (vertical) {
                return false;
            }
            writeNamed(w, "q", line.intercept);
            break;
        case page::ExactForm::YCrossing:
            if (vertical) {
                return false;
            }
            writePoint(w, Fraction{}, line.intercept);
            break;
        case page::ExactForm::XCrossing:
            if (general) {
                // From 0 = mx + q, x = −q/m: slope 4/3 and intercept −1/3 give 1/4. Dividing is
                // left to the general case, as a horizontal line's slope is 0.
                writePoint(w, negate(divide(line.intercept, line.slope)), Fraction{});
            } else if (vertical) {
                writePoint(w, line.abscissa, Fraction{});
            } else {
                return false;
            }
            break;
        case page::ExactForm::Decimal:
            return false;
    }
    return !w.tooLong && !formula.cut;
}
