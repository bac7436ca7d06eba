/*
 * Buffers console input and output over supplied read and write functions. restartInput binds a
 * channel to its source and empties it; refill then replaces the whole buffer with the next
 * filtered chunk, so unread bytes there would be lost. Output gathers until the buffer lacks room
 * or flushOutput is called.
 */
#include "program/console.h"

#include <cstring>

namespace {

constexpr char kEndOfFileByte = 0x1A;

// Text-mode input, the same on every platform: carriage returns vanish.
std::size_t dropCarriageReturns(char* bytes, std::size_t length) {
    // Compacts in place from the first carriage return: "a\r\nb" becomes "a\nb" and 4 turns into
    // 3.
    char* write = static_cast<char*>(std::memchr(bytes, '\r', length));
    if (write == nullptr) {
        return length;
    }
    const char* end = bytes + length;
    for (const char* read = write; read != end; ++read) {
        if (*read != '\r') {
            *write++ = *read;
        }
    }
    return static_cast<std::size_t>(write - bytes);
}

}  // namespace

// Refilling is rare; out of line, it keeps the scanning loops that peek small.
void restartInput(InputChannel& in, ReadBytes read, void* context) {
    in.read = read;
    in.context = context;
    in.failed = false;
    in.atEnd = false;
    in.sourceEnded = false;
    in.position = 0;
    in.end = 0;
    in.earlierBytes = 0;
}

bool refill(InputChannel& in) {
    while (!in.sourceEnded) {
        const std::ptrdiff_t received = in.read(in.context, in.buffer, sizeof in.buffer);
        if (received <= 0) {
            in.sourceEnded = true;
            break;
        }
        auto length = static_cast<std::size_t>(received);
        // This byte ends the input until restartInput: of '1', 0x1A, '2' only '1' is kept, and no
        // further read follows.
        if (const void* stop = std::memchr(in.buffer, kEndOfFileByte, length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(stop) - in.buffer);
            in.sourceEnded = true;
        }
        // Added before end is overwritten; the count excludes removed carriage returns.
        in.earlierBytes += in.end;
        in.position = 0;
        in.end = dropCarriageReturns(in.buffer, length);
        // A chunk of only carriage returns leaves nothing, which is not the end, so reading goes
        // on.
        if (in.end > 0) {
            return true;
        }
    }
    return false;
}

void writeText(Console& console, std::string_view text) {
    OutputChannel& out = console.out;
    if (text.size() > sizeof out.buffer - out.used) {
        flushOutput(console);
        // Oversized text bypasses the buffer, already flushed to keep the order.
        if (text.size() > sizeof out.buffer) {
            out.write(out.context, text.data(), text.size());
            return;
        }
    }
    std::memcpy(out.buffer + out.used, text.data(), text.size());
    out.used += text.size();
}

void flushOutput(Console& console) {
    OutputChannel& out = console.out;
    if (out.used > 0) {
        out.write(out.context, out.buffer, out.used);
        out.used = 0;
    }
}
