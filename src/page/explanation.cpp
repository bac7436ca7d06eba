/*
 * Builds the whole explanation of one answer in an Explanation that the caller owns. It notes
 * first how each coordinate was read, then the program's own steps from the float values, and last
 * the exact line, worked from the decimal digits kept in each reading. That last part has three
 * early exits, each adding a remark and leaving the list of forms empty: a coordinate beyond float
 * range, coinciding points, numbers too long. Past them, each form is stored or counted as left
 * out, and a comparison with the program's line closes the remarks.
 */
#include "page/explanation.h"

#include <string_view>

#include "exact/decimal.h"
#include "exact/exact_line.h"
#include "page/exact_comparison.h"
#include "program/decimal_to_double.h"
#include "program/equation_text.h"

namespace {

using page::Coordinate;

// Which forms are left out for having numbers too long to write: "la forma implicita", or
// several joined with "e"; nothing when none is.
struct LeftOut {
    // Views, not copies: noteForm is handed string literals, which outlive this struct. One slot
    // per form is enough because writeExactLine notes each form once.
    std::string_view names[kMostForms];
    std::size_t count = 0;
    // The forms this line has, written or too long; equal to count only when not one of them could
    // be written.
    std::size_t applicable = 0;
};

void noteForm(Explanation& e, LeftOut& left, page::ExactForm form, std::string_view label, std::string_view name,
              const FormWritten& written) {
    // A form the line does not have is neither applicable nor missing; counting it would keep
    // count from reaching applicable when all the others are too long.
    if (written.state == FormState::None) {
        return;
    }
    ++left.applicable;
    if (written.state == FormState::TooLong) {
        left.names[left.count++] = name;
        return;
    }
    FormExplained& f = e.forms[e.formCount++];
    f.form = form;
    f.label.append(label);
    f.text.append(written.text.view());
}

// Needs left.count above 0, which the caller checks: with both counts at 0 the first test would
// hold, and the text would say that the line is not shown.
void sayWhatIsLeftOut(const LeftOut& left, Sentence& s) {
    if (left.count == left.applicable) {
        s.append("Qui la retta esatta non viene mostrata: i suoi numeri avrebbero più di ");
        appendCount(s, kMostDigitsShown);
        s.append(" cifre.");
        return;
    }
    s.append(left.count == 1 ? "Qui manca " : "Qui mancano ");
    for (std::size_t i = 0; i < left.count; ++i) {
        // Three names take "", ", " and " e ", giving "A, B e C". The test for the first comes
        // before the test for the last, so a single name gets no "e".
        s.append(i == 0 ? "" : i + 1 == left.count ? " e " : ", ");
        s.append(left.names[i]);
    }
    s.append(left.count == 1 ? ": richiederebbe numeri con più di " : ": richiederebbero numeri con più di ");
    appendCount(s, kMostDigitsShown);
    s.append(" cifre.");
}

// The coordinate, as typed, that would be too long as an exact fraction, if one is.
const Reading* tooLongAsFraction(const Reading* const (&readings)[4], std::size_t& index) {
    // The caller's index is the loop variable: it ends on the first coordinate that is too long,
    // or at 4 with a null result, when it names no coordinate.
    for (index = 0; index < 4; ++index) {
        const Reading& r = *readings[index];
        if (overflowed(fractionOf(decimalOf(r.negative, r.digits, r.exponent)))) {
            return &r;
        }
    }
    return nullptr;
}

void writeExactLine(const Answer& answer, const Numbers& n, Explanation& e) {
    const Reading* const readings[] = {&answer.x1, &answer.y1, &answer.x2, &answer.y2};
    // Takes the next slot and counts it at once, with no check of the bound. The longest path
    // takes three (how the points were read, what is left out, the comparison), within
    // kMostRemarks.
    const auto remark = [&e]() -> Sentence& { return e.remarks[e.remarkCount++]; };
    for (const Reading* r : readings) {
        // Comes before any exact work: the digits still say what was typed, while the program went
        // on with the largest float, so a line through those digits would not be the line of its
        // points.
        if (has(*r, kBeyondFloatRange)) {
            Sentence& s = remark();
            s.append(
                "Qui la retta esatta non viene mostrata: una coordinata era, in valore assoluto, maggiore del più "
                "grande float, e il programma non ha usato il numero scritto ma il float più grande in valore "
                "assoluto con lo stesso segno (che scrive come ");
            appendProgramNumber(s, r->value);
            s.append(").");
            return;
        }
    }
    const auto decimal = [](const Reading& r) { return decimalOf(r.negative, r.digits, r.exponent); };
    const ExactLine exact =
        exactLineThrough(decimal(answer.x1), decimal(answer.y1), decimal(answer.x2), decimal(answer.y2));
    // The exact line is that of the points as the program read them: say so where that is not
    // what was typed.
    bool dropped = false;
    bool unread = false;
    bool bare = false;
    for (const Reading* r : readings) {
        dropped = dropped || has(*r, kDigitsDropped);
        unread = unread || has(*r, kNotReached) || has(*r, kInputEnded) || has(*r, kStoppedAtCharacter);
        // A bare exponent adds no clause of its own below: alone, it gives just the opening
        // statement that the line is that of the points as read.
        bare = bare || has(*r, kBareExponent);
    }
    if (dropped || unread || bare) {
        Sentence& s = remark();
        s.append("Qui la retta esatta è quella che passa per i punti così come li ha letti il programma");
        if (dropped) {
            s.append(", cioè con i numeri ridotti alle prime ");
            appendCount(s, kSignificantDigits);
            s.append(" cifre significative");
        }
        if (unread) {
            s.append(dropped ? " e con 0 al posto delle coordinate che non ha letto"
                             : ", con 0 al posto delle coordinate che non ha letto");
        }
        s.append(".");
    }
    // Judged on the decimals, not on the floats: two points whose coordinates differ only beyond a
    // float's precision still count as two here.
    if (exact.samePoint) {
        Sentence& s = remark();
        s.append(dropped || unread || bare ? "Così come li ha letti il programma, i due punti coincidono"
                                           : "I due punti che hai scritto coincidono");
        s.append(": per un solo punto passano infinite rette, e il problema è indeterminato. Il programma scrive ");
        char equation[kEquationTextCapacity];
        s.append(std::string_view(equation, formatEquation(answer.line, equation)));
        s.append(" in base a una sua regola: quando i due punti coincidono, sceglie la retta orizzontale.");
        return;
    }
    if (overflowed(exact)) {
        Sentence& s = remark();
        s.append("Qui la retta esatta non viene scritta: ");
        std::size_t index = 0;
        if (tooLongAsFraction(readings, index) != nullptr) {
            TextBuffer<8> name;
            // Relies on readings standing in the order of page::Coordinate: x₁, y₁, x₂, y₂.
            appendCoordinateName(name, static_cast<page::Coordinate>(index));
            s.append(name.view());
            s.append(", scritto come frazione, avrebbe più di ");
        } else {
            s.append("il calcolo esatto richiederebbe numeri con più di ");
        }
        appendCount(s, kValueDigits);
        s.append(" cifre.");
        return;
    }
    const TextbookForms forms = textbookForms(exact);
    LeftOut left;
    const bool vertical = exact.kind == LineKind::Vertical;
    noteForm(e, left, page::ExactForm::Explicit, vertical ? "Retta parallela all'asse y" : "Forma esplicita",
             vertical ? "l'equazione" : "la forma esplicita", forms.explicitForm);
    noteForm(e, left, page::ExactForm::Decimal, "Forma esplicita con i decimali", "la forma esplicita con i decimali",
             forms.decimalForm);
    noteForm(e, left, page::ExactForm::Implicit, "Forma implicita", "la forma implicita", forms.implicitForm);
    noteForm(e, left, page::ExactForm::Slope, "Coefficiente angolare", "il coefficiente angolare", forms.slope);
    noteForm(e, left, page::ExactForm::Intercept, "Ordinata all'origine", "l'ordinata all'origine", forms.intercept);
    noteForm(e, left, page::ExactForm::YCrossing, "Intersezione con l'asse y", "l'intersezione con l'asse y",
             forms.yCrossing);
    noteForm(e, left, page::ExactForm::XCrossing, "Intersezione con l'asse x", "l'intersezione con l'asse x",
             forms.xCrossing);
    if (left.count > 0) {
        sayWhatIsLeftOut(left, remark());
    }
    // Runs even when forms were left out, since it works from the exact line itself and not from
    // the written texts.
    compareWithExact(n, answer.line, exact, remark());
}

}  // namespace

void explain(const Answer& answer, Explanation& e) {
    // Clears what an earlier answer left: forms and remarks are appended at their counters, which
    // have to start from 0.
    e = Explanation{};
    e.coordinates[0] = explainReading(Coordinate::X1, answer.x1, nullptr);
    // Each coordinate after the first is explained with the reading before it; the last also gets
    // the rest of the line.
    e.coordinates[1] = explainReading(Coordinate::Y1, answer.y1, &answer.x1);
    e.coordinates[2] = explainReading(Coordinate::X2, answer.x2, &answer.y1);
    e.coordinates[3] = explainReading(Coordinate::Y2, answer.y2, &answer.x2, &answer.rest);
    const Numbers n{answer.x1.value, answer.y1.value, answer.x2.value, answer.y2.value};
    writeProgramSteps(n, answer.line, e.steps, e.stepCount);
    writeExactLine(answer, n, e);
}
