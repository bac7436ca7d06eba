// The explanation of an answer: the shared table that the page's tests read too; what each
// reading held and where it stopped; and the exact line's forms against GMP's rationals,
// written out here a second, independent way, on a table and on generated decimals.
#include "page/explanation.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exact/fraction_text.h"
#include "labelled_table.h"
#include "memory_console.h"
#include "portable_generators.h"
#include "program/console.h"
#include "program/number_writing.h"

namespace {

// Runs the dialogue over `input` and explains its answer.
struct Explained {
    Answer answer;
    Explanation explanation;
};

Explained explainInput(const std::string& input) {
    MemoryConsole console(input);
    Explained e;
    e.answer = runDialogue(*console);
    explain(e.answer, e.explanation);
    return e;
}

std::string withoutBlanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

const char* kindName(page::ReadingNote kind) {
    switch (kind) {
        case page::ReadingNote::Stopped:
            return "stopped";
        case page::ReadingNote::Comma:
            return "comma";
        case page::ReadingNote::Slash:
            return "slash";
        case page::ReadingNote::MinusSign:
            return "minus-sign";
        case page::ReadingNote::Ended:
            return "ended";
        case page::ReadingNote::Overflow:
            return "overflow";
        case page::ReadingNote::BareExponent:
            return "bare-exponent";
        case page::ReadingNote::DigitsDropped:
            return "digits-dropped";
        case page::ReadingNote::Underflow:
            return "underflow";
        case page::ReadingNote::Inexact:
            return "inexact";
        case page::ReadingNote::NotReached:
            return "not-reached";
        case page::ReadingNote::LeftUnread:
            return "left-unread";
    }
    return "?";
}

std::string formName(page::ExactForm form) {
    switch (form) {
        case page::ExactForm::Explicit:
            return "explicit";
        case page::ExactForm::Decimal:
            return "decimal";
        case page::ExactForm::Implicit:
            return "implicit";
        case page::ExactForm::Slope:
            return "slope";
        case page::ExactForm::Intercept:
            return "intercept";
        case page::ExactForm::YCrossing:
            return "y-crossing";
        case page::ExactForm::XCrossing:
            return "x-crossing";
    }
    return "?";
}

std::string formOf(const Explanation& e, page::ExactForm form) {
    for (std::size_t i = 0; i < e.formCount; ++i) {
        if (e.forms[i].form == form) return std::string(e.forms[i].text.view());
    }
    return "-";
}

// The explanation as the table writes it: one line for each note, step, form and remark.
std::vector<std::string> linesOf(const Explanation& e) {
    std::vector<std::string> lines;
    static const char* const names[] = {"x1", "y1", "x2", "y2"};
    for (const CoordinateExplained& c : e.coordinates) {
        lines.push_back(std::string("reading\t") + names[static_cast<int>(c.coordinate)] + "\t" +
                        std::string(c.summary.view()));
        for (std::size_t i = 0; i < c.noteCount; ++i) {
            lines.push_back(std::string("note\t") + names[static_cast<int>(c.coordinate)] + "\t" +
                            kindName(c.notes[i].kind) + "\t" + std::string(c.notes[i].sentence.view()));
        }
    }
    for (std::size_t i = 0; i < e.stepCount; ++i) lines.push_back("step\t" + std::string(e.steps[i].view()));
    for (std::size_t i = 0; i < e.formCount; ++i) {
        lines.push_back("form\t" + formName(e.forms[i].form) + "\t" + std::string(e.forms[i].label.view()) + "\t" +
                        std::string(e.forms[i].text.view()));
    }
    for (std::size_t i = 0; i < e.remarkCount; ++i) lines.push_back("remark\t" + std::string(e.remarks[i].view()));
    return lines;
}

TEST(Explanation, TheSharedTable) {
    const std::vector<LabelledRow> rows = labelledTable(RETTA_EXPLANATION_TABLE);
    ASSERT_GE(rows.size(), 50u);
    for (const LabelledRow& row : rows) {
        SCOPED_TRACE(row.label);
        const Explanation e = explainInput(row.input).explanation;
        EXPECT_EQ(linesOf(e), row.lines);
    }
}

// What each coordinate held, printed to nine digits, and where the reading stopped.
TEST(Explanation, WhatEachReadingHeld) {
    const struct {
        const char* input;
        const char* values[4];
        std::uint64_t stopOffset;  // of the coordinate that stopped
        const char* quoted;        // what its note quotes from there
    } cases[] = {
        {"1,5 2\n", {"1", "0", "0", "0"}, 1, "«,5 2»"},
        {"0.1 -2.5 1e-40 3.4e38\n", {"0.100000001", "-2.5", "9.9999461e-41", "3.39999995e+38"}, 0, ""},
        {"  7\n  0x10\n", {"7", "0", "0", "0"}, 7, "«x10»"},
        {"1 2\n\xe2\x88\x92"
         "3\n",
         {"1", "2", "0", "0"},
         4,
         "«\xe2\x88\x92"
         "3»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Explained e = explainInput(c.input);
        const Reading* readings[] = {&e.answer.x1, &e.answer.y1, &e.answer.x2, &e.answer.y2};
        for (int i = 0; i < 4; ++i) {
            const CoordinateExplained& explained = e.explanation.coordinates[i];
            const std::string shown(explained.value.view());
            EXPECT_EQ(shown, c.values[i]);
            // Nine digits tell any two floats apart: the text reads back as the very value.
            EXPECT_EQ(std::strtof(shown.c_str(), nullptr), readings[i]->value) << shown;
            if (has(*readings[i], kStoppedAtCharacter)) {
                EXPECT_EQ(readings[i]->stop.offset, c.stopOffset);
                EXPECT_NE(std::string(explained.notes[0].sentence.view()).find(c.quoted), std::string::npos)
                    << explained.notes[0].sentence.view();
            }
        }
    }
}

TEST(Explanation, StepsWithTheProgramsNumbers) {
    const Explanation e = explainInput("1.5 2 3 4\n").explanation;
    ASSERT_EQ(e.stepCount, 4u);
    EXPECT_EQ(e.steps[0].view(),
              "Coefficiente angolare: m = (y\u2082 \u2212 y\u2081) / (x\u2082 \u2212 x\u2081) = (4 \u2212 2) / (3 "
              "\u2212 1.5) = 1.33333");
    EXPECT_EQ(e.steps[1].view(),
              "Ordinata all'origine: q = y\u2081 \u2212 m \u00b7 x\u2081 = 2 \u2212 1.33333 \u00b7 1.5 = -5.96046e-08");
    EXPECT_EQ(e.steps[2].view(), "Equazione: y = 1.33333 * x + -5.96046e-08");
    // Where the picture marks the crossings: q itself, and -q/m = 4.47035e-08, not the origin
    // that the exact line passes through.
    EXPECT_EQ(e.steps[3].view(),
              "Nel grafico, la retta incontra l'asse y in (0, -5.96046e-08), cioè (0, q), e l'asse x in (4.47035e-08, "
              "0), con x = \u2212q / m arrotondato a float.");
    // Negative numbers after an operator stand in parentheses, printed as the program prints them.
    const Explanation negative = explainInput("-1 -2 3 4\n").explanation;
    EXPECT_NE(std::string(negative.steps[0].view()).find("(4 \u2212 (-2)) / (3 \u2212 (-1))"), std::string::npos)
        << negative.steps[0].view();
    // Why the answer differs from the exact one, with the numbers that do.
    const std::string why(e.remarks[e.remarkCount - 1].view());
    EXPECT_NE(why.find("m risulta circa 1.33333337 invece di 4/3"), std::string::npos) << why;
    EXPECT_NE(why.find("q = -5.96046e-08 invece di 0"), std::string::npos) << why;
}

// The other paths each say which rule applied.
TEST(Explanation, EachPathSaysWhichRuleApplied) {
    const struct {
        const char* input;
        const char* says;
    } cases[] = {
        {"2 3 2 -7\n", "la retta è parallela all'asse y"},
        {"1 2 3 2\n", "la retta è parallela all'asse x"},
        {"1 2 1 2\n", "quella orizzontale"},
        {"0 0 1e30 1e-20\n", "troppo vicino a 0 per un float e diventa 0"},
        {"1 -3e38 1.0000001 3e38\n", "per un float. Per questo il programma dà la retta verticale"},
        {"1.7014118e38 1.7014118e38 8.507059e37 2.5521178e38\n", "il programma scrive inf"},
    };
    for (const auto& c : cases) {
        const Explanation e = explainInput(c.input).explanation;
        std::string steps;
        for (std::size_t i = 0; i < e.stepCount; ++i) steps += std::string(e.steps[i].view()) + "\n";
        EXPECT_NE(steps.find(c.says), std::string::npos) << c.input << steps;
    }
}

// The exact line a second way: GMP's rationals from the decimals' text, and the forms
// written out by string rules of their own.
struct Oracle {
    bool shown[3] = {false, false, false};  // explicit, decimal, implicit
    std::string forms[3];
};

mpq_class parseDecimal(const std::string& text) {
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') ++i;
    std::string digits;
    long exponent = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            exponent = -static_cast<long>(text.size() - i - 1);
            const std::size_t e = text.find('e');
            if (e != std::string::npos) exponent = -static_cast<long>(e - i - 1);
            continue;
        }
        digits += text[i];
    }
    if (i < text.size()) exponent += std::stol(text.substr(i + 1));
    mpq_class value{mpz_class(digits, 10)};
    mpz_class ten;
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    if (exponent < 0) {
        value /= ten;
    } else {
        value *= ten;
    }
    value.canonicalize();
    return negative ? mpq_class(-value) : value;
}

bool longer(const mpz_class& n) { return mpz_class(abs(n)).get_str().size() > 15; }

std::string minus(const std::string& text) { return text[0] == '-' ? "\u2212" + text.substr(1) : text; }

// p/q in decimal, when q has no prime factor but 2 and 5.
bool decimalText(const mpq_class& value, std::string& text) {
    mpz_class q = value.get_den();
    int places = 0;
    while (q % 10 == 0) q /= 10, ++places;
    int twos = 0, fives = 0;
    while (q % 2 == 0) q /= 2, ++twos;
    while (q % 5 == 0) q /= 5, ++fives;
    if (q != 1) return false;
    places += std::max(twos, fives);
    mpz_class ten;
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(places));
    const mpz_class scaled = abs(value.get_num()) * ten / value.get_den();
    std::string digits = scaled.get_str();
    if (static_cast<int>(digits.size()) <= places) digits.insert(0, places + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - places);
    std::string fraction = digits.substr(digits.size() - places);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    text = (value < 0 ? "\u2212" : "") + whole + (fraction.empty() ? "" : "." + fraction);
    return true;
}

Oracle oracleFor(const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2) {
    const mpq_class ax = parseDecimal(x1), ay = parseDecimal(y1), bx = parseDecimal(x2), by = parseDecimal(y2);
    Oracle o;
    // Through one point there is no line, and no form.
    if (ax == bx && ay == by) return o;
    // Implicit: (y2 - y1) x - (x2 - x1) y + (x2 y1 - x1 y2) = 0, made whole and reduced.
    mpq_class a = by - ay, b = ax - bx, c = bx * ay - ax * by;
    std::string explicitText, decimal;
    bool decimalOk = true, anyFraction = false;
    std::vector<mpq_class> numbers;
    const auto signedText = [&](const mpq_class& v) { return minus(v.get_str()); };
    if (a == 0) {  // horizontal, or the same point
        a = 0, b = -1, c = ay;
        explicitText = "y = " + signedText(ay);
        numbers = {ay};
    } else if (b == 0) {
        a = 1, b = 0, c = -ax;
        explicitText = "x = " + signedText(ax);
        numbers = {ax};
    } else {
        const mpq_class m = -a / b, q = -c / b;
        numbers = {m, q};
        const std::string coefficient = m == 1    ? ""
                                        : m == -1 ? "\u2212"
                                                  : signedText(m) + (m.get_den() == 1 ? "" : " ");
        explicitText = "y = " + coefficient + "x";
        if (q != 0) explicitText += (q < 0 ? " \u2212 " : " + ") + mpq_class(abs(q)).get_str();
    }
    bool decimalsShort = true;
    for (const mpq_class& n : numbers) {
        std::string text;
        anyFraction = anyFraction || n.get_den() != 1;
        const bool exact = decimalText(n, text);
        decimalOk = decimalOk && exact;
        // Each decimal counts the digits it writes, its sign and point aside.
        decimalsShort = decimalsShort &&
                        std::count_if(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) <= 15;
    }
    if (std::none_of(numbers.begin(), numbers.end(),
                     [](const mpq_class& n) { return longer(n.get_num()) || longer(n.get_den()); })) {
        o.shown[0] = true;
        o.forms[0] = explicitText;
    }
    if (anyFraction && decimalOk && decimalsShort) {
        o.shown[1] = true;
        std::string first, second;
        if (numbers.size() == 1) {
            decimalText(numbers[0], first);
            o.forms[1] = explicitText.substr(0, 4) + first;
        } else {
            decimalText(numbers[0], first);
            decimalText(mpq_class(abs(numbers[1])), second);
            const mpq_class& m = numbers[0];
            o.forms[1] = "y = " + (m == 1 ? "" : m == -1 ? "\u2212" : first + (m.get_den() == 1 ? "" : " ")) + "x";
            if (numbers[1] != 0) o.forms[1] += (numbers[1] < 0 ? " \u2212 " : " + ") + second;
        }
    }
    // Whole coefficients: times the least common multiple of the denominators, then reduced.
    mpz_class lcm = 1;
    for (const mpq_class* v : {&a, &b, &c}) mpz_lcm(lcm.get_mpz_t(), lcm.get_mpz_t(), v->get_den().get_mpz_t());
    mpz_class wa = mpz_class(a * lcm), wb = mpz_class(b * lcm), wc = mpz_class(c * lcm), g;
    mpz_gcd(g.get_mpz_t(), wa.get_mpz_t(), wb.get_mpz_t());
    mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), wc.get_mpz_t());
    wa /= g, wb /= g, wc /= g;
    if (wa < 0 || (wa == 0 && wb < 0)) wa = -wa, wb = -wb, wc = -wc;
    if (!longer(wa) && !longer(wb) && !longer(wc)) {
        o.shown[2] = true;
        std::string text;
        const auto term = [&text](const mpz_class& k, const std::string& variable) {
            if (k == 0) return;
            text += text.empty() ? (k < 0 ? "\u2212" : "") : (k < 0 ? " \u2212 " : " + ");
            if (variable.empty() || abs(k) != 1) text += mpz_class(abs(k)).get_str();
            text += variable;
        };
        term(wa, "x");
        term(wb, "y");
        term(wc, "");
        o.forms[2] = text + " = 0";
    }
    return o;
}

// Returns the oracle, so that a generator can tell how often each form was shown.
Oracle checkAgainstOracle(const std::string& x1, const std::string& y1, const std::string& x2, const std::string& y2) {
    const std::string input = x1 + " " + y1 + " " + x2 + " " + y2 + "\n";
    SCOPED_TRACE(input);
    const Explanation e = explainInput(input).explanation;
    Oracle o = oracleFor(x1, y1, x2, y2);
    const page::ExactForm forms[] = {page::ExactForm::Explicit, page::ExactForm::Decimal, page::ExactForm::Implicit};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(withoutBlanks(formOf(e, forms[i])), o.shown[i] ? withoutBlanks(o.forms[i]) : "-") << "form " << i;
    }
    return o;
}

TEST(ExactLine, FormsAgreeWithGmpOnATable) {
    const char* const rows[][4] = {
        {"1.5", "2", "3", "4"},
        {"1", "0", "4", "1"},
        {"0.1", "0.2", "0.3", "0.5"},
        {"0", "2", "2", "0"},
        {"-3", "-1", "5", "7"},
        {"1e-20", "2e-20", "1e20", "2e20"},
        {"0.001", "7", "1000", "7"},
        {"2.5", "-1", "2.5", "9"},
        {"123456789012345", "1", "0", "0"},
        {"1234567890123456", "1", "0", "0"},
        {"0.3333333", "1", "0", "0"},
        {"1e-30", "1", "1e30", "-1"},
        {"-0", "-0", "0", "0"},
        {"7.25", "3.125", "-2.5", "0.0625"},
    };
    for (const auto& r : rows) checkAgainstOracle(r[0], r[1], r[2], r[3]);
}

// Short decimals (whose lines are mostly short enough to show) and long ones, over a wide
// range of exponents, within the float range.
TEST(ExactLine, FormsAgreeWithGmpOnGeneratedDecimals) {
    SplitMix64 random{17};
    const auto decimal = [&random]() {
        const std::uint64_t r = random.next();
        const int digits = r % 3 == 0 ? 1 + static_cast<int>((r >> 4) % 17) : 1 + static_cast<int>((r >> 4) % 3);
        std::string text = (r >> 10) % 3 == 0 ? "-" : "";
        std::uint64_t d = random.next();
        for (int i = 0; i < digits; ++i, d /= 10) text += static_cast<char>('0' + d % 10);
        const int point = static_cast<int>((r >> 12) % static_cast<std::uint64_t>(digits + 1));
        if (point < digits) text.insert(text.size() - static_cast<std::size_t>(point), ".");
        const int exponent = (r >> 20) % 4 == 0 ? static_cast<int>((r >> 24) % 61) - 30 : 0;
        if (exponent != 0) text += "e" + std::to_string(exponent);
        return text;
    };
    int shown[3] = {0, 0, 0};
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const std::string x1 = decimal(), y1 = decimal(), x2 = decimal(), y2 = decimal();
        const Oracle o = checkAgainstOracle(x1, y1, x2, y2);
        for (int form = 0; form < 3; ++form) shown[form] += o.shown[form] ? 1 : 0;
    }
    // Both the shown and the left-out cases of each form are well covered; a decimal form
    // needs every denominator to be made of 2s and 5s, which is rarer.
    for (const int count : shown) {
        EXPECT_GT(count, 300);
        EXPECT_LT(count, 18000);
    }
    EXPECT_GT(shown[0], 2000);
    EXPECT_GT(shown[2], 2000);
    std::printf("shown: explicit %d, decimal %d, implicit %d of 20000\n", shown[0], shown[1], shown[2]);
}

// The exact numbers as the program would print them: rounded to six digits, ties to even,
// against GMP's integers and the C library's layout of the same six digits.
TEST(ExactLine, SixDigitsOfAFractionAsTheProgramPrintsThem) {
    SplitMix64 random{6};
    for (int i = 0; i < 20000 && !HasFailure(); ++i) {
        const std::uint64_t p = random.next() % 10000000000ULL, q = 1 + random.next() % 10000000ULL;
        const auto shift = static_cast<int>(random.next() % 41) - 20;
        const Fraction f = multiply(fractionOf(integerOf(i % 2 == 0, naturalOf(p)), integerOf(false, naturalOf(q))),
                                    decimalFraction(false, 1, shift));
        char text[kNumberTextCapacity];
        const std::string got(text, formatFractionSignificant(f, 6, text));
        // The oracle: x with 10^x <= p/q * 10^shift < 10^(x+1), then round(value * 10^(5-x)).
        mpq_class value(mpz_class(std::to_string(p)), mpz_class(std::to_string(q)));
        value.canonicalize();
        mpz_class ten;
        mpz_ui_pow_ui(ten.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(shift)));
        value = shift < 0 ? mpq_class(value / ten) : mpq_class(value * ten);
        if (value == 0) {
            EXPECT_EQ(got, "0");
            continue;
        }
        int x = 0;
        mpq_class scaled = value;
        while (scaled >= 10) scaled /= 10, ++x;
        while (scaled < 1) scaled *= 10, --x;
        scaled *= 100000;
        mpz_class whole = scaled.get_num() / scaled.get_den();
        const mpq_class rest = scaled - mpq_class(whole);
        if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && whole % 2 == 1)) ++whole;
        char want[64];
        std::snprintf(want, sizeof want, "%.6g",
                      std::strtod((whole.get_str() + "e" + std::to_string(x - 5)).c_str(), nullptr));
        EXPECT_EQ(got, std::string(i % 2 == 0 && p != 0 ? "-" : "") + want) << p << "/" << q << " e" << shift;
    }
}

}  // namespace
