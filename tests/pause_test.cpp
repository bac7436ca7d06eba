// The pause at the end, on a pseudo-terminal: what a user at a keyboard sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "child_process.h"
#include "dialogue_cases.h"

namespace {

const std::string kResult = kHeadY + "0.333333 * x + -0.333333";
const std::string kPause = "Premere un tasto per continuare . . . ";

// Both ends of a pseudo-terminal. The test keeps the terminal side open too, so it can
// look at the settings after the program has gone.
class PauseTest : public ::testing::Test {
protected:
    int master = -1;
    int terminal = -1;
    termios before{};

    void SetUp() override {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0);
        ASSERT_EQ(tcgetattr(terminal, &before), 0);
    }

    void TearDown() override {
        close(master);
        close(terminal);
    }

    pid_t start() { return startProgram({terminal, terminal, terminal, true}); }

    void type(const std::string& keys) {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Answers both prompts and waits until the program asks for a key.
    std::string answerUpToThePause(const std::string& secondAnswer = "4 1\n") {
        std::string screen;
        EXPECT_TRUE(readUntil(master, screen, kPrompt1)) << screen;
        type("1 0\n");
        EXPECT_TRUE(readUntil(master, screen, kPrompt2)) << screen;
        type(secondAnswer);
        EXPECT_TRUE(readUntil(master, screen, kPause)) << screen;
        return screen;
    }

    void expectSettingsAsBefore() {
        termios after{};
        ASSERT_EQ(tcgetattr(terminal, &after), 0);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
    }
};

TEST_F(PauseTest, WaitsForOneKeyThenEnds) {
    const pid_t pid = start();
    std::string screen = answerUpToThePause();
    // The line discipline echoes what is typed and turns line ends into CR LF.
    EXPECT_EQ(screen, kPrompt1 + "1 0\r\n" + kPrompt2 + "4 1\r\n" + kResult + "\r\n" + kPause);
    EXPECT_TRUE(stillRunningAfterAMoment(pid));

    type("k");
    const int status = waitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    readUntil(master, screen, kPause + "\r\n");
    // The key is not echoed; only the line end follows the pause text.
    EXPECT_EQ(screen.substr(screen.find(kPause)), kPause + "\r\n");
    expectSettingsAsBefore();
}

TEST_F(PauseTest, KeysTypedBeforeThePauseDoNotEndIt) {
    const pid_t pid = start();
    answerUpToThePause("4 1\nxyz");
    EXPECT_TRUE(stillRunningAfterAMoment(pid));
    type("\x1b[A");  // one key that sends several bytes
    const int status = waitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    expectSettingsAsBefore();
}

TEST_F(PauseTest, SignalsRestoreTheTerminalAndEndTheProgramAsUsual) {
    struct Interrupt {
        const char* how;
        int signal;
    };
    for (const Interrupt& interrupt : {Interrupt{"ctrl-c", SIGINT}, Interrupt{"ctrl-\\", SIGQUIT},
                                       Interrupt{"kill", SIGTERM}, Interrupt{"hangup", SIGHUP}}) {
        const pid_t pid = start();
        answerUpToThePause();
        ASSERT_TRUE(stillRunningAfterAMoment(pid));
        if (interrupt.signal == SIGINT) {
            type("\x03");
        } else if (interrupt.signal == SIGQUIT) {
            type("\x1c");
        } else {
            kill(pid, interrupt.signal);
        }
        const int status = waitFor(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == interrupt.signal)
            << interrupt.how << ": status " << status;
        expectSettingsAsBefore();
        tcflush(terminal, TCIOFLUSH);
    }
}

TEST_F(PauseTest, NoPauseWhenInputIsNotATerminal) {
    Pipe in;
    const pid_t pid = startProgram({in.read, terminal, terminal, true});
    in.closeRead();
    ASSERT_EQ(write(in.write, "1 0 4 1\n", 8), 8);
    in.closeWrite();
    const int status = waitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::string screen;
    readUntil(master, screen, kResult + "\r\n");
    EXPECT_EQ(screen, kPrompt1 + kPrompt2 + kResult + "\r\n");
}

}  // namespace
