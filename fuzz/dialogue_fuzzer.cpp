// The whole dialogue on arbitrary input: always both prompts and exactly one result line.
#include <string_view>

#include "fuzz_console.h"
#include "program/dialogue.h"

namespace {

constexpr std::string_view kPrompts =
    "Inserisci le coordinate del primo punto per cui passa la retta (x y):  "
    "Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ";
constexpr std::string_view kHead = "La retta che passa per i due punti ha equazione:  ";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Consumes one printed number from the front of `t`: [-]d[.ddd][e±dd], or, where
// allowed, inf or -inf.
bool takeNumber(std::string_view& t, bool infiniteAllowed = false) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    if (infiniteAllowed && t.substr(i, 3) == "inf") {
        t.remove_prefix(i + 3);
        return true;
    }
    const std::size_t start = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == start) return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        const std::size_t fraction = i;
        while (i < t.size() && isDigit(t[i])) ++i;
        if (i == fraction || t[i - 1] == '0') return false;
    }
    if (i < t.size() && t[i] == 'e') {
        ++i;
        if (i >= t.size() || (t[i] != '+' && t[i] != '-')) return false;
        ++i;
        const std::size_t exponent = i;
        while (i < t.size() && isDigit(t[i])) ++i;
        if (i - exponent < 2) return false;
    }
    if (i - start > 12) return false;
    t.remove_prefix(i);
    return true;
}

bool take(std::string_view& t, std::string_view prefix) {
    if (t.substr(0, prefix.size()) != prefix) return false;
    t.remove_prefix(prefix.size());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzConsole fuzz(data, size);
    runDialogue(*fuzz.console);

    std::string_view out = fuzz.output;
    FUZZ_CHECK(take(out, kPrompts));
    FUZZ_CHECK(take(out, kHead));
    if (take(out, "x = ")) {
        FUZZ_CHECK(takeNumber(out));
    } else {
        FUZZ_CHECK(take(out, "y = "));
        FUZZ_CHECK(takeNumber(out));
        // Only an intercept can overflow; slopes that do make vertical lines.
        if (take(out, " * x + ")) FUZZ_CHECK(takeNumber(out, true));
    }
    FUZZ_CHECK(out == "\n");
    return 0;
}
