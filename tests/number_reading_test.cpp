/*
 * Drives readCoordinate over inputs made in memory and checks the float it stores, the state it
 * leaves the input in, the characters a later read would see and the record it returns. The tables
 * of cases run once for each of three chunk sizes, so one expectation has to hold wherever a
 * refill falls. Each row gets a fresh Reader, but the reads within a row share it, because failure
 * and end of input carry over from one read to the next. Other tests swap in their own source
 * callback, compare random numbers with strtod, or count calls to the source and the sink.
 */
#include "program/number_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "memory_console.h"
#include "program/console.h"
#include "program/number_writing.h"

namespace {

// The input channel's two flags, failed and atEnd, folded into one value so that a table row can
// name their combination. They are independent: "6.25" reaches the end without failing, "abc"
// fails with input left, and "7e" does both.
enum class State { Good, AtEnd, Failed, FailedAtEnd };

// Gives one literal per state. EXPECT_EQ on two const char* compares the pointers, not the
// characters, so checkRead relies on equal states coming through the same return and on no two
// states sharing a literal.
const char* name(State s) {
    switch (s) {
        case State::Good:
            return "good";
        case State::AtEnd:
            return "at end";
        case State::Failed:
            return "failed";
        case State::FailedAtEnd:
            return "failed at end";
    }
    // Reached only by a value outside the enumerators; it gives the function a result on every
    // path.
    return "?";
}

// A console in memory with the reading's state and what a later read would still see.
struct Reader : MemoryConsole {
    using MemoryConsole::MemoryConsole;

    State state() const {
        const InputChannel& in = console->in;
        // The failed flag alone does not tell whether input is left, so atEnd is looked at in both
        // branches.
        if (in.failed) return in.atEnd ? State::FailedAtEnd : State::Failed;
        return in.atEnd ? State::AtEnd : State::Good;
    }

    // What a later read would still see: the buffered bytes, then the unread source
    // unless the input has ended.
    std::string rest() const {
        const InputChannel& in = console->in;
        // The unread part of the buffer runs from position up to, but not including, end. It goes
        // first because the source continues where the buffer stops.
        std::string left(in.buffer + in.position, in.buffer + in.end);
        // A Ctrl-Z ends the input while the source may still hold text: for "4\x1a 5" read a byte
        // at a time, the " 5" is undelivered but must not count as left. The undelivered part is
        // raw, so a carriage return in it would still show; the rows have none after the point
        // where a read stops.
        if (!in.sourceEnded) left += undelivered();
        return left;
    }
};

// A value no row expects, so that a target left alone can be told from one set to 0. It is exact
// in a float, being a multiple of a quarter.
constexpr float kUntouched = 42.25f;

// What one read should leave behind. No value and 0.0f are different outcomes: a read that finds
// only blanks before the end stores nothing, while one that meets a wrong character stores zero.
struct Expect {
    std::optional<float> value;  // nullopt: the target is left alone
    State state;
    std::string rest;
};

// Two reads in a row from the same input. The second shows what the first carried over: after
// "3\n" it skips the line end and fails at the end of input, and after "abc" it leaves the target
// alone because the input has already failed.
struct ReadCase {
    const char* label;
    std::string text;
    Expect first;
    Expect second;
};

// Makes control and high bytes visible in a failure message, for example byte 0xa0 as \xa0. The
// loop variable is unsigned because a negative char would be widened with its sign and print as
// ffffffa0, which does not fit the buffer.
std::string show(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Does one read and checks all it leaves, so calls for the same reader must follow the order of
// the row's expectations.
void checkRead(Reader& reader, const Expect& expect, const std::string& where) {
    float target = kUntouched;
    readCoordinate(*reader.console, target);
    const float wanted = expect.value.value_or(kUntouched);
    // The bits are compared because == takes -0.0f and 0.0f for equal, and "-1e-50" has to keep
    // its sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(target), std::bit_cast<std::uint32_t>(wanted))
        << where << ": read " << target << ", want " << wanted;
    EXPECT_EQ(name(reader.state()), name(expect.state)) << where;
    EXPECT_EQ(show(reader.rest()), show(expect.rest)) << where;
}

const float kMax = FLT_MAX;
// This is 2^-149, about 1.4e-45. Half of it is about 7.006e-46, which is why the row with 7e-46
// expects zero and the one with 7.1e-46 expects this value.
const float kMinSubnormal = std::nextafter(0.0f, 1.0f);
const std::nullopt_t kSame = std::nullopt;

// Each row gives a label, the input, and what the first and second read should leave. In "1,5\n"
// the first read takes 1 and stops at the comma with the input still good; the second meets the
// comma at once, stores 0 and fails, and the comma stays unread. A number followed by a blank
// leaves the state good, while one that runs into the end gives AtEnd, so the closing blank in
// many rows matters. Expected values beyond the float range are the largest float with the
// number's sign, together with a failure.
const std::vector<ReadCase> kReadCases = {
    {"integer", "3\n", {3.0f, State::Good, "\n"}, {kSame, State::FailedAtEnd, ""}},
    {"negative", "-2.5\n", {-2.5f, State::Good, "\n"}, {kSame, State::FailedAtEnd, ""}},
    {"plus sign", "+4\n", {4.0f, State::Good, "\n"}, {kSame, State::FailedAtEnd, ""}},
    {"exponent", "1e3\n", {1000.0f, State::Good, "\n"}, {kSame, State::FailedAtEnd, ""}},
    {"capital exponent", "1E-2\n", {0.01f, State::Good, "\n"}, {kSame, State::FailedAtEnd, ""}},
    {"leading point", ".5\n", {0.5f, State::Good, "\n"}, {kSame, State::FailedAtEnd, ""}},
    {"trailing point", "5.\n", {5.0f, State::Good, "\n"}, {kSame, State::FailedAtEnd, ""}},
    {"blanks first", "  \t7\n", {7.0f, State::Good, "\n"}, {kSame, State::FailedAtEnd, ""}},
    {"all six blanks", " \t\n\v\f\r8 9", {8.0f, State::Good, " 9"}, {9.0f, State::AtEnd, ""}},
    {"comma", "1,5\n", {1.0f, State::Good, ",5\n"}, {0.0f, State::Failed, ",5\n"}},
    {"hexadecimal", "0x10", {0.0f, State::Good, "x10"}, {0.0f, State::Failed, "x10"}},
    {"second point", "1.5.6\n", {1.5f, State::Good, ".6\n"}, {0.6f, State::Good, "\n"}},
    {"letters", "abc", {0.0f, State::Failed, "abc"}, {kSame, State::Failed, "abc"}},
    {"exponent without digits", "1e 2", {1.0f, State::Failed, " 2"}, {kSame, State::Failed, " 2"}},
    {"exponent sign without digits", "2.5E-x", {2.5f, State::Failed, "x"}, {kSame, State::Failed, "x"}},
    {"exponent letter at the end", "7e", {7.0f, State::FailedAtEnd, ""}, {kSame, State::FailedAtEnd, ""}},
    {"underflow to zero", "1e-50\n", {0.0f, State::Good, "\n"}, {kSame, State::FailedAtEnd, ""}},
    {"negative underflow", "-1e-50 ", {-0.0f, State::Good, " "}, {kSame, State::FailedAtEnd, ""}},
    {"negative zero", "-0 ", {-0.0f, State::Good, " "}, {kSame, State::FailedAtEnd, ""}},
    {"empty", "", {kSame, State::FailedAtEnd, ""}, {kSame, State::FailedAtEnd, ""}},
    {"only blanks", " \n\n ", {kSame, State::FailedAtEnd, ""}, {kSame, State::FailedAtEnd, ""}},
    {"number at the very end", "6.25", {6.25f, State::AtEnd, ""}, {kSame, State::FailedAtEnd, ""}},
    {"lone sign", "- 1", {0.0f, State::Failed, " 1"}, {kSame, State::Failed, " 1"}},
    {"lone sign at the end", "+", {0.0f, State::FailedAtEnd, ""}, {kSame, State::FailedAtEnd, ""}},
    {"lone point", ". 1", {0.0f, State::Failed, " 1"}, {kSame, State::Failed, " 1"}},
    {"sign and point before exponent", "-.e5", {0.0f, State::Failed, "e5"}, {kSame, State::Failed, "e5"}},
    {"two signs", "+-3", {0.0f, State::Failed, "-3"}, {kSame, State::Failed, "-3"}},
    {"control byte is no blank", "\x01 5", {0.0f, State::Failed, "\x01 5"}, {kSame, State::Failed, "\x01 5"}},
    {"high byte is no blank", "\xa0 5", {0.0f, State::Failed, "\xa0 5"}, {kSame, State::Failed, "\xa0 5"}},
    {"no words", "inf nan", {0.0f, State::Failed, "inf nan"}, {kSame, State::Failed, "inf nan"}},
    {"carriage returns vanish", "1\r2\r\n-3", {12.0f, State::Good, "\n-3"}, {-3.0f, State::AtEnd, ""}},
    {"carriage return inside exponent", "1e\r2 ", {100.0f, State::Good, " "}, {kSame, State::FailedAtEnd, ""}},
    {"ctrl-z ends the input", "4\x1a 5", {4.0f, State::AtEnd, ""}, {kSame, State::FailedAtEnd, ""}},
    {"ctrl-z before anything",
     " \x1a"
     "5",
     {kSame, State::FailedAtEnd, ""},
     {kSame, State::FailedAtEnd, ""}},
    // Seventeen significant digits take part; leading zeros are not significant.
    {"leading zeros", "000000000000000000000123 ", {123.0f, State::Good, " "}, {kSame, State::FailedAtEnd, ""}},
    {"fraction zeros",
     "0.00000000000000000000012345678901234567890 ",
     {1.2345678901234567e-22f, State::Good, " "},
     {kSame, State::FailedAtEnd, ""}},
    {"integer digits past the 17th still scale",
     "123456789012345678901234567890 ",
     {1.2345678901234567e29f, State::Good, " "},
     {kSame, State::FailedAtEnd, ""}},
    // Just above the midpoint between 1 and the next float: the digits past the 17th
    // would round up, but they are dropped, so the value stays at 1.
    {"digits past the 17th are dropped",
     "1.00000005960464477539062500001 ",
     {1.0f, State::Good, " "},
     {kSame, State::FailedAtEnd, ""}},
    // Seventeen digits just above that midpoint: the double rounds to the midpoint itself,
    // and the tie then goes to even. Rounding straight to float would give the next float.
    {"rounded through double", "1.0000000596046448 ", {1.0f, State::Good, " "}, {kSame, State::FailedAtEnd, ""}},
    {"above the midpoint",
     "1.0000000596046450 ",
     {std::nextafter(1.0f, 2.0f), State::Good, " "},
     {kSame, State::FailedAtEnd, ""}},
    {"largest float", "3.4028235e38 ", {kMax, State::Good, " "}, {kSame, State::FailedAtEnd, ""}},
    {"just below overflow", "3.4028235677973362e38 ", {kMax, State::Good, " "}, {kSame, State::FailedAtEnd, ""}},
    {"overflow at the tie", "3.4028235677973366e38 ", {kMax, State::Failed, " "}, {kSame, State::Failed, " "}},
    {"overflow keeps the sign", "-1e39 ", {-kMax, State::Failed, " "}, {kSame, State::Failed, " "}},
    {"beyond double", "1e400", {kMax, State::FailedAtEnd, ""}, {kSame, State::FailedAtEnd, ""}},
    {"enormous exponent", "-5e99999999999999999999999999 ", {-kMax, State::Failed, " "}, {kSame, State::Failed, " "}},
    {"enormous negative exponent",
     "5e-99999999999999999999999999 ",
     {0.0f, State::Good, " "},
     {kSame, State::FailedAtEnd, ""}},
    {"overflowing mantissa before a bare e",
     "1" + std::string(40, '0') + "e+",
     {kMax, State::FailedAtEnd, ""},
     {kSame, State::FailedAtEnd, ""}},
    {"smallest subnormal", "1e-45 ", {kMinSubnormal, State::Good, " "}, {kSame, State::FailedAtEnd, ""}},
    {"below half the smallest subnormal", "7e-46 ", {0.0f, State::Good, " "}, {kSame, State::FailedAtEnd, ""}},
    {"above half the smallest subnormal",
     "7.1e-46 ",
     {kMinSubnormal, State::Good, " "},
     {kSame, State::FailedAtEnd, ""}},
    {"digits cancel the exponent",
     "1" + std::string(5000, '0') + "e-5000 ",
     {1.0f, State::Good, " "},
     {kSame, State::FailedAtEnd, ""}},
    {"zeros cancel the exponent",
     "0." + std::string(5000, '0') + "25e5001 ",
     {2.5f, State::Good, " "},
     {kSame, State::FailedAtEnd, ""}},
};

// The parameter is the chunk size, the most bytes the source hands over in one read.
class ReadTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReadTable, ValueStateAndWhatIsLeft) {
    for (const ReadCase& c : kReadCases) {
        // A new reader for each row, since a failure left by one row would stop the reads of the
        // next.
        Reader reader(c.text, GetParam());
        checkRead(reader, c.first, std::string(c.label) + " (first read)");
        checkRead(reader, c.second, std::string(c.label) + " (second read)");
    }
}

// Byte by byte, a few bytes at a time, and all at once: refills must not show.
INSTANTIATE_TEST_SUITE_P(Chunks, ReadTable, ::testing::Values(1, 3, kInputBufferSize));

// Each flush that has something to write raises the count by one, so the count tells whether a
// read pushed the prompt out.
TEST(Reading, FlushesOutputOnlyWhileTheInputIsGood) {
    Reader reader("1 x 2", kInputBufferSize);
    const auto readAfterPrompt = [&reader] {
        writeText(*reader.console, "prompt");
        float target = 0.0f;
        readCoordinate(*reader.console, target);
    };
    readAfterPrompt();
    EXPECT_EQ(reader.writes, 1);
    // The input is still good on entry, since the first read stopped at the blank after 1, so the
    // prompt goes out before the x is met.
    readAfterPrompt();  // meets the x and fails
    EXPECT_EQ(reader.writes, 2);
    // The input had failed before this call, so the prompt stays in the output buffer and the
    // count remains 2.
    readAfterPrompt();
    EXPECT_EQ(reader.writes, 2);
}

TEST(Reading, AnEndedSourceIsNeverAskedAgain) {
    // A terminal gives "end" once per Ctrl-D; asking again would wait for more typing.
    Reader reader("5", kInputBufferSize);
    for (int i = 0; i < 4; ++i) {
        float target = 0.0f;
        readCoordinate(*reader.console, target);
    }
    // One call hands over the 5 and one reports the end. Both fall in the first read, which has to
    // look past the 5 to know that the number is over; the three later reads ask for nothing.
    EXPECT_EQ(reader.reads, 2);
}

TEST(Reading, SourceErrorsCountAsEndOfInput) {
    MemoryConsole memory;
    Console* const console = memory.console.get();
    // A source that fails, as a closed or broken handle does.
    console->in.read = [](void*, char*, std::size_t) -> std::ptrdiff_t { return -1; };
    // Starts at the marker value so that the check below can show that nothing was stored.
    float target = kUntouched;
    readCoordinate(*console, target);
    EXPECT_EQ(target, kUntouched);
    EXPECT_TRUE(console->in.failed);
    EXPECT_TRUE(console->in.atEnd);
}

// A source that makes up a very long input on the fly, so nothing in the test holds it.
struct Generated {
    // The input is head, then fillerCount copies of filler, then tail.
    std::string head;
    char filler;
    std::uint64_t fillerCount;
    std::string tail;
    // Counts the bytes handed over so far; it is the only thing that moves between calls, so a
    // Generated serves one pass.
    std::uint64_t offset = 0;
};

// Fills the buffer until it is full or the input is used up. Once everything is handed over it
// returns 0, which the reader takes as the end.
std::ptrdiff_t readGenerated(void* context, char* buffer, std::size_t capacity) {
    auto& g = *static_cast<Generated*>(context);
    std::size_t n = 0;
    while (n < capacity) {
        const std::uint64_t at = g.offset;
        if (at < g.head.size()) {
            buffer[n] = g.head[at];
        } else if (at < g.head.size() + g.fillerCount) {
            // The run stops at whichever comes first, the end of the buffer or the end of the
            // filler, so a whole refill of filler costs one memset instead of a loop over its
            // bytes.
            const std::uint64_t run = std::min<std::uint64_t>(capacity - n, g.head.size() + g.fillerCount - at);
            std::memset(buffer + n, g.filler, run);
            n += run;
            g.offset += run;
            // Both counters have already moved by the whole run; going on to the increments below
            // would skip a byte.
            continue;
        } else if (at < g.head.size() + g.fillerCount + g.tail.size()) {
            buffer[n] = g.tail[at - g.head.size() - g.fillerCount];
        } else {
            break;
        }
        ++n;
        ++g.offset;
    }
    return static_cast<std::ptrdiff_t>(n);
}

// The inputs are far longer than the buffer, so digits, blanks and exponents must be handled as
// they stream past. In the second row, 1 followed by 300,000,000 zeros is 10^300000000, and the
// exponent brings it back to 1. In the fourth, the 5 stands at place 300,000,001 after the point,
// and the exponent cancels that exactly. In the last, the exponent itself has 300,000,000 digits,
// so its value must not wrap round.
TEST(Reading, VeryLongInputsInAFixedBuffer) {
    constexpr std::uint64_t kLength = 300'000'000;
    struct Row {
        Generated input;
        float value;
        State state;
    } rows[] = {
        {{"", ' ', kLength, "7 "}, 7.0f, State::Good},
        {{"1", '0', kLength, "e-300000000 "}, 1.0f, State::Good},
        {{"9.", '9', kLength, " "}, 10.0f, State::Good},
        {{"-0.", '0', kLength, "5e300000001 "}, -5.0f, State::Good},
        {{"2", '2', kLength, ""}, kMax, State::FailedAtEnd},
        {{"1e-", '9', kLength, " "}, 0.0f, State::Good},
    };
    for (Row& row : rows) {
        Reader reader;
        // Set after construction, because the constructor installs the memory source. The function
        // and its context have to change together, since readGenerated casts the context to
        // Generated.
        reader.console->in.read = readGenerated;
        reader.console->in.context = &row.input;
        float target = kUntouched;
        readCoordinate(*reader.console, target);
        // Only the state is checked here: rest() knows the memory text, which is empty, and not
        // the generated source.
        const State state = reader.state();
        EXPECT_EQ(target, row.value) << row.input.head << "...";
        EXPECT_EQ(name(state), name(row.state)) << row.input.head << "...";
    }
}

// Any well-formed number of at most 17 significant digits must read exactly as the C
// library's correctly rounded strtod, rounded on to float.
TEST(Reading, AgreesWithStrtodOnShortNumbers) {
    // A fixed seed, so a failing number comes up again on the next run.
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        if (random() % 2) text += random() % 2 ? '-' : '+';
        const int digits = 1 + static_cast<int>(random() % 17);
        // Ranges from 0 to digits. With three digits, 0 gives ".123", 1 gives "1.23", and 3 writes
        // no point, because the loop ends before reaching it. At least one digit is always there,
        // so the text is well formed.
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 4 != 0) {
            // From -60 to 39, wide enough to reach subnormals, zero and overflow.
            const int exponent = static_cast<int>(random() % 100) - 60;
            text += 'e' + std::to_string(exponent);
        }
        const double wide = std::strtod(text.c_str(), nullptr);
        // Rounds twice, to double and then to float, as the reader is expected to; strtof could
        // differ where the double falls on a midpoint between floats.
        const auto expected = static_cast<float>(wide);
        if (std::isinf(expected)) continue;  // overflow is covered by the table

        // The blank ends the number before the input ends; without it the state would be AtEnd and
        // not Good.
        Reader reader(text + " ", kInputBufferSize);
        float target = kUntouched;
        readCoordinate(*reader.console, target);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(target), std::bit_cast<std::uint32_t>(expected)) << text;
        ASSERT_EQ(reader.state(), State::Good) << text;
    }
}

// What each of four reads found, in the order the dialogue reads the coordinates.
struct RecordExpect {
    float value;
    unsigned facts;
    const char* text;  // the number's text as read
    std::uint64_t digits = 0;
    std::int64_t exponent = 0;
};

struct RecordCase {
    const char* label;
    std::string input;
    RecordExpect coordinates[4];
    std::uint64_t stopOffset = 0;  // where a read stopped at a character, if one did
    // Everything from that character to the end of the input. One stop per row is enough, because
    // it fails the input and the later reads are not reached.
    const char* stopBytes = "";
};

// What a read gives once an earlier one has failed. Reaching the end without failing is different:
// after "2 3 4" the fourth read still reports kInputEnded.
const RecordExpect kUnread{0.0f, kNotReached, ""};

// At most 17 significant digits are kept, and the exponent makes up for the rest: the twenty-digit
// row keeps 12345678901234567 with exponent 3. Dropping zeros loses nothing, so 10^20 becomes
// 10^16 with exponent 4 and no kDigitsDropped. kUnderflow covers results that are tiny but not
// zero, as -1e-40 shows. Carriage returns do not count in offsets, so in the row with the
// typographic minus the stop is at 2, after the 1 and the line feed.
const std::vector<RecordCase> kRecordCases = {
    {"plain",
     "1.5 2\n3 -4e1\n",
     {{1.5f, 0, "1.5", 15, -1}, {2.0f, 0, "2", 2, 0}, {3.0f, 0, "3", 3, 0}, {-40.0f, 0, "-4e1", 4, 1}}},
    {"a comma", "1,5 2\n", {{1.0f, 0, "1", 1, 0}, {0.0f, kStoppedAtCharacter, ""}, kUnread, kUnread}, 1, ",5 2\n"},
    {"letters", "abc", {{0.0f, kStoppedAtCharacter, ""}, kUnread, kUnread, kUnread}, 0, "abc"},
    {"a lone sign", "- 1", {{0.0f, kStoppedAtCharacter, "-"}, kUnread, kUnread, kUnread}, 1, " 1"},
    {"a typographic minus after a line end",
     "1\r\n\xe2\x88\x92"
     "5 7",
     {{1.0f, 0, "1", 1, 0}, {0.0f, kStoppedAtCharacter, ""}, kUnread, kUnread},
     2,
     "\xe2\x88\x92"
     "5 7"},
    {"a bare exponent", "1e 2 3 4", {{1.0f, kBareExponent, "1e", 1, 0}, kUnread, kUnread, kUnread}},
    {"beyond the float range", "1e39 1 2 3", {{FLT_MAX, kBeyondFloatRange, "1e39", 1, 39}, kUnread, kUnread, kUnread}},
    {"ends after three",
     "2 3 4",
     {{2.0f, 0, "2", 2, 0}, {3.0f, 0, "3", 3, 0}, {4.0f, 0, "4", 4, 0}, {0.0f, kInputEnded, ""}}},
    {"ends after two", "2 3\n", {{2.0f, 0, "2", 2, 0}, {3.0f, 0, "3", 3, 0}, {0.0f, kInputEnded, ""}, kUnread}},
    {"a sign at the end", "+", {{0.0f, kInputEnded, "+"}, kUnread, kUnread, kUnread}},
    {"nothing", "", {{0.0f, kInputEnded, ""}, kUnread, kUnread, kUnread}},
    {"twenty digits",
     "12345678901234567891 0 0 0",
     {{1.2345679e19f, kDigitsDropped, "12345678901234567891", 12345678901234567, 3},
      {0.0f, 0, "0", 0, 0},
      {0.0f, 0, "0", 0, 0},
      {0.0f, 0, "0", 0, 0}}},
    {"dropped zeros change nothing",
     "100000000000000000000 0.1000000000000000000000 0 0",
     {{1e20f, 0, "100000000000000000000", 10000000000000000, 4},
      {0.1f, 0, "0.1000000000000000000000", 10000000000000000, -17},
      {0.0f, 0, "0", 0, 0},
      {0.0f, 0, "0", 0, 0}}},
    {"underflow",
     "1e-50 -1e-40 0 0",
     {{0.0f, kUnderflow, "1e-50", 1, -50},
      {-1e-40f, kUnderflow, "-1e-40", 1, -40},
      {0.0f, 0, "0", 0, 0},
      {0.0f, 0, "0", 0, 0}}},
    {"both dropped digits and underflow",
     "1.23456789012345678e-40 0 0 0",
     {{1.2345679e-40f, kDigitsDropped | kUnderflow, "1.23456789012345678e-40", 12345678901234567, -56},
      {0.0f, 0, "0", 0, 0},
      {0.0f, 0, "0", 0, 0},
      {0.0f, 0, "0", 0, 0}}},
};

class ReadingRecord : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReadingRecord, SaysWhatEachReadFound) {
    for (const RecordCase& c : kRecordCases) {
        Reader reader(c.input, GetParam());
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(c.label) + ", coordinate " + std::to_string(i + 1));
            const RecordExpect& want = c.coordinates[i];
            // Zero and not the marker value: a read that is not reached leaves the target alone,
            // and the row expects 0 both in the record and, through the comparison of bits, in the
            // target.
            float target = 0.0f;
            const Reading got = readCoordinate(*reader.console, target);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(target));
            EXPECT_EQ(got.value, want.value);
            EXPECT_EQ(got.facts, want.facts);
            EXPECT_EQ(std::string(got.text.head, got.text.headLength), want.text);
            // The length counts the whole text, while head holds only its beginning, so this also
            // shows that nothing was cut off.
            EXPECT_EQ(got.text.length, std::strlen(want.text));
            EXPECT_EQ(got.digits, want.digits);
            EXPECT_EQ(got.exponent, want.exponent);
            if (has(got, kStoppedAtCharacter)) {
                EXPECT_EQ(got.stop.offset, c.stopOffset);
                // What follows the character is what the buffer holds: the rest of the
                // input at once, or less when it comes a byte at a time.
                const std::string bytes(got.stop.bytes, got.stop.length);
                EXPECT_EQ(bytes, std::string(c.stopBytes).substr(0, bytes.size()));
                // An empty record of bytes would pass the prefix check above, so the first
                // character is checked by itself.
                EXPECT_EQ(bytes[0], c.stopBytes[0]);
                if (GetParam() == kInputBufferSize) {
                    EXPECT_EQ(bytes, c.stopBytes);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chunks, ReadingRecord, ::testing::Values(1, 3, kInputBufferSize));

// A plain TEST uses the suite's name only as text: it has no chunk parameter and picks its own
// sizes.
TEST(ReadingRecord, KeepsTheEndsOfALongText) {
    // Builds a 1, then 100,000 zeros, then "e-100000", which is exactly 1. The text is 100,009
    // characters long and crosses many refills of at most 4096 bytes, so its end has to be kept
    // while it streams past.
    std::string digits(100000, '0');
    digits.insert(0, 1, '1');
    digits.append("e-100000");
    Reader reader(digits + " ", 4096);
    float target = 0.0f;
    const Reading got = readCoordinate(*reader.console, target);
    EXPECT_EQ(target, 1.0f);
    EXPECT_EQ(got.text.length, digits.size());
    EXPECT_EQ(std::string(got.text.head, got.text.headLength), digits.substr(0, kTextHeadCapacity));
    EXPECT_EQ(std::string(got.text.tail, got.text.tailLength), digits.substr(digits.size() - kTextTailCapacity));
    // Short texts are all in the head, whatever the chunks.
    Reader shortOne("-12.5e3 ", 1);
    const Reading brief = readCoordinate(*shortOne.console, target);
    EXPECT_EQ(std::string(brief.text.head, brief.text.headLength), "-12.5e3");
    EXPECT_EQ(brief.text.tailLength, 0u);
}

// The stop's offset counts the whole input as the reader sees it, across refills and
// without carriage returns.
TEST(ReadingRecord, StopOffsetsSpanRefills) {
    const std::string input = std::string(200000, ' ') + "1\r\n" + std::string(70000, '\r') + " x";
    // With at most 65,000 bytes a read, the input of 270,005 bytes takes at least five reads, and
    // a boundary falls inside the run of carriage returns.
    Reader reader(input, 65000);
    float target = 0.0f;
    readCoordinate(*reader.console, target);
    const Reading stopped = readCoordinate(*reader.console, target);
    ASSERT_TRUE(has(stopped, kStoppedAtCharacter));
    // The blanks take offsets 0 to 199,999, the 1 is at 200,000, the line feed at 200,001 and the
    // blank at 200,002, which puts the x at 200,003. Counting the 70,001 carriage returns would
    // give 270,004.
    EXPECT_EQ(stopped.stop.offset, 200000u + 3u);
}

}  // namespace
