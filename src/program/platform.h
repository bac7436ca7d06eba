// What differs between hosts (Windows, POSIX systems, WASI runtimes, the web page): the
// standard handles, the text line end, what is shown besides the text, and the pause
// before the program ends.
#pragma once

#include <cstddef>
#include <string_view>

struct Answer;
struct Console;

// The text line end. On Windows the standard handles are in text mode, which writes
// it as CR LF.
inline constexpr std::string_view kLineEnd = "\n";

// Where the program waits for the user itself rather than through a command
// interpreter, it says so in the words of the Windows console's PAUSE.
inline constexpr std::string_view kPauseMessage = "Premere un tasto per continuare . . . ";

// Puts the standard handles in the state the program relies on: text mode where the
// system has one (the reader drops any carriage return and stops at a Ctrl-Z byte
// itself, so input reads alike everywhere), and output errors that do not kill the
// process.
void prepareStandardStreams();

std::ptrdiff_t readStandardInput(void* context, char* buffer, std::size_t capacity);
void writeStandardOutput(void* context, const char* bytes, std::size_t count);

// Shows the answer in a way of the host's own besides the text: the web page draws it;
// a console has nothing to add.
void showAnswer(const Answer& answer);

// Keeps the console open until the user presses a key. Everything written so far must
// already be flushed.
void pauseConsole(Console& console);
