// The program: ask for two points, print the line through them, pause, exit 0.
#include "program/dialogue.h"

#include <string_view>

#include "program/console.h"
#include "program/equation_text.h"
#include "program/platform.h"

namespace {

constexpr std::string_view kFirstPrompt = "Inserisci le coordinate del primo punto per cui passa la retta (x y):  ";
constexpr std::string_view kSecondPrompt = "Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ";
// Followed by the equation: "y = 2", "x = -1.5", "y = 0.333333 * x + -0.333333".
constexpr std::string_view kResultHead = "La retta che passa per i due punti ha equazione:  ";

void writeEquation(Console& console, const LineEquation& line) {
    char text[kEquationTextCapacity];
    writeText(console, kResultHead);
    writeText(console, std::string_view(text, formatEquation(line, text)));
}

}  // namespace

Answer runDialogue(Console& console) {
    // A coordinate that no read reaches keeps the value it starts with, 0.
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    Answer answer;

    // The input state is deliberately never consulted: bad input still gets a line.
    writeText(console, kFirstPrompt);
    answer.x1 = readCoordinate(console, x1);
    answer.y1 = readCoordinate(console, y1);
    writeText(console, kSecondPrompt);
    answer.x2 = readCoordinate(console, x2);
    answer.y2 = readCoordinate(console, y2);
    answer.rest = restOfLine(console.in);

    answer.line = solveLine(x1, y1, x2, y2);
    writeEquation(console, answer.line);
    writeText(console, kLineEnd);
    flushOutput(console);
    return answer;
}

// Fuzzing links the dialogue into a harness that brings its own entry point and host; the
// web page's module brings its own console, and has no entry point.
#ifndef RETTA_DIALOGUE_WITHOUT_MAIN
int runProgram(Console& console) {
    prepareStandardStreams();
    console.in.read = readStandardInput;
    console.out.write = writeStandardOutput;
    showAnswer(runDialogue(console));
    pauseConsole(console);
    return 0;
}

#ifndef RETTA_DIALOGUE_ON_HOST_CONSOLE
int runProgram() {
    // The buffers are larger than some hosts' whole stack (WebAssembly's is 64 KiB, with
    // nothing below it to stop an overflow), so they are static: set up with the program,
    // at no cost at run time, and used for exactly this one run.
    static Console console;
    return runProgram(console);
}

int main() { return runProgram(); }
#endif
#endif
