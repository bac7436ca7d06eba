// A WASI runtime: a POSIX-like host with no terminal control and no signals.
#include <unistd.h>

#include <cstring>

#include "program/console.h"
#include "program/platform.h"

void prepareStandardStreams() {}

void showAnswer(const Answer&) {}

void pauseConsole(Console& console) {
    if (isatty(STDIN_FILENO) == 0) {
        return;  // nobody at a keyboard to wait for
    }
    // WASI cannot switch the terminal out of line mode, so the key that ends the wait is
    // Enter; the terminal echoes it, which also ends the message's line.
    writeText(console, kPauseMessage);
    flushOutput(console);
    char line[64];
    for (;;) {
        const std::ptrdiff_t received = readStandardInput(nullptr, line, sizeof line);
        if (received <= 0 || std::memchr(line, '\n', static_cast<std::size_t>(received)) != nullptr) {
            return;
        }
    }
}
