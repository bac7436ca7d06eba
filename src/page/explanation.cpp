#include "page/explanation.h"

#include <cmath>
#include <string_view>

#include "exact/exact_line.h"
#include "program/equation_text.h"
#include "program/number_writing.h"

namespace {

using page::Coordinate;

// A number as the program prints it; in parentheses when it is negative and follows an
// operator, as in "4 − (-2)".
void appendOperand(Sentence& s, float value, bool afterOperator) {
    char text[kNumberTextCapacity];
    const std::string_view printed(text, formatNumber(value, text));
    const bool wrap = afterOperator && printed.front() == '-';
    s.append(wrap ? "(" : "");
    s.append(printed);
    s.append(wrap ? ")" : "");
}

void appendNumber(Sentence& s, float value, int digits) {
    char text[kNumberTextCapacity];
    s.append(std::string_view(text, formatSignificant(static_cast<double>(value), digits, text)));
}

// Two coordinates that differ but that six digits print alike would make a step read as
// nonsense ("1 − 1" that is not 0): say so, with nine digits, which tell any two floats apart.
void appendAlikeButDifferent(Sentence& s, std::string_view name, float first, float second) {
    char a[kNumberTextCapacity];
    char b[kNumberTextCapacity];
    if (first == second ||
        std::string_view(a, formatNumber(first, a)) != std::string_view(b, formatNumber(second, b))) {
        return;
    }
    s.append(" (");
    s.append(name);
    s.append("\u2081 e ");
    s.append(name);
    s.append("\u2082 sono diversi, ");
    appendNumber(s, first, 9);
    s.append(" e ");
    appendNumber(s, second, 9);
    s.append(", anche se con sei cifre si scrivono uguali)");
}

// How the program's computation went, in the order it took.
enum class Path { SamePoint, Vertical, Horizontal, SlopeTooSmall, SlopeTooLarge, General };

Path pathOf(float x1, float y1, float x2, float y2, const LineEquation& line) {
    if (x1 == x2 && y1 == y2) {
        return Path::SamePoint;
    }
    if (x1 == x2) {
        return Path::Vertical;
    }
    if (y1 == y2) {
        return Path::Horizontal;
    }
    if (line.slope == 0.0f) {
        return Path::SlopeTooSmall;
    }
    return std::isinf(line.slope) ? Path::SlopeTooLarge : Path::General;
}

struct Numbers {
    float x1, y1, x2, y2;
};

void writeSteps(const Numbers& n, const LineEquation& line, Explanation& e) {
    const Path path = pathOf(n.x1, n.y1, n.x2, n.y2, line);
    const auto next = [&e]() -> Sentence& { return e.steps[e.stepCount++]; };
    switch (path) {
        case Path::SamePoint: {
            Sentence& s = next();
            s.append("I due punti coincidono: x\u2081 = x\u2082 = ");
            appendOperand(s, n.x1, false);
            s.append(" e y\u2081 = y\u2082 = ");
            appendOperand(s, n.y1, false);
            s.append(". Per un punto solo passano infinite rette: il programma prende quella orizzontale.");
            break;
        }
        case Path::Vertical: {
            Sentence& s = next();
            s.append("x\u2081 = x\u2082 = ");
            appendOperand(s, n.x1, false);
            s.append(": la retta è verticale.");
            break;
        }
        case Path::Horizontal: {
            Sentence& s = next();
            s.append("y\u2081 = y\u2082 = ");
            appendOperand(s, n.y1, false);
            s.append(": la retta è orizzontale.");
            break;
        }
        case Path::SlopeTooSmall:
        case Path::SlopeTooLarge:
        case Path::General: {
            Sentence& m = next();
            m.append("Coefficiente angolare: m = (y\u2082 \u2212 y\u2081) / (x\u2082 \u2212 x\u2081) = (");
            appendOperand(m, n.y2, false);
            m.append(" \u2212 ");
            appendOperand(m, n.y1, true);
            m.append(") / (");
            appendOperand(m, n.x2, false);
            m.append(" \u2212 ");
            appendOperand(m, n.x1, true);
            m.append(")");
            appendAlikeButDifferent(m, "x", n.x1, n.x2);
            appendAlikeButDifferent(m, "y", n.y1, n.y2);
            if (path == Path::SlopeTooSmall) {
                m.append(
                    ": il risultato è troppo piccolo per un float e diventa 0. Per questo la retta risulta "
                    "orizzontale, per il primo punto.");
                break;
            }
            if (path == Path::SlopeTooLarge) {
                m.append(
                    ": il risultato è troppo grande per un float. Per questo la retta risulta verticale, per il "
                    "primo punto.");
                break;
            }
            m.append(" = ");
            appendOperand(m, line.slope, false);
            Sentence& q = next();
            q.append("Ordinata all'origine: q = y\u2081 \u2212 m \u00b7 x\u2081 = ");
            appendOperand(q, n.y1, false);
            q.append(" \u2212 ");
            appendOperand(q, line.slope, true);
            q.append(" \u00b7 ");
            appendOperand(q, n.x1, true);
            if (std::isinf(line.intercept)) {
                q.append(": il risultato è troppo grande per un float, e il programma scrive ");
                appendOperand(q, line.intercept, false);
                q.append(".");
            } else {
                q.append(" = ");
                appendOperand(q, line.intercept, false);
            }
            break;
        }
    }
    Sentence& equation = next();
    char text[kEquationTextCapacity];
    equation.append("Equazione: ");
    equation.append(std::string_view(text, formatEquation(line, text)));
}

void addForm(Explanation& e, page::ExactForm form, std::string_view label, const FormText& text) {
    FormExplained& f = e.forms[e.formCount++];
    f.form = form;
    f.label.append(label);
    f.text.append(text.view());
}

bool shortEnough(const Fraction& value) {
    return !overflowed(value) && decimalDigits(value.numerator.magnitude) <= kMostDigitsShown &&
           decimalDigits(value.denominator) <= kMostDigitsShown;
}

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
    const std::size_t length = formatFractionSignificant(exact, 6, rounded);
    return length > 0 && shown == std::string_view(rounded, length);
}

// Why the program's answer is not the exact one, in a few words for each number that
// differs; nothing when they agree to the digits it prints.
void explainDifference(const Numbers& n, const LineEquation& line, const ExactLine& exact, Sentence& why) {
    const Path path = pathOf(n.x1, n.y1, n.x2, n.y2, line);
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

void writeExactLine(const Answer& answer, const Numbers& n, Explanation& e) {
    const Reading* readings[] = {&answer.x1, &answer.y1, &answer.x2, &answer.y2};
    const auto remark = [&e]() -> Sentence& { return e.remarks[e.remarkCount++]; };
    for (const Reading* r : readings) {
        if (has(*r, kBeyondFloatRange)) {
            remark().append(
                "La retta esatta qui non c'è: una coordinata era oltre il più grande float, e il "
                "programma non ha usato il numero scritto ma il più grande float.");
            return;
        }
    }
    const auto exactOf = [](const Reading& r) { return decimalFraction(r.negative, r.digits, r.exponent); };
    const ExactLine exact =
        exactLineThrough(exactOf(answer.x1), exactOf(answer.y1), exactOf(answer.x2), exactOf(answer.y2));
    const TextbookForms forms = textbookForms(exact);
    if (forms.explicitShown) {
        addForm(e, page::ExactForm::Explicit, "Forma esplicita", forms.explicitForm);
    }
    if (forms.decimalShown) {
        addForm(e, page::ExactForm::Decimal, "Con i decimali", forms.decimalForm);
    }
    if (forms.implicitShown) {
        addForm(e, page::ExactForm::Implicit, "Forma implicita", forms.implicitForm);
    }
    if (forms.slopeShown) {
        addForm(e, page::ExactForm::Slope, "Coefficiente angolare", forms.slope);
    }
    if (forms.interceptShown) {
        addForm(e, page::ExactForm::Intercept, "Ordinata all'origine", forms.intercept);
    }
    if (exact.samePoint) {
        remark().append(
            "I due punti coincidono: per un punto solo passano infinite rette, e qui, come fa il "
            "programma, si prende quella orizzontale.");
    }
    if (!forms.explicitShown && !forms.implicitShown) {
        remark().append("I numeri esatti sono troppo lunghi per essere utili: avrebbero più di 15 cifre.");
    } else if (!forms.implicitShown) {
        remark().append("La forma implicita non c'è: i suoi coefficienti avrebbero più di 15 cifre.");
    }
    if (overflowed(exact)) {
        return;
    }
    Sentence why;
    explainDifference(n, answer.line, exact, why);
    if (why.length == 0) {
        remark().append("La risposta del programma coincide con quella esatta in tutte le cifre che scrive.");
    } else {
        remark().append(why.view());
    }
}

}  // namespace

Explanation explain(const Answer& answer) {
    Explanation e;
    e.coordinates[0] = explainReading(Coordinate::X1, answer.x1, nullptr);
    e.coordinates[1] = explainReading(Coordinate::Y1, answer.y1, &answer.x1);
    e.coordinates[2] = explainReading(Coordinate::X2, answer.x2, &answer.y1);
    e.coordinates[3] = explainReading(Coordinate::Y2, answer.y2, &answer.x2);
    const Numbers n{answer.x1.value, answer.y1.value, answer.x2.value, answer.y2.value};
    writeSteps(n, answer.line, e);
    writeExactLine(answer, n, e);
    return e;
}
