// Runs the built program as a child process, the way a user's shell would.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// Descriptors the child gets as its standard input, output and error; -1 leaves that
// handle closed in the child.
struct ChildHandles {
    int in = -1;
    int out = -1;
    int err = -1;
    // Start a new session with `in` as its controlling terminal (for terminal tests).
    bool ownTerminal = false;
};

// The command line that runs the built program with `arguments`.
std::vector<std::string> retta(const std::vector<std::string>& arguments = {});

// Starts `command` (a program path, then its arguments).
pid_t startProgram(const ChildHandles& handles, const std::vector<std::string>& command = retta());

// Appends what `fd` delivers to `buffer` until `wanted` appears in it, the stream ends,
// or ten seconds pass. Returns whether `wanted` appeared.
bool readUntil(int fd, std::string& buffer, std::string_view wanted);

// Reads until the stream ends (or ten seconds pass).
std::string readToEnd(int fd);

// Waits for the child and returns its raw wait status.
int waitFor(pid_t pid);

// Whether the child is still running after it has had a moment to act.
bool stillRunningAfterAMoment(pid_t pid);

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe();
    ~Pipe();
    void closeRead();
    void closeWrite();
};

struct RunResult {
    std::string out;
    std::string err;
    int status = 0;
};

// Runs `command` with `input` on a pipe as standard input, then closed.
RunResult runWithInput(const std::string& input, const std::vector<std::string>& command = retta());
