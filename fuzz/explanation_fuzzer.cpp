// The explanation of the answer to arbitrary input: every text in it is whole (nothing cut
// off at its buffer's end) and valid UTF-8, and the exact line's arithmetic stays in bounds.
#include <cstddef>
#include <string_view>

#include "fuzz_console.h"
#include "page/exact_steps.h"
#include "page/explanation.h"
#include "page/math_text.h"
#include "program/dialogue.h"

namespace {

template <std::size_t N>
void checkText(const TextBuffer<N>& text) {
    FUZZ_CHECK(text.length < N);
    FUZZ_CHECK(validUtf8(text.view()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzConsole fuzz(data, size);
    static Explanation e;
    const Answer answer = runDialogue(*fuzz.console);
    explain(answer, e);
    // Il calcolo esatto: sentences whole and in UTF-8, each formula whole, its fractions
    // closed, and its plain text too.
    static ExactSteps exact;
    writeExactSteps(answer, exact);
    FUZZ_CHECK(exact.stepCount >= 1);
    for (std::size_t i = 0; i < exact.stepCount; ++i) {
        const ExactStep& step = exact.steps[i];
        checkText(step.sentence);
        for (std::size_t f = step.firstFormula; f < step.firstFormula + step.formulaCount; ++f) {
            const MathFormula& formula = exact.formulas[f];
            FUZZ_CHECK(!formula.cut && formula.count > 0);
            int open = 0;
            for (std::size_t t = 0; t < formula.count; ++t) {
                open += formula.tokens[t].kind == page::MathToken::FractionBegin ? 1 : 0;
                open -= formula.tokens[t].kind == page::MathToken::FractionEnd ? 1 : 0;
                FUZZ_CHECK(open >= 0);
            }
            FUZZ_CHECK(open == 0);
            static MathText text;
            text = MathText{};
            writePlainText(formula, text);
            checkText(text);
        }
    }
    for (const CoordinateExplained& c : e.coordinates) {
        checkText(c.summary);
        for (std::size_t i = 0; i < c.noteCount; ++i) checkText(c.notes[i].sentence);
    }
    FUZZ_CHECK(e.stepCount >= 2);
    for (std::size_t i = 0; i < e.stepCount; ++i) checkText(e.steps[i]);
    for (std::size_t i = 0; i < e.formCount; ++i) checkText(e.forms[i].text);
    FUZZ_CHECK(e.remarkCount >= 1);
    for (std::size_t i = 0; i < e.remarkCount; ++i) checkText(e.remarks[i]);
    return 0;
}
