// Il calcolo esatto: the line through the two points worked out as a textbook works it,
// from the decimals as they were typed, in exact fractions. Each step is an Italian
// sentence and the formulas it leads to, as structures the page typesets:
//   the coordinates that are not whole as fractions in lowest terms (1.5 = 3/2);
//   the differences Δy and Δx, each worked to one fraction;
//   the slope m = Δy/Δx, a division by a number written as a multiplication by its
//   reciprocal, and the fraction reduced once, the divisor named;
//   the intercept q = y₁ − m x₁, then the explicit form;
//   the same line by the point and the slope, and by the two-point formula;
//   the implicit form, over the least common denominator, with the coefficient of x (of y,
//   for a horizontal line) positive.
// A vertical line, a horizontal one and one point given twice each have a step of their
// own instead of those they have no use for. A step with a number of more than
// kMostDigitsShown digits has no formula, and its sentence says so. There are no steps,
// but one sentence that says why, when a coordinate was not read as a number as it was
// typed, or was beyond the float range.
#pragma once

#include <cstddef>

#include "page/math_formula.h"
#include "program/dialogue.h"
#include "program/text_buffer.h"

enum class ExactStepKind : int {
    NotWorked,     // why there are no steps
    Fractions,     // the coordinates that are not whole, as fractions
    Differences,   // Δy and Δx
    Slope,         // m
    Intercept,     // q
    ExplicitForm,  // y = mx + q
    PointSlope,    // y − y₁ = m(x − x₁)
    TwoPoints,     // (y − y₁)/(y₂ − y₁) = (x − x₁)/(x₂ − x₁)
    Vertical,      // x₁ = x₂: x = a, and m does not exist
    Horizontal,    // y₁ = y₂: m = 0 and y = b
    SamePoint,     // one point twice: infinitely many lines
    Implicit,      // a x + b y + c = 0
};

using StepSentence = TextBuffer<512>;

struct ExactStep {
    ExactStepKind kind = ExactStepKind::NotWorked;
    StepSentence sentence;
    // Its formulas, in ExactSteps::formulas; none for a step that is too long to write.
    std::size_t firstFormula = 0;
    std::size_t formulaCount = 0;
    bool tooLong = false;
};

// A line in general has eight steps and sixteen formulas: four coordinates as fractions,
// two differences, m, q, the explicit form, two formulas for the point and the slope (the
// rule and the line), two for the two-point formula, and three for the implicit form.
inline constexpr std::size_t kMostExactSteps = 8;
inline constexpr std::size_t kMostExactFormulas = 16;

struct ExactSteps {
    ExactStep steps[kMostExactSteps];
    std::size_t stepCount = 0;
    MathFormula formulas[kMostExactFormulas];
    std::size_t formulaCount = 0;
};

// Fills `steps`, which is large (31 KB): the caller keeps it where a small stack does not have to.
void writeExactSteps(const Answer& answer, ExactSteps& steps);
