/*
 * Works out the line through two typed points in exact fractions and records every stage as an
 * Italian sentence with its formulas. The entry point stops at a coordinate that was not read as
 * typed; otherwise it turns the readings into fractions and follows one of four paths: same point,
 * vertical, horizontal or slanted. On the slanted path the differences give the slope, the slope
 * gives the intercept, and both feed the later forms, so the order of the calls matters. The
 * writers share one ExactSteps, whose two counters hand out the next free slots. A step with
 * formulas must be closed by endStep before another begins, because closing may give its formula
 * slots back.
 */
#include "page/exact_steps.h"

#include <cstdint>
#include <string_view>

#include "exact/decimal.h"
#include "exact/fraction.h"
#include "page/exact_working.h"
#include "page/page_contract.h"
#include "page/reading_notes.h"
#include "page/sentence.h"
#include "page/textbook_forms.h"

namespace {

using page::MathToken;

// The four coordinates, exact, in the order x₁, y₁, x₂, y₂.
struct Coordinates {
    Fraction x1, y1, x2, y2;
};

// One step being written: its formulas go in one after the other, and a number too long
// for any of them turns the whole step into a sentence that says so.
struct StepWriting {
    // The two pointers reach into the caller's ExactSteps, so this must not outlive it.
    // beginFormula has to run before anything is written through `working`, since it is what aims
    // the working at a formula of this step.
    ExactSteps* steps = nullptr;
    ExactStep* step = nullptr;
    Working working;
};

// Takes the next slot and wipes it, since the caller's structure may still hold the steps of an
// earlier answer. The present formula count is noted as the start of this step's range, which
// endStep reads and, if need be, rewinds to. The slot is taken without a check: the slanted path
// can use all eight, so a new step there needs a larger kMostExactSteps.
StepWriting beginStep(ExactSteps& steps, ExactStepKind kind) {
    ExactStep& step = steps.steps[steps.stepCount++];
    step = ExactStep{};
    step.kind = kind;
    step.firstFormula = steps.formulaCount;
    return {&steps, &step, {}};
}

// A new, empty formula of the step, which the working writes into from now on.
void beginFormula(StepWriting& s) {
    // The slot is wiped because it may hold a formula from an earlier answer, or from a step whose
    // formulas endStep threw away.
    MathFormula& formula = s.steps->formulas[s.steps->formulaCount++];
    formula = MathFormula{};
    ++s.step->formulaCount;
    // Only the target changes. The working's tooLong flag carries over from one formula to the
    // next, so a single number too long in the first formula still condemns the whole step at its
    // end.
    s.working.formula = &formula;
}

// `name` says what is missing when the step is too long: "il calcolo delle differenze".
void endStep(StepWriting& s, std::string_view name) {
    // A formula cut short for want of room would say less than it should: out with it, as
    // with one too long to write. (The room is more than any step takes.)
    bool cut = false;
    // A step's formulas lie next to each other in the shared array, because no other step begins
    // before this one ends.
    for (std::size_t f = s.step->firstFormula; f < s.step->firstFormula + s.step->formulaCount; ++f) {
        cut = cut || s.steps->formulas[f].cut;
    }
    if (!s.working.tooLong && !cut) {
        return;
    }
    // Gives the slots back to the next step. With firstFormula 4 and two formulas written, the
    // shared count goes from 6 back to 4. This is right only while the step being closed is the
    // last one begun.
    s.steps->formulaCount = s.step->firstFormula;
    s.step->formulaCount = 0;
    s.step->tooLong = true;
    // The step keeps its place and its kind, but the sentence that introduced the formulas is
    // replaced, as there is nothing left for it to introduce.
    s.step->sentence.clear();
    s.step->sentence.append("Qui manca ");
    s.step->sentence.append(name);
    s.step->sentence.append(": richiederebbe numeri con più di ");
    appendCount(s.step->sentence, kMostDigitsShown);
    s.step->sentence.append(" cifre.");
}

void appendNatural(StepSentence& sentence, const Natural& n) {
    char digits[kNaturalTextCapacity];
    sentence.append(std::string_view(digits, writeDecimal(n, digits)));
}

// ---- Why there are no steps

// The sentence for the first coordinate not read as a number as typed, if there is one.
bool sayWhyNotWorked(const Answer& answer, ExactSteps& steps) {
    // The index into this list is cast to page::Coordinate for the name, so the order here must
    // stay the same as the order of that enumeration.
    const Reading* const readings[] = {&answer.x1, &answer.y1, &answer.x2, &answer.y2};
    for (std::size_t i = 0; i < 4; ++i) {
        const Reading& r = *readings[i];
        std::string_view why;
        // The first flag that matches gives the reason, so the order of these tests is their
        // priority when a reading carries more than one.
        if (has(r, kInputEnded) || has(r, kNotReached)) {
            why = " manca: l'input è finito prima che fosse letta.";
        } else if (has(r, kStoppedAtCharacter)) {
            why = " non è stata letta come numero (si veda «Che cosa ha letto il programma»).";
        } else if (has(r, kBareExponent)) {
            why = " non è stata letta per intero, perché dopo la lettera dell'esponente mancano le cifre.";
        } else if (has(r, kBeyondFloatRange)) {
            why = " è, in valore assoluto, maggiore del più grande float.";
        } else if (has(r, kDigitsDropped)) {
            why = " ha più di 17 cifre significative, e il programma ha letto solo le prime 17.";
        } else {
            // None of these flags is set, so this coordinate is no obstacle and the next one is
            // looked at.
            continue;
        }
        // This step has no formulas, so it needs no endStep: no number in it could be too long or
        // cut.
        StepWriting s = beginStep(steps, ExactStepKind::NotWorked);
        TextBuffer<8> name;
        appendCoordinateName(name, static_cast<page::Coordinate>(i));
        s.step->sentence.append("Qui il calcolo esatto non viene svolto: la coordinata ");
        s.step->sentence.append(name.view());
        s.step->sentence.append(why);
        return true;
    }
    return false;
}

// ---- The steps

void writeFractions(ExactSteps& steps, const Coordinates& c) {
    const Fraction* const values[] = {&c.x1, &c.y1, &c.x2, &c.y2};
    static constexpr std::string_view kNames[] = {"x", "y", "x", "y"};
    static constexpr std::uint8_t kIndices[] = {1, 1, 2, 2};
    // The count decides both whether there is a step at all and whether its sentences are in the
    // singular or the plural.
    std::size_t fractions = 0;
    for (const Fraction* value : values) {
        fractions += isWhole(*value) ? 0U : 1U;
    }
    // Returning before beginStep matters: with four whole coordinates no slot is taken, and the
    // steps start from the differences.
    if (fractions == 0) {
        return;
    }
    StepWriting s = beginStep(steps, ExactStepKind::Fractions);
    s.step->sentence.append(fractions == 1
                                ? "Scriviamo come frazione ridotta ai minimi termini la coordinata che non è un "
                                  "numero intero:"
                                : "Scriviamo come frazioni ridotte ai minimi termini le coordinate che non sono "
                                  "numeri interi:");
    for (std::size_t i = 0; i < 4; ++i) {
        if (isWhole(*values[i])) {
            continue;
        }
        beginFormula(s);
        writeVariable(s.working, kNames[i], kIndices[i]);
        writeOperator(s.working, kMathEquals);
        // The value came from a typed decimal, so its decimal expansion ends and can be written in
        // full: 1.5 typed for the first abscissa gives x₁ = 1.5 = 3/2.
        writeDecimal(s.working, *values[i], Place::First);
        writeOperator(s.working, kMathEquals);
        writeValue(s.working, *values[i], Place::First);
    }
    endStep(s, fractions == 1 ? "la coordinata scritta come frazione" : "le coordinate scritte come frazioni");
}

// "Δy = y₂ − y₁ = 4 − 2 = 2".
Fraction writeDifferenceOf(StepWriting& s, std::string_view name, const Fraction& second, const Fraction& first) {
    // Writes the rule with the names and then hands over to writeDifference for the numbers, whose
    // result it returns. The order of the arguments is that of the subtraction: second point
    // first.
    beginFormula(s);
    writeVariable(s.working, name);
    writeOperator(s.working, kMathEquals);
    // The last byte of the name is the plain letter of the coordinate: Δ takes two bytes in UTF-8,
    // and the x or y after it takes one.
    writeVariable(s.working, name.substr(name.size() - 1), 2);
    writeOperator(s.working, kMathMinus);
    writeVariable(s.working, name.substr(name.size() - 1), 1);
    writeOperator(s.working, kMathEquals);
    return writeDifference(s.working, second, first);
}

// Both are second point minus first. Reversing just one of them would change the sign of the
// slope.
struct Differences {
    Fraction dy, dx;
};

// The fractions returned do not depend on the writing: when endStep drops the formulas for their
// length, the later steps still get the exact values and may be short enough to show.
Differences writeDifferences(ExactSteps& steps, const Coordinates& c) {
    StepWriting s = beginStep(steps, ExactStepKind::Differences);
    s.step->sentence.append("Calcoliamo le differenze tra le coordinate del secondo punto e quelle del primo:");
    Differences d;
    d.dy = writeDifferenceOf(s, "\u0394y", c.y2, c.y1);
    d.dx = writeDifferenceOf(s, "\u0394x", c.x2, c.x1);
    endStep(s, "il calcolo delle differenze");
    return d;
}

// The quotient in names only, shared by the slope step and the horizontal one, where the numbers
// follow it.
void writeRatioOfDifferences(Working& w) {
    writeMark(w, MathToken::FractionBegin);
    writeVariable(w, "\u0394y");
    writeMark(w, MathToken::FractionBar);
    writeVariable(w, "\u0394x");
    writeMark(w, MathToken::FractionEnd);
}

// m = Δy/Δx: two whole numbers as a fraction, reduced once; otherwise Δy times the
// reciprocal of Δx, the product reduced once.
Fraction writeSlope(ExactSteps& steps, const Differences& d) {
    StepWriting s = beginStep(steps, ExactStepKind::Slope);
    Working& w = s.working;
    beginFormula(s);
    writeVariable(w, "m");
    writeOperator(w, kMathEquals);
    writeRatioOfDifferences(w);
    writeOperator(w, kMathEquals);
    // Δx is not 0 here, because writeAll sends points with the same abscissa to the vertical step
    // and returns before this one.
    const Fraction m = divide(d.dy, d.dx);
    const bool whole = isWhole(d.dy) && isWhole(d.dx);
    // Stays 1 when there is nothing to simplify. The sentence at the end looks at it to decide
    // whether a reduction has to be mentioned.
    Natural divisor = naturalOf(1);
    if (whole) {
        // The sign in front, as everywhere, −4/6; but a negative Δx stays where it is,
        // 4/(−6), and its sign is worked out with the reduction.
        if (d.dx.numerator.negative) {
            writeQuotient(w, d.dy.numerator, d.dx.numerator);
        } else {
            if (d.dy.numerator.negative) {
                writeOperator(w, kMathMinus);
            }
            writeQuotient(w, integerOf(false, d.dy.numerator.magnitude), d.dx.numerator);
        }
        // Taken on the magnitudes, so the signs play no part: Δy = −4 and Δx = 6 are shown as
        // −4/6, the divisor is 2, and the line goes on with −2/3.
        divisor = greatestCommonDivisor(d.dy.numerator.magnitude, d.dx.numerator.magnitude);
        // −4/3 is already m; 4/(−3), 4/1 and 6/4 are worked on.
        if (!isOne(divisor) || d.dx.numerator.negative || isOne(d.dx.numerator.magnitude)) {
            writeOperator(w, kMathEquals);
            writeValue(w, m, Place::First);
        }
    } else {
        // Numerator and denominator change places, but the sign must stay on the numerator, since
        // a denominator is a Natural and has none: −5/2 becomes −2/5.
        Fraction reciprocal;
        reciprocal.numerator = integerOf(d.dx.numerator.negative, d.dx.denominator);
        reciprocal.denominator = d.dx.numerator.magnitude;
        writeValue(w, d.dy, Place::First);
        writeOperator(w, kMathDivided);
        writeValue(w, d.dx, Place::AfterOperator);
        // The division stays on the first row, and its rewriting as a product starts the second
        // with an equals sign.
        writeMark(w, MathToken::RowBreak);
        writeOperator(w, kMathEquals);
        writeValue(w, d.dy, Place::First);
        writeOperator(w, kMathTimes);
        writeValue(w, reciprocal, Place::AfterOperator);
        // The product is kept unreduced so that the reduction can be shown. For Δy = 3/2 and Δx =
        // 9/4 the reciprocal is 4/9, the product 12/18, the divisor 6 and m = 2/3.
        const Natural numerator = multiply(d.dy.numerator.magnitude, reciprocal.numerator.magnitude);
        const Natural denominator = multiply(d.dy.denominator, reciprocal.denominator);
        divisor = greatestCommonDivisor(numerator, denominator);
        // With a divisor of 1 the product is already m, and writing it here would show the same
        // fraction twice in a row. The sign is taken from m because the two products are of
        // magnitudes.
        if (!isOne(divisor)) {
            writeOperator(w, kMathEquals);
            if (m.numerator.negative) {
                writeOperator(w, kMathMinus);
            }
            writeQuotient(w, integerOf(false, numerator), integerOf(false, denominator));
        }
        writeOperator(w, kMathEquals);
        writeValue(w, m, Place::First);
    }
    // Written after the formula, because it has to name the divisor that was found while the
    // formula was being worked.
    StepSentence& sentence = s.step->sentence;
    sentence.append("Il coefficiente angolare m è il rapporto tra \u0394y e \u0394x.");
    if (!whole) {
        sentence.append(" Dividere per un numero equivale a moltiplicare per il suo reciproco.");
    }
    // A divisor that overflowed has no digits to print, so it is not named.
    if (!isOne(divisor) && !divisor.overflow) {
        sentence.append(" Semplifichiamo dividendo numeratore e denominatore per ");
        appendNatural(sentence, divisor);
        sentence.append(".");
    }
    endStep(s, "il calcolo del coefficiente angolare");
    return m;
}

// q = y₁ − m x₁, the product first, then the difference.
Fraction writeIntercept(ExactSteps& steps, const Coordinates& c, const Fraction& m) {
    // The first row shows the rule and then the numbers put in its place. The second starts again
    // from y₁ with the product m x₁ already worked to one fraction.
    StepWriting s = beginStep(steps, ExactStepKind::Intercept);
    s.step->sentence.append(
        "Per trovare l'ordinata all'origine q, sostituiamo in y = mx + q le coordinate del primo punto e "
        "ricaviamo q:");
    Working& w = s.working;
    beginFormula(s);
    writeVariable(w, "q");
    writeOperator(w, kMathEquals);
    writeVariable(w, "y", 1);
    writeOperator(w, kMathMinus);
    writeVariable(w, "m");
    writeVariable(w, "x", 1);
    writeOperator(w, kMathEquals);
    writeValue(w, c.y1, Place::First);
    writeOperator(w, kMathMinus);
    writeValue(w, m, Place::AfterOperator);
    writeOperator(w, kMathTimes);
    writeValue(w, c.x1, Place::AfterOperator);
    writeMark(w, MathToken::RowBreak);
    writeOperator(w, kMathEquals);
    // writeDifference writes y₁ and the product itself, so only the equals sign goes before it.
    // With y₁ = 2, m = 3/2 and x₁ = 1 the row reads 2 − 3/2 = (4 − 3)/2 = 1/2.
    const Fraction q = writeDifference(w, c.y1, multiply(m, c.x1));
    endStep(s, "il calcolo dell'ordinata all'origine");
    return q;
}

void writeExplicitForm(ExactSteps& steps, const Fraction& m, const Fraction& q) {
    StepWriting s = beginStep(steps, ExactStepKind::ExplicitForm);
    s.step->sentence.append("La retta in forma esplicita è quindi:");
    beginFormula(s);
    writeVariable(s.working, "y");
    writeOperator(s.working, kMathEquals);
    // Called only for slanted lines, so m is not 0 and the term in x is there to open the right
    // side; the term for q can then carry its own plus or minus. A q of 0 writes nothing: y = 3x.
    writeTerm(s.working, m, "x", true);
    writeTerm(s.working, q, "", false);
    endStep(s, "la forma esplicita");
}

// "y − y₁" or "x − x₁" with the coordinate's own number and sign: y − 2, y + 1/2, or y.
void writeVariableLess(Working& w, std::string_view variable, const Fraction& value) {
    writeVariable(w, variable);
    // Subtracting the value is written as adding its opposite, so writeTerm picks the sign and
    // leaves out a zero.
    writeTerm(w, negate(value), "", false);
}

// Two formulas, the rule in names and then the line with its numbers. The second has three shapes,
// chosen so that no empty bracket, no 1 as a factor and no x − 0 is ever written.
void writePointSlope(ExactSteps& steps, const Coordinates& c, const Fraction& m) {
    StepWriting s = beginStep(steps, ExactStepKind::PointSlope);
    s.step->sentence.append(
        "Alla stessa retta si arriva anche con l'equazione della retta passante per un punto e di coefficiente "
        "angolare m, usando il primo punto:");
    Working& w = s.working;
    beginFormula(s);
    writeVariable(w, "y");
    writeOperator(w, kMathMinus);
    writeVariable(w, "y", 1);
    writeOperator(w, kMathEquals);
    writeVariable(w, "m");
    writeMark(w, MathToken::OpenParenthesis);
    writeVariable(w, "x");
    writeOperator(w, kMathMinus);
    writeVariable(w, "x", 1);
    writeMark(w, MathToken::CloseParenthesis);

    beginFormula(s);
    writeVariableLess(w, "y", c.y1);
    writeOperator(w, kMathEquals);
    // With x₁ = 0 the bracket would hold x alone, so the slope goes straight before the variable:
    // y − 2 = 3x.
    if (isZero(c.x1)) {
        writeTerm(w, m, "x", true);
    } else if (isWhole(m) && isOne(m.numerator.magnitude) && !m.numerator.negative) {
        writeVariableLess(w, "x", c.x1);  // y − 2 = x − 1, with no bracket of no use
    } else {
        // The sign goes before the bracket, and a slope of −1 leaves only the sign: with x₁ = 3
        // the right side is −(x − 3). A slope of 3/2 with x₁ = −1 gives 3/2 (x + 1).
        if (m.numerator.negative) {
            writeOperator(w, kMathMinus);
        }
        if (!(isWhole(m) && isOne(m.numerator.magnitude))) {
            writeMagnitude(w, m);
        }
        writeMark(w, MathToken::OpenParenthesis);
        writeVariableLess(w, "x", c.x1);
        writeMark(w, MathToken::CloseParenthesis);
    }
    endStep(s, "l'equazione della retta per un punto con coefficiente angolare m");
}

// (variable − first)/(second − first), the coordinates' names or their values.
void writeTwoPointSide(Working& w, std::string_view variable, const Fraction* second, const Fraction* first) {
    // A null `first` asks for the names; otherwise both pointers must be set, as `second` is read
    // without a test of its own.
    writeMark(w, MathToken::FractionBegin);
    if (first == nullptr) {
        writeVariable(w, variable);
        writeOperator(w, kMathMinus);
        writeVariable(w, variable, 1);
        writeMark(w, MathToken::FractionBar);
        writeVariable(w, variable, 2);
        writeOperator(w, kMathMinus);
        writeVariable(w, variable, 1);
    } else {
        writeVariableLess(w, variable, *first);
        writeMark(w, MathToken::FractionBar);
        writeValue(w, *second, Place::First);
        writeOperator(w, kMathMinus);
        // The denominator is left as a subtraction, so a negative first coordinate needs its
        // brackets: with y₁ = −2 and y₂ = 4 the side in y is (y + 2)/(4 − (−2)).
        writeValue(w, *first, Place::AfterOperator);
    }
    writeMark(w, MathToken::FractionEnd);
}

// Both denominators must differ from 0, so writeAll calls this only after it has dealt with
// vertical and horizontal lines.
void writeTwoPoints(ExactSteps& steps, const Coordinates& c) {
    StepWriting s = beginStep(steps, ExactStepKind::TwoPoints);
    s.step->sentence.append(
        "Un altro modo per arrivare alla stessa retta è l'equazione della retta passante per due punti:");
    Working& w = s.working;
    beginFormula(s);
    writeTwoPointSide(w, "y", nullptr, nullptr);
    writeOperator(w, kMathEquals);
    writeTwoPointSide(w, "x", nullptr, nullptr);
    beginFormula(s);
    writeTwoPointSide(w, "y", &c.y2, &c.y1);
    writeOperator(w, kMathEquals);
    writeTwoPointSide(w, "x", &c.x2, &c.x1);
    endStep(s, "l'equazione della retta passante per due punti");
}

// Stands in for the slope, the intercept and the three forms built on them, none of which exists
// when Δx = 0. The abscissa 0 has a sentence of its own because the line is then the y axis
// itself, not a parallel to it.
void writeVertical(ExactSteps& steps, const Coordinates& c) {
    StepWriting s = beginStep(steps, ExactStepKind::Vertical);
    s.step->sentence.append(
        isZero(c.x1) ? "I due punti hanno la stessa ascissa, 0, quindi \u0394x = 0: la retta è l'asse y, di equazione "
                       "x = 0."
                     : "I due punti hanno la stessa ascissa, quindi \u0394x = 0: la retta è parallela all'asse y e ha "
                       "equazione x = k, dove k è l'ascissa comune ai due punti.");
    s.step->sentence.append(
        " Il coefficiente angolare non è definito, perché non si può dividere per \u0394x = 0; per lo stesso motivo "
        "non si può usare l'equazione della retta passante per due punti, che ha x\u2082 \u2212 x\u2081 al "
        "denominatore.");
    beginFormula(s);
    writeVariable(s.working, "x");
    writeOperator(s.working, kMathEquals);
    writeValue(s.working, c.x1, Place::First);
    endStep(s, "l'equazione della retta");
}

// Needs Δx different from 0, which holds because two equal points and vertical lines have been
// handled earlier. Two formulas follow the sentence: the slope worked to 0, and the equation y =
// y₁.
void writeHorizontal(ExactSteps& steps, const Coordinates& c, const Differences& d) {
    StepWriting s = beginStep(steps, ExactStepKind::Horizontal);
    s.step->sentence.append(
        isZero(c.y1) ? "I due punti hanno la stessa ordinata, 0, quindi \u0394y = 0: la retta è l'asse x, di equazione "
                       "y = 0."
                     : "I due punti hanno la stessa ordinata, quindi \u0394y = 0: la retta è parallela all'asse x e ha "
                       "equazione y = k, dove k è l'ordinata comune ai due punti.");
    s.step->sentence.append(
        " Il coefficiente angolare è 0; non si può usare invece l'equazione della retta passante per due punti, che "
        "ha y\u2082 \u2212 y\u2081 al denominatore.");
    Working& w = s.working;
    beginFormula(s);
    writeVariable(w, "m");
    writeOperator(w, kMathEquals);
    writeRatioOfDifferences(w);
    writeOperator(w, kMathEquals);
    // 0 divided by Δx, as any slope is worked: 0/2, or 0 : 5/2 where Δx is a fraction; left
    // out where Δx is too long to write, which would cost the step its equation.
    const auto shown = [](const Natural& n) {
        const int digits = decimalDigits(n);  // 0 for a number that overflowed
        return digits > 0 && digits <= kMostDigitsShown;
    };
    // Both parts are tested because either one could set tooLong, and endStep would then drop the
    // equation as well as the slope.
    if (shown(d.dx.numerator.magnitude) && shown(d.dx.denominator)) {
        if (isWhole(d.dx)) {
            writeQuotient(w, Integer{}, d.dx.numerator);
        } else {
            writeNatural(w, naturalOf(0));
            writeOperator(w, kMathDivided);
            writeValue(w, d.dx, Place::AfterOperator);
        }
        writeOperator(w, kMathEquals);
    }
    // The value is written in either case, so where Δx was left out the formula still closes, as m
    // = Δy/Δx = 0.
    writeNatural(w, naturalOf(0));
    beginFormula(s);
    writeVariable(w, "y");
    writeOperator(w, kMathEquals);
    writeValue(w, c.y1, Place::First);
    endStep(s, "l'equazione della retta");
}

// Relies on a default Fraction having 1 as its denominator, so that the result counts as whole.
Fraction fractionOfInteger(const Integer& n) {
    Fraction f;
    f.numerator = n;
    return f;
}

// "−a x + b y + c = 0", the terms that are not 0, in this order.
void writeImplicitEquation(Working& w, const Integer& a, const Integer& b, const Integer& c) {
    // The flags passed as `first` decide who goes without a leading plus: y when there is no x,
    // and the constant when there is neither. With 3, −2 and 1 the result is 3x − 2y + 1 = 0.
    writeTerm(w, fractionOfInteger(a), "x", true);
    writeTerm(w, fractionOfInteger(b), "y", isZero(a));
    writeTerm(w, fractionOfInteger(c), "", isZero(a) && isZero(b));
    writeOperator(w, kMathEquals);
    writeNatural(w, naturalOf(0));
}

// The implicit form from the explicit one, y = m x + q, or from x = q: times the least
// common denominator L, every term to the left, and the signs changed where the
// coefficient of x (of y, when there is no x) would be negative.
void writeImplicit(ExactSteps& steps, bool vertical, const Fraction& m, const Fraction& q) {
    StepWriting s = beginStep(steps, ExactStepKind::Implicit);
    Working& w = s.working;
    // The variable on the left: y = m x + q, or x = q for a vertical line, with m = 0.
    const std::string_view left = vertical ? "x" : "y";
    // For m = 3/2 and q = 1/3 this is 6, and the numerators below become 9 and 2: first 6y = 9x +
    // 2, then −9x + 6y − 2 = 0, and with the signs changed 9x − 6y + 2 = 0.
    const Natural common = leastCommonMultiple(m.denominator, q.denominator);
    const Integer leftCoefficient = integerOf(false, common);
    // The division leaves no remainder, since the common multiple contains both denominators; that
    // is why only the quotient is used and the coefficients are whole.
    const Integer mTimes = multiply(m.numerator, integerOf(false, divide(common, m.denominator).quotient));
    const Integer qTimes = multiply(q.numerator, integerOf(false, divide(common, q.denominator).quotient));
    const bool multiplied = !isOne(common);
    // False only for x = 0 and y = 0, which have nothing on the right to bring over.
    const bool moved = !isZero(q) || !isZero(m);
    // −m L x + L y − q L = 0: the coefficient of x is negative when m is positive.
    const bool signsChanged = !isZero(m) && !m.numerator.negative;
    if (multiplied) {
        beginFormula(s);
        writeTerm(w, fractionOfInteger(leftCoefficient), left, true);
        writeOperator(w, kMathEquals);
        if (isZero(mTimes) && isZero(qTimes)) {
            writeNatural(w, naturalOf(0));
        }
        writeTerm(w, fractionOfInteger(mTimes), "x", true);
        // When m is 0 there is no term in x before the constant, so it must go without a plus: y =
        // 1/2 becomes 2y = 1.
        writeTerm(w, fractionOfInteger(qTimes), "", isZero(mTimes));
    }
    beginFormula(s);
    if (vertical) {
        // The terms of the right side change sign as they move to the left. For x = 3/2 that is 2x
        // = 3, then 2x − 3 = 0.
        writeImplicitEquation(w, leftCoefficient, Integer{}, negate(qTimes));
    } else {
        writeImplicitEquation(w, negate(mTimes), leftCoefficient, negate(qTimes));
    }
    if (signsChanged) {
        beginFormula(s);
        writeImplicitEquation(w, mTimes, negate(leftCoefficient), qTimes);
    }
    StepSentence& sentence = s.step->sentence;
    if (!multiplied && !moved) {
        sentence.append("L'equazione è già in forma implicita:");
    } else {
        sentence.append("Per la forma implicita ");
        if (multiplied) {
            sentence.append("moltiplichiamo entrambi i membri per ");
            appendNatural(sentence, common);
            // One fraction has a denominator, two different ones a least common multiple.
            const bool bothFractions = !isWhole(m) && !isWhole(q);
            // With 1/2 and 3/2 the shared denominator is 2; with 1/2 and 1/3 it is the least
            // common multiple, 6.
            sentence.append(!bothFractions ? ", il denominatore, "
                            : compare(m.denominator, q.denominator) == 0
                                ? ", il denominatore comune, "
                                : ", il minimo comune multiplo dei denominatori, ");
            // The conjunction belongs before the last operation of the list. If the signs are
            // changed too, that part brings its own, and here the comma is enough.
            sentence.append(moved && !signsChanged ? "e " : "");
        }
        if (moved) {
            sentence.append("portiamo tutti i termini al primo membro");
        }
        if (signsChanged) {
            sentence.append(" e cambiamo segno a tutti i termini, così che il coefficiente di x sia positivo");
        }
        sentence.append(":");
    }
    endStep(s, "la forma implicita");
}

// The two flags come from the decimals as read, not from the fractions, so the path chosen does
// not depend on a fraction having overflowed. The same point is tested first, since it would also
// pass as a vertical line.
void writeAll(const Coordinates& c, bool sameX, bool sameY, ExactSteps& steps) {
    if (sameX && sameY) {
        StepWriting s = beginStep(steps, ExactStepKind::SamePoint);
        s.step->sentence.append(
            "I due punti coincidono: per un solo punto passano infinite rette, e il problema è indeterminato.");
        return;
    }
    writeFractions(steps, c);
    // Vertical and horizontal lines get this step too: it is where the reader sees that Δx or Δy
    // is 0, which their own sentences then use.
    const Differences d = writeDifferences(steps, c);
    if (sameX) {
        writeVertical(steps, c);
        // For a vertical line the last argument is the right side of x = q, here the common
        // abscissa, and m is passed as 0 so that no second term in x appears.
        writeImplicit(steps, true, Fraction{}, c.x1);
        return;
    }
    if (sameY) {
        writeHorizontal(steps, c, d);
        writeImplicit(steps, false, Fraction{}, c.y1);
        return;
    }
    const Fraction m = writeSlope(steps, d);
    const Fraction q = writeIntercept(steps, c, m);
    writeExplicitForm(steps, m, q);
    writePointSlope(steps, c, m);
    writeTwoPoints(steps, c);
    writeImplicit(steps, false, m, q);
}

}  // namespace

void writeExactSteps(const Answer& answer, ExactSteps& steps) {
    // Resetting the counts is enough to discard an earlier answer, because beginStep and
    // beginFormula wipe each slot as they take it.
    steps.stepCount = 0;
    steps.formulaCount = 0;
    if (sayWhyNotWorked(answer, steps)) {
        return;
    }
    // Built from the sign, digits and exponent of the reading, not from a float, so 0.1 is exactly
    // one tenth in all the steps.
    const auto decimal = [](const Reading& r) { return decimalOf(r.negative, r.digits, r.exponent); };
    const Decimal x1 = decimal(answer.x1);
    const Decimal y1 = decimal(answer.y1);
    const Decimal x2 = decimal(answer.x2);
    const Decimal y2 = decimal(answer.y2);
    const Coordinates c{fractionOf(x1), fractionOf(y1), fractionOf(x2), fractionOf(y2)};
    writeAll(c, equal(x1, x2), equal(y1, y2), steps);
}
