// The dialogue as a user sees it: the fixed texts, and a table of typed input with the
// result line it must produce. The Linux and the Windows end-to-end tests share it.
#pragma once

#include <string>
#include <string_view>

inline const std::string kPrompt1 = "Inserisci le coordinate del primo punto per cui passa la retta (x y):  ";
inline const std::string kPrompt2 = "Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ";
inline const std::string kHeadY = "La retta che passa per i due punti ha equazione:  y = ";
inline const std::string kHeadX = "La retta che passa per i due punti ha equazione:  x = ";

// Everything the program writes before the pause, given its result line.
inline std::string transcript(const std::string& result, std::string_view lineEnd = "\n") {
    return kPrompt1 + kPrompt2 + result + std::string(lineEnd);
}

struct DialogueCase {
    const char* label;
    std::string input;
    std::string result;
};

inline const DialogueCase kDialogueCases[] = {
    {"vertical", "0 1\n0 5\n", kHeadX + "0"},
    {"horizontal", "1 2\n3 2\n", kHeadY + "2"},
    {"same point twice", "1 2\n1 2\n", kHeadY + "2"},
    {"diagonal", "0 0\n1 1\n", kHeadY + "1 * x + 0"},
    {"falling", "1 1\n2 -1\n", kHeadY + "-2 * x + 3"},
    {"negative intercept keeps its sign", "0 -3\n1 -1\n", kHeadY + "2 * x + -3"},
    {"thirds", "1 0\n4 1\n", kHeadY + "0.333333 * x + -0.333333"},
    {"all on one line", "1 1 2 2\n", kHeadY + "1 * x + 0"},
    {"one number per line", "\n1\n\n1\n2\n2", kHeadY + "1 * x + 0"},
    {"windows line ends", "1 0\r\n4 1\r\n", kHeadY + "0.333333 * x + -0.333333"},
    {"comma stops the reading", "1,5 2\n", kHeadY + "0"},
    {"comma after the first point", "3 4\n1,5 9\n", kHeadY + "2 * x + -2"},
    {"letters", "abc\n", kHeadY + "0"},
    {"bare exponent", "2 1e 5 5\n", kHeadY + "0.5 * x + 0"},
    {"ends early", "2 3 4", kHeadY + "-1.5 * x + 6"},
    {"ends after one point", "2 3", kHeadY + "1.5 * x + 0"},
    {"nothing at all", "", kHeadY + "0"},
    {"large numbers print in exponent form", "0 0 1 1234567\n", kHeadY + "1.23457e+06 * x + 0"},
    {"tiny slope collapses to horizontal", "0 0 1e30 1e-20\n", kHeadY + "0"},
    {"subnormal slope", "0 0 1 1e-40\n", kHeadY + "9.99995e-41 * x + 0"},
    {"overflowing coordinate", "1e39 1\n2 3\n", kHeadY + "0"},
    {"overflowing slope is vertical", "1 -3e38 1.0000001 3e38\n", kHeadX + "1"},
    {"overflowing intercept", "1.7014118e38 1.7014118e38 8.507059e37 2.5521178e38\n", kHeadY + "-1 * x + inf"},
    {"negative zero prints as zero", "-0 -5 -0 5\n", kHeadX + "0"},
    {"random bytes", std::string("\x00\xff\x1b[A\x7f", 6), kHeadY + "0"},
    {"ctrl-z ends the input", "1 1\x1a 2 2\n", kHeadY + "1 * x + 0"},
};
