// The explanation of the answer to arbitrary input: every text in it is whole (nothing cut
// off at its buffer's end) and valid UTF-8, and the exact line's arithmetic stays in bounds.
#include <cstddef>
#include <string_view>

#include "fuzz_console.h"
#include "page/explanation.h"
#include "program/dialogue.h"

namespace {

bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto first = static_cast<unsigned char>(text[i]);
        const std::size_t length = first < 0x80             ? 1
                                   : (first & 0xE0) == 0xC0 ? 2
                                   : (first & 0xF0) == 0xE0 ? 3
                                   : (first & 0xF8) == 0xF0 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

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
