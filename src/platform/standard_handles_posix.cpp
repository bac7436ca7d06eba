// The standard handles of a POSIX-like host (a POSIX system, or a WASI runtime), read
// and written with the system calls directly.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "program/platform.h"

namespace {

// Whoever started us may have left a standard handle non-blocking; wait instead of
// mistaking "not yet" for an error.
bool retryable(int fd, short events) {
    if (errno == EINTR) {
        return true;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return false;
    }
    pollfd ready{fd, events, 0};
    while (poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::ptrdiff_t readStandardInput(void*, char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t received = read(STDIN_FILENO, buffer, capacity);
        if (received >= 0 || !retryable(STDIN_FILENO, POLLIN)) {
            return received;
        }
    }
}

void writeStandardOutput(void*, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, count);
        if (written < 0 && retryable(STDOUT_FILENO, POLLOUT)) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}
