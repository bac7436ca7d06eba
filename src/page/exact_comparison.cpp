#include "page/exact_comparison.h"

#include <string_view>

#include "exact/fraction_text.h"
#include "program/number_writing.h"

namespace {

// "m = 4/3" for an exact number short enough to write, else "il valore esatto di m".
Sentence namedExact(std::string_view name, const Fraction& value) {
    Sentence s;
    if (shortEnough(value)) {
        FormText text;
        appendFraction(text, value);
        s.append(name);
        s.append(" = ");
        s.append(text.view());
    } else {
        s.append("il valore esatto di ");
        s.append(name);
    }
    return s;
}

// "0" for an exact number short enough to write, else "il suo valore esatto".
Sentence bareExact(const Fraction& value) {
    Sentence s;
    if (shortEnough(value)) {
        FormText text;
        appendFraction(text, value);
        s.append(text.view());
    } else {
        s.append("il suo valore esatto");
    }
    return s;
}

// Whether the program prints `value` as it would print the exact number.
bool printsAlike(float value, const Fraction& exact) {
    char program[kNumberTextCapacity];
    char rounded[kNumberTextCapacity];
    const std::string_view shown(program, formatNumber(value, program));
    const std::size_t length = formatFractionSignificant(exact, kProgramDigits, rounded);
    return length > 0 && shown == std::string_view(rounded, length);
}

}  // namespace

void explainDifference(const Numbers& n, const LineEquation& line, const ExactLine& exact, Sentence& why) {
    const Path path = pathOf(n, line);
    Sentence details;
    const auto detail = [&details](auto&&... words) {
        details.append(details.length == 0 ? "" : "; ");
        (details.append(words), ...);
    };
    // The program's number, with as many digits as tell it from the exact one.
    const auto apart = [](float value, const Fraction& exactValue) {
        Sentence s;
        char text[kNaturalTextCapacity];
        s.append(std::string_view(text, formatFloatApartFrom(value, exactValue, text)));
        return s;
    };
    if (path == Path::SamePoint && !exact.samePoint) {
        detail(
            "i due punti scritti sono diversi, ma come float diventano uguali, e il programma prende la retta "
            "orizzontale");
    } else if (path == Path::Vertical && exact.kind != LineKind::Vertical) {
        detail("x\u2081 e x\u2082 sono diversi, ma come float diventano uguali");
    } else if (path == Path::Horizontal && exact.kind != LineKind::Horizontal) {
        detail("y\u2081 e y\u2082 sono diversi, ma come float diventano uguali");
    } else if (path == Path::SlopeTooSmall) {
        detail(namedExact("m", exact.slope).view(), " è troppo piccolo per un float, che lo arrotonda a 0");
    } else if (path == Path::SlopeTooLarge) {
        detail(namedExact("m", exact.slope).view(), " è troppo grande per un float");
    } else if (line.kind == LineKind::Vertical) {
        if (!printsAlike(line.abscissa, exact.abscissa)) {
            detail(namedExact("x", exact.abscissa).view(), " diventa ", apart(line.abscissa, exact.abscissa).view());
        }
    } else if (line.kind == LineKind::Horizontal) {
        if (!printsAlike(line.intercept, exact.intercept)) {
            detail(namedExact("y", exact.intercept).view(), " diventa ", apart(line.intercept, exact.intercept).view());
        }
    } else {
        const bool slopeDiffers = !printsAlike(line.slope, exact.slope);
        const bool interceptDiffers = !printsAlike(line.intercept, exact.intercept);
        if (!slopeDiffers && !interceptDiffers) {
            return;
        }
        if (!equal(floatFraction(line.slope), exact.slope)) {
            detail(namedExact("m", exact.slope).view(), " diventa ", apart(line.slope, exact.slope).view());
        }
        if (interceptDiffers) {
            char printed[kNumberTextCapacity];
            const std::string_view shown(printed, formatNumber(line.intercept, printed));
            if (shortEnough(exact.intercept)) {
                detail("q risulta ", shown, " invece di ", bareExact(exact.intercept).view());
            } else {
                detail("q risulta ", shown, " invece del suo valore esatto");
            }
        }
    }
    if (details.length == 0) {
        return;
    }
    why.append(
        "La risposta del programma è diversa da quella esatta perché il programma calcola con i float: ogni "
        "numero ha 24 cifre binarie (circa 7 cifre decimali) e ogni risultato viene arrotondato. Così ");
    why.append(details.view());
    why.append(".");
}

bool shortEnough(const Fraction& value) {
    return !overflowed(value) && decimalDigits(value.numerator.magnitude) <= kMostDigitsShown &&
           decimalDigits(value.denominator) <= kMostDigitsShown;
}
