// The explanation of the answer to arbitrary input: every text in it is whole (nothing cut
// off at its buffer's end) and valid UTF-8, and the exact line's arithmetic stays in bounds.
#include <cstddef>
#include <string_view>

#include "fuzz_console.h"
#include "page/explanation.h"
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
    explain(runDialogue(*fuzz.console), e);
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
