/*
 * Turns one finished computation of the line through two points into Italian sentences that
 * retrace it with the program's own numbers. The coordinates and the computed line are first
 * sorted into one Path, and that choice selects the opening step or steps. Every path then meets
 * again at the equation, and a last sentence on the axis crossings follows when there is something
 * to say. The line must be the one computed from the same coordinates, since the slope and
 * intercept are quoted here and not worked out again.
 */
#include "page/program_steps.h"

#include <cmath>
#include <string_view>

#include "exact/fraction_text.h"
#include "page/crossings.h"
#include "program/equation_text.h"
#include "program/number_writing.h"

namespace {

// A number as the program prints it; in parentheses when it is negative and follows an
// operator, as in "4 − (-2)".
void appendOperand(Sentence& s, float value, bool afterOperator) {
    char text[kNumberTextCapacity];
    const std::string_view printed(text, formatNumber(value, text));
    // The test reads the printed text, not the value, so the parentheses always agree with the
    // sign the reader sees.
    const bool wrap = afterOperator && printed.front() == '-';
    s.append(wrap ? "(" : "");
    s.append(printed);
    s.append(wrap ? ")" : "");
}

// Two coordinates that differ but that six digits print alike would make a step read as
// nonsense ("1 − 1" that is not 0): say so, after the step, with the digits that tell any two
// floats apart. Returns whether it said so.
bool appendAlikeButDifferent(Sentence& s, std::string_view name, float first, float second, bool again) {
    char a[kNumberTextCapacity];
    char b[kNumberTextCapacity];
    // Equal values leave nothing to explain. Different values go on only if their short texts
    // match; the two buffers keep both texts alive for the comparison.
    if (first == second ||
        std::string_view(a, formatNumber(first, a)) != std::string_view(b, formatNumber(second, b))) {
        return false;
    }
    char firstText[kNumberTextCapacity];
    char secondText[kNumberTextCapacity];
    const std::string_view firstDigits(
        firstText, formatSignificant(static_cast<double>(first), kDigitsTellingFloatsApart, firstText));
    const std::string_view secondDigits(
        secondText, formatSignificant(static_cast<double>(second), kDigitsTellingFloatsApart, secondText));
    // One "circa" covers the pair, so a single value whose digits are not exact is enough to bring
    // it in.
    const bool exact = writesExactly(firstDigits, first) && writesExactly(secondDigits, second);
    s.append(again ? " Lo stesso vale per " : " Attenzione: ");
    s.append(name);
    s.append("\u2081 e ");
    s.append(name);
    s.append(again ? "\u2082 (" : "\u2082 sono diversi (");
    s.append(exact ? "" : "circa ");
    s.append(firstDigits);
    s.append(" e ");
    s.append(secondDigits);
    if (again) {
        s.append(").");
        return true;
    }
    s.append("), anche se con ");
    appendCount(s, kProgramDigits);
    s.append(" cifre significative si scrivono uguali.");
    return true;
}

}  // namespace

// The order of the tests matters. Points (1, 2) and (1, 2) also satisfy the vertical test, so the
// coincident case must come first. Once both coordinates are known to differ, a slope of 0 can
// only mean that the quotient was too small for a float, not that the line was given as
// horizontal.
Path pathOf(const Numbers& n, const LineEquation& line) {
    if (n.x1 == n.x2 && n.y1 == n.y2) {
        return Path::SamePoint;
    }
    if (n.x1 == n.x2) {
        return Path::Vertical;
    }
    if (n.y1 == n.y2) {
        return Path::Horizontal;
    }
    if (line.slope == 0.0f) {
        return Path::SlopeTooSmall;
    }
    return std::isinf(line.slope) ? Path::SlopeTooLarge : Path::General;
}

void writeProgramSteps(const Numbers& n, const LineEquation& line, Sentence (&steps)[kMostSteps], std::size_t& count) {
    const Path path = pathOf(n, line);
    count = 0;
    // Hands out the next free slot and counts it, with no bounds check. The longest route is
    // General: slope, intercept, equation and crossings, which fills exactly kMostSteps (4).
    // Another step on that route needs a larger array. Text is appended, so the slots should
    // arrive empty.
    const auto next = [&]() -> Sentence& { return steps[count++]; };
    switch (path) {
        case Path::SamePoint: {
            Sentence& s = next();
            s.append("Così come li ha letti il programma, i due punti coincidono: x\u2081 = x\u2082 = ");
            appendOperand(s, n.x1, false);
            s.append(" e y\u2081 = y\u2082 = ");
            appendOperand(s, n.y1, false);
            s.append(". Per un solo punto passano infinite rette: il programma sceglie quella orizzontale.");
            break;
        }
        case Path::Vertical: {
            Sentence& s = next();
            s.append("x\u2081 = x\u2082 = ");
            appendOperand(s, n.x1, false);
            s.append(": la retta è parallela all'asse y (verticale).");
            break;
        }
        case Path::Horizontal: {
            Sentence& s = next();
            s.append("y\u2081 = y\u2082 = ");
            appendOperand(s, n.y1, false);
            s.append(": la retta è parallela all'asse x (orizzontale).");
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
            if (path == Path::SlopeTooSmall) {
                m.append(
                    ": il risultato è troppo vicino a 0 per un float e diventa 0. Per questo il programma dà la retta "
                    "orizzontale che passa per il primo punto.");
            } else if (path == Path::SlopeTooLarge) {
                m.append(
                    ": il risultato è troppo grande, in valore assoluto, per un float. Per questo il programma dà la "
                    "retta verticale che passa per il primo punto.");
            } else {
                m.append(" = ");
                appendOperand(m, line.slope, false);
            }
            // Collected apart because the slope sentence needs a full stop before the warning only
            // on the General path, where it ends in a bare number. The other two endings already
            // carry theirs.
            Sentence alike;
            const bool xAlike = appendAlikeButDifferent(alike, "x", n.x1, n.x2, false);
            // The y warning takes its short form only if the x one was written, since "Lo stesso
            // vale" needs a sentence to refer to.
            appendAlikeButDifferent(alike, "y", n.y1, n.y2, xAlike);
            if (alike.length > 0) {
                m.append(path == Path::General ? "." : "");
                m.append(alike.view());
            }
            // With the slope lost to 0 or infinity no intercept step is shown; the break leaves
            // the switch, and the equation is still written.
            if (path != Path::General) {
                break;
            }
            Sentence& q = next();
            q.append("Ordinata all'origine: q = y\u2081 \u2212 m \u00b7 x\u2081 = ");
            appendOperand(q, n.y1, false);
            q.append(" \u2212 ");
            // With y₁ = 2, m = -3 and x₁ = -1 this reads "2 − (-3) · (-1) = -1": both factors
            // follow an operator, so both are wrapped.
            appendOperand(q, line.slope, true);
            q.append(" \u00b7 ");
            appendOperand(q, n.x1, true);
            if (std::isinf(line.intercept)) {
                q.append(": il risultato è troppo grande, in valore assoluto, per un float, e il programma scrive ");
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

    // Where the picture marks the line's meetings with the axes, worked out as it draws them.
    const Crossings crossings = crossingsWithTheAxes(line);
    const Crossing& y = crossings.withYAxis;
    const Crossing& x = crossings.withXAxis;
    // Coincident points end at two steps, even if the horizontal line chosen for them meets an
    // axis.
    if (path == Path::SamePoint || (!y.exists && !x.exists)) {
        return;
    }
    Sentence& c = next();
    c.append("Nel grafico, la retta incontra ");
    if (y.exists) {
        c.append("l'asse y in (0, ");
        appendOperand(c, y.y, false);
        c.append("), cioè (0, q)");
    }
    if (x.exists) {
        c.append(y.exists ? ", e " : "");
        c.append("l'asse x in (");
        appendOperand(c, x.x, false);
        // The formula −q / m is left out for a vertical line, which has no finite m to divide by.
        c.append(line.kind == LineKind::Vertical ? ", 0)" : ", 0), con x = \u2212q / m arrotondato a float");
    }
    c.append(".");
}
