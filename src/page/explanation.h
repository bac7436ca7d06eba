// The explanation of an answer that the web page shows under "Come si calcola": what each
// coordinate was read from and why, the steps of the program's computation with its own
// numbers, and the exact line as a textbook writes it, with a word on why the program's
// answer differs from it. Every sentence is written here; the page only shows them.
#pragma once

#include <cstddef>

#include "page/program_steps.h"
#include "page/reading_notes.h"
#include "page/sentence.h"
#include "page/textbook_forms.h"
#include "program/dialogue.h"

struct FormExplained {
    page::ExactForm form = page::ExactForm::Explicit;
    TextBuffer<48> label;  // "Forma esplicita"
    FormText text;         // "y = 4/3 x"
};

inline constexpr std::size_t kMostForms = 7;
inline constexpr std::size_t kMostRemarks = 4;

struct Explanation {
    CoordinateExplained coordinates[4];  // x₁, y₁, x₂, y₂
    Sentence steps[kMostSteps];
    std::size_t stepCount = 0;
    FormExplained forms[kMostForms];
    std::size_t formCount = 0;
    Sentence remarks[kMostRemarks];
    std::size_t remarkCount = 0;
};

// Fills `explanation`, which is large (tens of kilobytes): the caller keeps it where a small
// stack does not have to, as the page does.
void explain(const Answer& answer, Explanation& explanation);
