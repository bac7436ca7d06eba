/*
 * Standard input and output go through the C runtime's descriptors 0 and 1, while the pause runs
 * in a child command interpreter, which cannot see text still buffered in the Console.
 */
#include <fcntl.h>
#include <io.h>

#include <climits>
#include <cstdlib>

#include "program/platform.h"

void prepareStandardStreams() {
    _setmode(0, _O_TEXT);
    _setmode(1, _O_TEXT);
}

std::ptrdiff_t readStandardInput(void*, char* buffer, std::size_t capacity) {
    // The runtime returns the count as an int, so one request stays within INT_MAX.
    const unsigned int chunk = capacity > INT_MAX ? INT_MAX : static_cast<unsigned int>(capacity);
    return _read(0, buffer, chunk);
}

void writeStandardOutput(void*, const char* bytes, std::size_t count) {
    while (count > 0) {
        const unsigned int chunk = count > INT_MAX ? INT_MAX : static_cast<unsigned int>(count);
        const int written = _write(1, bytes, chunk);
        // A failed write drops the remaining bytes without telling the caller.
        if (written <= 0) {
            return;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

void showAnswer(const Answer&) {}

void pauseConsole(Console&) {
    // The command interpreter's own PAUSE; whether it could be started does not matter.
    [[maybe_unused]] const int ignored = std::system("PAUSE");
}
