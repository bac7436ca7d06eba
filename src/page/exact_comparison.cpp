#include "page/exact_comparison.h"

#include <cmath>
#include <string_view>

#include "exact/fraction_text.h"
#include "exact/nearest_float.h"
#include "page/textbook_forms.h"
#include "program/equation_text.h"
#include "program/number_writing.h"

namespace {

// " invece di 4/3", or " invece del suo valore esatto" for a number too long to write.
void appendInsteadOfExact(Sentence& s, const Fraction& value) {
    if (shortEnough(value)) {
        FormText text;
        appendFraction(text, value);
        s.append(" invece di ");
        s.append(text.view());
    } else {
        s.append(" invece del suo valore esatto");
    }
}

// "m = 4/3" for an exact number short enough to write, else "il valore esatto di m".
void appendNamedExact(Sentence& s, std::string_view name, const Fraction& value) {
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
}

// The float, with as many digits as tell it from the exact number, and "circa" when those
// digits are not its whole value.
void appendApart(Sentence& s, float value, const Fraction& exact) {
    char text[kNaturalTextCapacity];
    const std::string_view digits(text, formatFloatApartFrom(value, exact, text));
    s.append(writesExactly(digits, value) ? "" : "circa ");
    s.append(digits);
}

// "x risulta circa 1.5 invece di 3/2": the program's number against the exact one.
void appendInsteadOf(Sentence& s, std::string_view name, float value, const Fraction& exact) {
    s.append(name);
    s.append(" risulta ");
    appendApart(s, value, exact);
    appendInsteadOfExact(s, exact);
}

// The program's own number, as it prints it.
void appendPrinted(Sentence& s, float value) { appendProgramNumber(s, value); }

// The exact quotient of the coordinates as the program holds them, in floats.
Fraction floatQuotient(const Numbers& n) {
    return divide(subtract(floatFraction(n.y2), floatFraction(n.y1)),
                  subtract(floatFraction(n.x2), floatFraction(n.x1)));
}

// Why the program's quotient became 0 (`tooSmall`) or infinite although the two points
// differ in both coordinates: m itself is beyond a float; or m is not, but the coordinates
// as floats, already rounded when read, give a quotient that is; or neither, and the
// roundings within the computation did it.
void explainSlopeOutOfRange(const Numbers& n, const ExactLine& exact, bool tooSmall, Sentence& details) {
    const std::string_view beyond = tooSmall ? "troppo vicino a 0" : "troppo grande, in valore assoluto,";
    const auto outOfRange = [tooSmall](const Fraction& value) {
        float rounded = 0.0f;
        return nearestFloat(value, rounded) && (tooSmall ? rounded == 0.0f : std::isinf(rounded));
    };
    appendNamedExact(details, "m", exact.slope);
    if (outOfRange(exact.slope)) {
        details.append(" è ");
        details.append(beyond);
        details.append(tooSmall ? " per un float, e il programma lo arrotonda a 0" : " per un float");
        return;
    }
    details.append(tooSmall ? ", arrotondato a float, non sarebbe 0"
                            : ", arrotondato a float, non supererebbe il più grande float");
    if (outOfRange(floatQuotient(n))) {
        details.append(
            ", ma il programma calcola (y\u2082 \u2212 y\u2081) / (x\u2082 \u2212 x\u2081) con le coordinate già "
            "arrotondate a float, e questo quoziente è ");
    } else {
        details.append(
            ", ma il programma arrotonda anche i risultati intermedi del calcolo, e il quoziente che ne viene è ");
    }
    details.append(beyond);
    details.append(" per un float");
}

}  // namespace

void writeExactEquation(const ExactLine& exact, Sentence& equation) {
    char text[kNumberTextCapacity];
    const auto number = [&](const Fraction& value) {
        const std::size_t length = formatFractionSignificant(value, kProgramDigits, text);
        equation.append(std::string_view(text, length));
        return length > 0;
    };
    bool written = false;
    switch (exact.kind) {
        case LineKind::Horizontal:
            equation.append("y = ");
            written = number(exact.intercept);
            break;
        case LineKind::Vertical:
            equation.append("x = ");
            written = number(exact.abscissa);
            break;
        case LineKind::General:
            equation.append("y = ");
            written = number(exact.slope);
            equation.append(" * x + ");
            written = number(exact.intercept) && written;
            break;
    }
    if (!written) {
        equation.length = 0;
    }
}

void compareWithExact(const Numbers& n, const LineEquation& line, const ExactLine& exact, Sentence& said) {
    Sentence exactEquation;
    writeExactEquation(exact, exactEquation);
    char printed[kEquationTextCapacity];
    const std::string_view programEquation(printed, formatEquation(line, printed));
    if (exactEquation.length > 0 && exactEquation.view() == programEquation) {
        said.append(
            "La risposta del programma coincide con quella esatta arrotondata alle cifre che il programma scrive.");
        return;
    }

    const Path path = pathOf(n, line);
    Sentence details;
    const auto next = [&details]() -> Sentence& {
        details.append(details.length == 0 ? "" : "; ");
        return details;
    };
    if (path == Path::SamePoint && exact.kind != LineKind::Horizontal) {
        next().append(
            "i due punti, che come numeri esatti sono diversi, arrotondati a float diventano uguali, e il programma "
            "sceglie la retta orizzontale");
    } else if (path == Path::Vertical && exact.kind != LineKind::Vertical) {
        next().append("x\u2081 e x\u2082, che come numeri esatti sono diversi, arrotondati a float diventano uguali");
    } else if (path == Path::Horizontal && exact.kind != LineKind::Horizontal) {
        next().append("y\u2081 e y\u2082, che come numeri esatti sono diversi, arrotondati a float diventano uguali");
    } else if (path == Path::SlopeTooSmall || path == Path::SlopeTooLarge) {
        explainSlopeOutOfRange(n, exact, path == Path::SlopeTooSmall, next());
    } else if (exact.kind == LineKind::Vertical) {
        appendInsteadOf(next(), "x", line.abscissa, exact.abscissa);
    } else if (exact.kind == LineKind::Horizontal) {
        appendInsteadOf(next(), "y", line.intercept, exact.intercept);
    } else {
        // Both general: m, when its float is not exactly m, and q, when it prints otherwise.
        if (!equal(floatFraction(line.slope), exact.slope)) {
            appendInsteadOf(next(), "m", line.slope, exact.slope);
        }
        char exactText[kNumberTextCapacity];
        char programText[kNumberTextCapacity];
        const std::size_t exactLength = formatFractionSignificant(exact.intercept, kProgramDigits, exactText);
        if (std::string_view(exactText, exactLength) !=
            std::string_view(programText, formatNumber(line.intercept, programText))) {
            Sentence& s = next();
            s.append("il programma scrive q = ");
            appendPrinted(s, line.intercept);
            appendInsteadOfExact(s, exact.intercept);
        }
    }
    said.append(
        "La risposta del programma è diversa da quella esatta perché il programma calcola con i float: ogni "
        "numero ha al massimo 24 cifre binarie significative (circa 7 cifre decimali) e ogni risultato viene "
        "arrotondato. In questo caso, ");
    said.append(details.view());
    said.append(".");
}
