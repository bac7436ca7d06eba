#include "exact/exact_line.h"

#include <initializer_list>

namespace {

Integer wholeOf(const Natural& n) { return integerOf(false, n); }

// a, b and c divided by their greatest common divisor, with the first that is not zero made
// positive.
void reduceImplicit(ExactLine& line) {
    const Natural common =
        greatestCommonDivisor(greatestCommonDivisor(line.a.magnitude, line.b.magnitude), line.c.magnitude);
    for (Integer* coefficient : {&line.a, &line.b, &line.c}) {
        coefficient->magnitude = divide(coefficient->magnitude, common).quotient;
    }
    const bool flip = isZero(line.a) ? line.b.negative : line.a.negative;
    if (flip) {
        line.a = negate(line.a);
        line.b = negate(line.b);
        line.c = negate(line.c);
    }
}

// y = value as b y + c = 0, or x = value as a x + c = 0: the denominator times the
// variable, less the numerator.
void implicitOfConstant(const Fraction& value, Integer& variable, Integer& constant) {
    variable = wholeOf(value.denominator);
    constant = negate(value.numerator);
}

}  // namespace

ExactLine exactLineThrough(const Decimal& x1, const Decimal& y1, const Decimal& x2, const Decimal& y2) {
    ExactLine line;
    const bool sameX = equal(x1, x2);
    const bool sameY = equal(y1, y2);
    if (sameX && sameY) {
        line.samePoint = true;
        return line;
    }
    if (sameY) {
        line.kind = LineKind::Horizontal;
        line.intercept = fractionOf(y1);
        implicitOfConstant(line.intercept, line.b, line.c);
    } else if (sameX) {
        line.kind = LineKind::Vertical;
        line.abscissa = fractionOf(x1);
        implicitOfConstant(line.abscissa, line.a, line.c);
    } else {
        line.kind = LineKind::General;
        const Fraction first = fractionOf(x1);
        const Fraction dx = subtract(fractionOf(x2), first);
        const Fraction dy = subtract(fractionOf(y2), fractionOf(y1));
        line.slope = divide(dy, dx);
        line.intercept = subtract(fractionOf(y1), multiply(line.slope, first));
        // y = (p/r) x + s/t times L = lcm(r, t): (L p/r) x - L y + L s/t = 0.
        const Natural& r = line.slope.denominator;
        const Natural& t = line.intercept.denominator;
        const Natural lcm = multiply(divide(r, greatestCommonDivisor(r, t)).quotient, t);
        line.a = multiply(line.slope.numerator, wholeOf(divide(lcm, r).quotient));
        line.b = negate(wholeOf(lcm));
        line.c = multiply(line.intercept.numerator, wholeOf(divide(lcm, t).quotient));
    }
    reduceImplicit(line);
    return line;
}

bool overflowed(const ExactLine& line) {
    return overflowed(line.slope) || overflowed(line.intercept) || overflowed(line.abscissa) || overflowed(line.a) ||
           overflowed(line.b) || overflowed(line.c);
}
