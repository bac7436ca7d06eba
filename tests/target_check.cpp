// Checks, on whatever machine it was built for, that numbers read, numbers printed and
// lines computed are bit for bit those of tests/target_vectors.txt, which it reads on
// standard input. A plain program with no test framework, so that it builds for any
// target and runs there, under an emulator if need be.
//
//   target_check < tests/target_vectors.txt     (exit 0: all agree; 1: differences)
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "memory_console.h"
#include "portable_generators.h"
#include "program/console.h"
#include "program/line_equation.h"
#include "program/number_reading.h"
#include "program/number_writing.h"

namespace {

// Splits on runs of spaces, so leading, doubled and trailing blanks yield no empty words, and a
// blank line yields an empty vector. The views point into the caller's text, which must outlive
// them; in main that text is `input`.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        // find gives npos when no space follows the last word; clamping to the size takes the rest
        // of the line and keeps remove_prefix within bounds.
        const std::size_t end = std::min(line.find(' '), line.size());
        result.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return result;
}

// Expects bare lowercase digits and checks nothing: "3f" gives 3 * 16 + 15 = 63, and an empty text
// gives 0.
std::uint64_t parseHex(std::string_view text) {
    std::uint64_t value = 0;
    for (const char c : text) {
        value = value * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

std::uint64_t parseDecimal(std::string_view text) {
    std::uint64_t value = 0;
    for (const char c : text) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// Floats are given as bit patterns, so the inputs of the line and print checks don't depend on the
// decimal reading that is itself under test.
float parseFloat(std::string_view hexBits) { return floatFromBits(static_cast<std::uint32_t>(parseHex(hexBits))); }

struct ReadOutcome {
    std::uint32_t bits;
    bool failed;
};

// Reads one number from memory. The added space puts a blank after its last character, and `value`
// starts at zero, so the bits are defined even if nothing is stored. The failure flag is taken
// only after the read.
ReadOutcome readOnce(std::string_view text) {
    MemoryConsole reader(std::string(text) + " ");
    float value = 0.0f;
    readCoordinate(*reader.console, value);
    return {bitsOf(value), reader.console->in.failed};
}

// The text is built from the buffer and what formatNumber returns, so it needs no terminating
// null.
std::string printed(float value) {
    char text[kNumberTextCapacity];
    return std::string(text, formatNumber(value, text));
}

std::string significant(double value, int digits) {
    char text[kNumberTextCapacity];
    return std::string(text, formatSignificant(value, digits, text));
}

struct Tally {
    const char* what;
    long cases = 0;
    long differences = 0;

    void report(bool agrees, const std::string& detail) {
        ++cases;
        if (agrees) return;
        // Every difference is counted, but only the first 20 of a tally are printed, so a badly
        // broken target doesn't flood the output.
        if (++differences <= 20) std::printf("%s differs: %s\n", what, detail.c_str());
    }
};

// Pads with zeros to `width`, because results are compared with the table as text: 1 at width 8 is
// 00000001. PRIx64 is used because the type behind uint64_t varies between targets.
std::string hex(std::uint64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*" PRIx64, width, value);
    return text;
}

// Words 1 to 4 are the coordinates; 5 to 7 are the expected kind letter, slope bits and lineNumber
// bits. Comparing bits tells -0 (80000000) from 0 (00000000), which == on floats would not. The
// caller must have checked that there are eight words.
void checkLine(const std::vector<std::string_view>& w, Tally& tally) {
    const LineEquation line = solveLine(parseFloat(w[1]), parseFloat(w[2]), parseFloat(w[3]), parseFloat(w[4]));
    const float number = lineNumber(line);
    const std::string got =
        std::string(1, kindLetter(line.kind)) + " " + hex(bitsOf(line.slope), 8) + " " + hex(bitsOf(number), 8);
    const std::string want = std::string(w[5]) + " " + std::string(w[6]) + " " + std::string(w[7]);
    tally.report(got == want, std::string(w[1]) + " " + std::string(w[2]) + " " + std::string(w[3]) + " " +
                                  std::string(w[4]) + ": got " + got + ", want " + want);
}

// The number read can't contain a space, since words() would have split it. Only its first 60
// characters go into the message, as an input may be very long.
void checkRead(const std::vector<std::string_view>& w, Tally& tally) {
    const ReadOutcome outcome = readOnce(w[1]);
    const std::string got = hex(outcome.bits, 8) + " " + (outcome.failed ? "failed" : "good");
    const std::string want = std::string(w[2]) + " " + std::string(w[3]);
    tally.report(got == want, std::string(w[1].substr(0, 60)) + ": got " + got + ", want " + want);
}

void checkPrint(const std::vector<std::string_view>& w, Tally& tally) {
    const std::string got = printed(parseFloat(w[1]));
    tally.report(got == w[2], std::string(w[1]) + ": got " + got + ", want " + std::string(w[2]));
}

// "float-D" and "double-D": the printer of labels, ticks and fractions at D significant
// digits, on floats widened and on doubles.
int digitsIn(std::string_view what, std::string_view kind) {
    // "float-9" with kind "float-" gives 9. Zero means that `what` is of another kind, which is
    // how digestOf chooses its branch.
    return what.starts_with(kind) ? static_cast<int>(parseDecimal(what.substr(kind.size()))) : 0;
}

// Condenses `count` results into one value, so the table needs one row instead of one per input.
// The same seed must yield the same inputs on every target, hence the portable generators. A name
// matching no other branch selects the printing of floats made from random bits.
std::uint64_t digestOf(std::string_view what, std::uint64_t count, std::uint64_t seed) {
    SplitMix64 random{seed};
    Digest digest;
    const int floatDigits = digitsIn(what, "float-");
    const int doubleDigits = digitsIn(what, "double-");
    for (std::uint64_t i = 0; i < count; ++i) {
        if (floatDigits > 0) {
            const float value = floatFromBits(static_cast<std::uint32_t>(random.next()));
            digest.add(significant(static_cast<double>(value), floatDigits));
        } else if (doubleDigits > 0) {
            digest.add(significant(portableDouble(random), doubleDigits));
        } else if (what == "line") {
            const Points p = portablePoints(random);
            const LineEquation line = solveLine(p.x1, p.y1, p.x2, p.y2);
            digest.add(line);
        } else if (what == "read") {
            const ReadOutcome outcome = readOnce(portableDecimal(random));
            digest.addRead(outcome.bits, outcome.failed);
        } else {
            digest.add(printed(floatFromBits(static_cast<std::uint32_t>(random.next()))));
        }
    }
    return digest.value;
}

}  // namespace

int main() {
    // Held whole until the end, because the lines and words below are views into it.
    std::string input;
    // Off the stack: some targets' whole stack is 64 KiB.
    std::vector<char> chunk(65536);
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), stdin)) > 0;) input.append(chunk.data(), n);

    Tally lines{"line"}, reads{"read"}, prints{"print"}, digests{"digest"};
    std::string_view rest = input;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        // Skips the newline too, except after a last line without one: for "ab\ncd" the first pass
        // removes 3 characters, the second min(3, 2) = 2.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Accepts a table with CR LF line ends; otherwise the CR would stick to the last word and
        // spoil its comparison.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> w = words(line);
        if (w.empty() || w[0].front() == '#') continue;
        // The word count is tested along with the name because the check functions index `w`
        // without looking at its size.
        if (w[0] == "line" && w.size() == 8) {
            checkLine(w, lines);
        } else if (w[0] == "read" && w.size() == 4) {
            checkRead(w, reads);
        } else if (w[0] == "print" && w.size() == 3) {
            checkPrint(w, prints);
        } else if (w[0] == "digest" && w.size() == 5) {
            const std::uint64_t count = parseDecimal(w[2]);
            const std::uint64_t got = digestOf(w[1], count, parseDecimal(w[3]));
            digests.report(got == parseHex(w[4]), std::string(w[1]) + " over " + std::string(w[2]) +
                                                      " generated inputs: got " + hex(got, 16) + ", want " +
                                                      std::string(w[4]));
            std::printf("%s: %" PRIu64 " generated inputs %s\n", std::string(w[1]).c_str(), count,
                        got == parseHex(w[4]) ? "agree" : "DIFFER");
        } else {
            // A malformed row ends the run at once with status 2, before any totals, so it can't
            // pass for agreement or be taken for a difference.
            std::printf("not understood: %.80s\n", std::string(line).c_str());
            return 2;
        }
    }

    long differences = 0;
    for (const Tally* t : {&lines, &reads, &prints, &digests}) {
        std::printf("%s: %ld cases, %ld differences\n", t->what, t->cases, t->differences);
        differences += t->differences;
    }
    const long checked = lines.cases + reads.cases + prints.cases + digests.cases;
    // Empty input, or comments alone, would otherwise show zero differences and exit as a success.
    if (checked == 0) {
        std::puts("no vectors on standard input");
        return 2;
    }
    return differences == 0 ? 0 : 1;
}
