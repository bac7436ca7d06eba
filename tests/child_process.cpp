/*
 * Starts a program with chosen standard descriptors, feeds it input, and collects its output and
 * wait status. startProgram forks, and the child rewires descriptors 0 to 2 before the exec; the
 * parent has to close its own copies of the child's pipe ends, or the end of a stream is never
 * seen. Reading gives up after ten seconds, while waiting for the exit has no limit.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

constexpr auto kPatience = std::chrono::seconds(10);

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the child stopped reading: fine, it decides what it needs
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

Pipe::Pipe() {
    int fds[2];
    // Close-on-exec keeps the spare ends out of the started program: one that held the write end
    // of its own input would never see that input end.
    if (pipe2(fds, O_CLOEXEC) == 0) {
        read = fds[0];
        write = fds[1];
    }
}

Pipe::~Pipe() {
    closeRead();
    closeWrite();
}

void Pipe::closeRead() {
    if (read >= 0) close(read);
    read = -1;
}

void Pipe::closeWrite() {
    if (write >= 0) close(write);
    write = -1;
}

std::vector<std::string> retta(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{RETTA_EXE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

pid_t startProgram(const ChildHandles& handles, const std::vector<std::string>& command) {
    // Writing to a child that has gone must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    // Built before the fork, because allocating memory is not async-signal-safe.
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid != 0) return pid;

    // The child: only async-signal-safe calls from here on.
    if (handles.ownTerminal) {
        // Only a session leader can take a controlling terminal, so setsid comes first.
        setsid();
        ioctl(handles.in, TIOCSCTTY, 0);
    }
    const int wanted[3] = {handles.in, handles.out, handles.err};
    int moved[3];
    // The copies go to 10 or above first, so that no dup2 onto 0 to 2 overwrites a descriptor
    // still to be moved: with in = 5 and out = 0, moving 5 onto 0 directly would lose the output.
    for (int i = 0; i < 3; ++i) moved[i] = wanted[i] < 0 ? -1 : fcntl(wanted[i], F_DUPFD_CLOEXEC, 10);
    for (int i = 0; i < 3; ++i) {
        if (moved[i] < 0) {
            close(i);
        } else {
            dup2(moved[i], i);
        }
    }
    // An ignored signal stays ignored across exec, so the setting made above would otherwise be
    // inherited.
    signal(SIGPIPE, SIG_DFL);  // as a shell would start it
    const rlimit noCoreFiles{0, 0};
    setrlimit(RLIMIT_CORE, &noCoreFiles);  // the tests end it with SIGQUIT too
    execvp(argv[0], argv.data());
    _exit(127);
}

bool readUntil(int fd, std::string& buffer, std::string_view wanted) {
    // One deadline for the whole call: a child that keeps writing does not extend it.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (buffer.find(wanted) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

std::string readToEnd(int fd) {
    std::string all;
    // The explicit length keeps the zero bytes in the marker; without it the view would end at the
    // first one, be empty, and match at once.
    readUntil(fd, all, std::string_view("\0never\0", 7));
    return all;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

bool stillRunningAfterAMoment(pid_t pid) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    // Zero means the child has not ended; one that has is reaped here and its status dropped.
    return waitpid(pid, &status, WNOHANG) == 0;
}

RunResult runWithInput(const std::string& input, const std::vector<std::string>& command) {
    Pipe in, out, err;
    const pid_t pid = startProgram({in.read, out.write, err.write}, command);
    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    writeAll(in.write, input);
    in.closeWrite();
    RunResult result;
    result.out = readToEnd(out.read);
    result.err = readToEnd(err.read);
    result.status = waitFor(pid);
    return result;
}
