#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>

#include "program/console.h"
#include "program/platform.h"

namespace {

// There is no PAUSE command here, so the wait for a key is done directly on the
// terminal, whose settings must come back on every way out. Signal handlers can only
// reach them through statics; they hold meaningful values only during the wait.
struct PauseState {
    termios saved;
    termios waiting;
};
PauseState pauseState;

constexpr int kSignalsDuringPause[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP};
struct sigaction previousActions[std::size(kSignalsDuringPause)];

extern "C" void onSignalDuringPause(int signal);

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

extern "C" void onSignalDuringPause(int signal) {
    const int savedErrno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &pauseState.saved);
    setHandler(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    // The default action happens here: the process ends, or for Ctrl-Z it stops and
    // carries on from this point when it is resumed.
    raise(signal);
    setHandler(signal, onSignalDuringPause);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &pauseState.waiting);
    errno = savedErrno;
}

void installPauseHandlers() {
    for (std::size_t i = 0; i < std::size(kSignalsDuringPause); ++i) {
        const int signal = kSignalsDuringPause[i];
        sigaction(signal, nullptr, &previousActions[i]);
        // A signal someone chose to ignore (nohup, a background job) stays ignored.
        if (previousActions[i].sa_handler != SIG_IGN) {
            setHandler(signal, onSignalDuringPause);
        }
    }
}

void removePauseHandlers() {
    for (std::size_t i = 0; i < std::size(kSignalsDuringPause); ++i) {
        sigaction(kSignalsDuringPause[i], &previousActions[i], nullptr);
    }
}

void waitForKey() {
    // One read returns the whole of what one key sends, escape sequences included.
    char key[16];
    while (read(STDIN_FILENO, key, sizeof key) < 0 && errno == EINTR) {
    }
}

}  // namespace

void prepareStandardStreams() { std::signal(SIGPIPE, SIG_IGN); }

void showAnswer(const Answer&) {}

void pauseConsole(Console& console) {
    if (isatty(STDIN_FILENO) == 0) {
        return;  // nobody at a keyboard to wait for
    }
    writeText(console, kPauseMessage);
    flushOutput(console);
    if (tcgetattr(STDIN_FILENO, &pauseState.saved) == 0) {
        pauseState.waiting = pauseState.saved;
        pauseState.waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        pauseState.waiting.c_cc[VMIN] = 1;
        pauseState.waiting.c_cc[VTIME] = 0;
        installPauseHandlers();
        // TCSAFLUSH also throws away whatever was typed before the prompt appeared.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &pauseState.waiting);
        waitForKey();
        tcsetattr(STDIN_FILENO, TCSANOW, &pauseState.saved);
        removePauseHandlers();
    }
    writeText(console, kLineEnd);
    flushOutput(console);
}
