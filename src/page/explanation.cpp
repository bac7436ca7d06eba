#include "page/explanation.h"

#include <string_view>

#include "exact/exact_line.h"
#include "page/exact_comparison.h"

namespace {

using page::Coordinate;

void addForm(Explanation& e, page::ExactForm form, std::string_view label, const FormText& text) {
    FormExplained& f = e.forms[e.formCount++];
    f.form = form;
    f.label.append(label);
    f.text.append(text.view());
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
        Sentence& s = remark();
        s.append("I numeri esatti sono troppo lunghi per essere utili: avrebbero più di ");
        appendCount(s, kMostDigitsShown);
        s.append(" cifre.");
    } else if (!forms.implicitShown) {
        Sentence& s = remark();
        s.append("La forma implicita non c'è: i suoi coefficienti avrebbero più di ");
        appendCount(s, kMostDigitsShown);
        s.append(" cifre.");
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
    writeProgramSteps(n, answer.line, e.steps, e.stepCount);
    writeExactLine(answer, n, e);
    return e;
}
