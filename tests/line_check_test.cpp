// The check of a line before the page hands it over: tests/slip_table.txt, the table the
// browsers read too, and the advice's sentences for a few lines. Each correction offered is
// checked in its turn: it must go as it is, and be read whole, to the numbers it stands for.
#include "page/line_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "memory_console.h"
#include "program/number_reading.h"

namespace {

struct Row {
    std::string handed;
    std::string line;
    std::string slip;
    std::vector<std::string> corrections;
};

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<Row> slipTable() {
    std::ifstream file(RETTA_SLIP_TABLE, std::ios::binary);
    std::vector<Row> rows;
    std::string text;
    while (std::getline(file, text)) {
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', start)) {
            fields.push_back(text.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(text.substr(start));
        rows.push_back({unescaped(fields.at(0)), fields.at(1), fields.at(2), {fields.begin() + 3, fields.end()}});
    }
    return rows;
}

const char* slipName(page::Slip slip) {
    switch (slip) {
        case page::Slip::None:
            return "none";
        case page::Slip::DecimalComma:
            return "decimal-comma";
        case page::Slip::Separator:
            return "separator";
        case page::Slip::Parentheses:
            return "parentheses";
        case page::Slip::PointName:
            return "point-name";
        case page::Slip::Fraction:
            return "fraction";
        case page::Slip::MinusSign:
            return "minus-sign";
    }
    return "?";
}

LineCheck checked(const std::string& handed, const std::string& line, std::size_t chunk = kInputBufferSize) {
    MemoryConsole console(handed + line + "\n", chunk);
    LineCheck check;
    checkLine(*console, handed.size(), check);
    return check;
}

std::vector<std::string> correctionsOf(const LineCheck& check) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < check.corrections.count; ++i) {
        lines.emplace_back(check.corrections.lines[i].view());
    }
    return lines;
}

// The numbers a line is read as, after what was handed over before it, up to the fourth.
std::vector<float> readAfter(const std::string& handed, const std::string& line, bool& whole) {
    MemoryConsole console(handed + line + "\n");
    std::vector<float> values;
    whole = true;
    for (int i = 0; i < 4; ++i) {
        float value = 0.0f;
        const Reading reading = readCoordinate(*console, value);
        if (has(reading, kInputEnded)) {
            break;
        }
        whole = whole && reading.facts == 0;
        values.push_back(value);
    }
    return values;
}

TEST(LineCheck, HoldsTheSlipsOfTheTableAndOffersItsCorrections) {
    const std::vector<Row> rows = slipTable();
    ASSERT_GT(rows.size(), 30u);
    for (const Row& row : rows) {
        SCOPED_TRACE("handed «" + row.handed + "», line «" + row.line + "»");
        const LineCheck check = checked(row.handed, row.line);
        EXPECT_EQ(slipName(check.slip), row.slip);
        EXPECT_EQ(check.advice.length == 0, row.slip == "none");
        EXPECT_EQ(correctionsOf(check), row.corrections);
        for (const std::string& correction : row.corrections) {
            SCOPED_TRACE("correction «" + correction + "»");
            EXPECT_EQ(checked(row.handed, correction).slip, page::Slip::None);
            bool whole = false;
            const std::vector<float> values = readAfter(row.handed, correction, whole);
            EXPECT_TRUE(whole) << "every number read whole, as written";
        }
    }
}

// What the corrections stand for, read back: the values an Italian reader means.
TEST(LineCheck, CorrectionsMeanWhatWasWritten) {
    struct Case {
        const char* line;
        std::vector<float> meant;
    };
    const Case cases[] = {
        {"1,5 2", {1.5f, 2.0f}},         {"1.000,5 2", {1000.5f, 2.0f}}, {"(1,5; -2)", {1.5f, -2.0f}},
        {"-3/4 1", {-0.75f, 1.0f}},      {"\u22123 4", {-3.0f, 4.0f}},   {"A(1; 0) B(4; 1)", {1, 0, 4, 1}},
        {"-1,25e3 0", {-1250.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LineCheck check = checked("", c.line);
        ASSERT_GE(check.corrections.count, 1u);
        bool whole = false;
        EXPECT_EQ(readAfter("", std::string(check.corrections.lines[0].view()), whole), c.meant);
    }
}

TEST(LineCheck, SaysHowTheProgramWouldReadTheLineAndWhy) {
    struct Case {
        const char* handed;
        const char* line;
        const char* advice;
    };
    const Case cases[] = {
        {"", "1,5 2",
         "Il programma leggerebbe x₁ = 1 e poi si fermerebbe alla virgola «,» (nel testo «,5 2»): in questo "
         "programma il separatore decimale è il punto, non la virgola. Così y₁ e le coordinate che seguono "
         "varrebbero 0, e il programma darebbe subito la sua risposta."},
        {"", "(1; 0)",
         "Il programma si fermerebbe al carattere «(» (nel testo «(1; 0)»): il programma vuole solo i numeri, "
         "separati da uno spazio, senza parentesi. Così x₁ e le coordinate che seguono varrebbero 0, e il "
         "programma darebbe subito la sua risposta."},
        {"1 2\n", "3 4,5",
         "Il programma leggerebbe x₂ = 3 e y₂ = 4 e lascerebbe da parte il resto della riga, «,5»: in questo "
         "programma il separatore decimale è il punto, non la virgola."},
        {"1 2\n3\n", "0.1/2",
         "Il programma leggerebbe y₂ ≈ 0.100000001 e lascerebbe da parte il resto della riga, «/2»: il programma "
         "non legge le frazioni, ma solo i numeri decimali."},
        {"1 2\n3 ", "\u22124",
         "Il programma si fermerebbe al carattere «\u2212» (nel testo «\u22124»): questo è il segno meno "
         "tipografico, che il programma non riconosce: il segno meno si scrive con il tasto «-» (il trattino). "
         "Così y₂ varrebbe 0, e il programma darebbe subito la sua risposta."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(checked(c.handed, c.line).advice.view(), c.advice);
    }
}

// What was handed over before the line is read as the run read it: a slip there was the
// run's to answer, and the line is not held for it.
TEST(LineCheck, OnlyTheNewLineIsHeld) {
    EXPECT_EQ(checked("1,5", " 2").slip, page::Slip::None);
    EXPECT_EQ(checked("1 2\n", "3 4").slip, page::Slip::None);
    // A line far into a long input, past the reader's buffer: held all the same, and
    // corrected only when the reader has the whole line at hand.
    const std::string blanks(3 * kInputBufferSize, ' ');
    const LineCheck far = checked(blanks, "1,5 2");
    EXPECT_EQ(far.slip, page::Slip::DecimalComma);
}

}  // namespace
