// The program: ask for two points, print the line through them, pause, exit 0.
#include "dialogue.h"

#include <string_view>

#include "number_text.h"
#include "platform.h"

namespace {

constexpr std::string_view kFirstPrompt = "Inserisci le coordinate del primo punto per cui passa la retta (x y):  ";
constexpr std::string_view kSecondPrompt = "Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ";
constexpr std::string_view kHeadY = "La retta che passa per i due punti ha equazione:  y = ";
constexpr std::string_view kHeadX = "La retta che passa per i due punti ha equazione:  x = ";
constexpr std::string_view kSlopeTimesX = " * x + ";

void writeEquation(Console& console, const LineEquation& line) {
    switch (line.kind) {
        case LineKind::Horizontal:
            writeText(console, kHeadY);
            writeNumber(console, line.intercept);
            break;
        case LineKind::Vertical:
            writeText(console, kHeadX);
            writeNumber(console, line.abscissa);
            break;
        case LineKind::General:
            // A negative intercept keeps its own sign: "+ -3".
            writeText(console, kHeadY);
            writeNumber(console, line.slope);
            writeText(console, kSlopeTimesX);
            writeNumber(console, line.intercept);
            break;
    }
}

}  // namespace

Answer runDialogue(Console& console) {
    // A coordinate that no read reaches keeps the value it starts with, 0.
    Answer answer;

    // The input state is deliberately never consulted: bad input still gets a line.
    writeText(console, kFirstPrompt);
    readCoordinate(console, answer.x1);
    readCoordinate(console, answer.y1);
    writeText(console, kSecondPrompt);
    readCoordinate(console, answer.x2);
    readCoordinate(console, answer.y2);

    answer.line = solveLine(answer.x1, answer.y1, answer.x2, answer.y2);
    writeEquation(console, answer.line);
    writeText(console, kLineEnd);
    flushOutput(console);
    return answer;
}

// Fuzzing links the dialogue into a harness that brings its own entry point.
#ifndef RETTA_DIALOGUE_WITHOUT_MAIN
int main() {
    prepareStandardStreams();
    // The buffers are larger than some hosts' whole stack (WebAssembly's is 64 KiB, with
    // nothing below it to stop an overflow), so they are static: set up with the program,
    // at no cost at run time, and used for exactly this one run.
    static Console console;
    console.in.read = readStandardInput;
    console.out.write = writeStandardOutput;
    showAnswer(runDialogue(console));
    pauseConsole(console);
    return 0;
}
#endif
