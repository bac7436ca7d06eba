// The dialogue as a user sees it: the fixed texts, and the table of typed input with the
// result line it must produce (tests/dialogue_table.txt, which the web page's tests read
// too).
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

inline const std::string kPrompt1 = "Inserisci le coordinate del primo punto per cui passa la retta (x y):  ";
inline const std::string kPrompt2 = "Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ";
inline const std::string kResultHead = "La retta che passa per i due punti ha equazione:  ";
inline const std::string kHeadY = kResultHead + "y = ";
inline const std::string kHeadX = kResultHead + "x = ";

// Everything the program writes before the pause, given its result line.
inline std::string transcript(const std::string& result, std::string_view lineEnd = "\n") {
    return kPrompt1 + kPrompt2 + result + std::string(lineEnd);
}

struct DialogueCase {
    std::string label;
    std::string input;
    std::string result;  // the whole result line, without its line end
};

// \n, \r, \t, \\ and \xNN stand for those bytes.
inline std::string unescape(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        const char code = text[++i];
        if (code == 'x' && i + 2 < text.size()) {
            bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            bytes += code == 'n' ? '\n' : code == 'r' ? '\r' : code == 't' ? '\t' : code;
        }
    }
    return bytes;
}

// The rows of tests/dialogue_table.txt; an unreadable table gives none, which the tests
// using it report as a failure.
inline std::vector<DialogueCase> dialogueCases() {
    std::vector<DialogueCase> cases;
    std::ifstream table(RETTA_DIALOGUE_TABLE, std::ios::binary);
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        cases.push_back({line.substr(0, first), unescape(std::string_view(line).substr(first + 1, second - first - 1)),
                         kResultHead + line.substr(second + 1)});
    }
    return cases;
}
