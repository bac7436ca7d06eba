// What differs between Windows and POSIX systems: the standard handles, the text
// line end and the pause before the program ends.
#pragma once

#include <cstddef>
#include <string_view>

struct Console;

#ifdef _WIN32
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr std::string_view kLineEnd = "\n";
#endif

// Puts the standard handles in the state the program relies on: raw bytes both ways
// (the reader does its own text-mode translation) and output errors that do not kill
// the process.
void prepareStandardStreams();

std::ptrdiff_t readStandardInput(void* context, char* buffer, std::size_t capacity);
void writeStandardOutput(void* context, const char* bytes, std::size_t count);

// Keeps the console open until the user presses a key. Everything written so far must
// already be flushed.
void pauseConsole(Console& console);
