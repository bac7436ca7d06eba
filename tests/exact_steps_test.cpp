// The exact steps as a textbook works them, on the table of inputs in
// tests/exact_steps_table.txt: each step's kind, its sentence and its formulas as plain text.
// The numbers themselves are held to GMP's rationals on generated points in
// exact_steps_claims_test.cpp.
#include "page/exact_steps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "labelled_table.h"
#include "memory_console.h"
#include "page/math_text.h"

namespace {

const char* kindName(ExactStepKind kind) {
    switch (kind) {
        case ExactStepKind::NotWorked:
            return "not-worked";
        case ExactStepKind::Fractions:
            return "fractions";
        case ExactStepKind::Differences:
            return "differences";
        case ExactStepKind::Slope:
            return "slope";
        case ExactStepKind::Intercept:
            return "intercept";
        case ExactStepKind::ExplicitForm:
            return "explicit-form";
        case ExactStepKind::PointSlope:
            return "point-slope";
        case ExactStepKind::TwoPoints:
            return "two-points";
        case ExactStepKind::Vertical:
            return "vertical";
        case ExactStepKind::Horizontal:
            return "horizontal";
        case ExactStepKind::SamePoint:
            return "same-point";
        case ExactStepKind::Implicit:
            return "implicit";
    }
    return "?";
}

// The steps as the table writes them: a line for each step, then one for each formula.
std::vector<std::string> linesOf(const ExactSteps& steps) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < steps.stepCount; ++i) {
        const ExactStep& step = steps.steps[i];
        lines.push_back(std::string("step\t") + kindName(step.kind) + "\t" + std::string(step.sentence.view()));
        for (std::size_t f = step.firstFormula; f < step.firstFormula + step.formulaCount; ++f) {
            MathText text;
            writePlainText(steps.formulas[f], text);
            lines.push_back("formula\t" + std::string(text.view()));
        }
    }
    return lines;
}

std::unique_ptr<ExactSteps> stepsOf(const std::string& input) {
    MemoryConsole console(input);
    const Answer answer = runDialogue(*console);
    auto steps = std::make_unique<ExactSteps>();
    writeExactSteps(answer, *steps);
    return steps;
}

TEST(ExactSteps, TheTable) {
    const std::vector<LabelledRow> rows = labelledTable(RETTA_EXACT_STEPS_TABLE);
    ASSERT_GE(rows.size(), 15u);
    for (const LabelledRow& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(linesOf(*stepsOf(row.input)), row.lines);
    }
}

}  // namespace
