// The dialogue table against a program built for another target:
//
//   RETTA_TARGET_EXE=build-aarch64/retta RETTA_TARGET_RUNNER=qemu-aarch64 target_program_test
//   RETTA_TARGET_EXE=build-win/retta.exe RETTA_TARGET_RUNNER=wine target_program_test
//
// A Windows program ends its lines in CR LF and then runs the command interpreter's
// PAUSE, which returns at once because standard input is a pipe, and whose words are
// the interpreter's own. Elsewhere there is no pause when standard input is not a
// terminal, so the output is the transcript and nothing else.
//
// A WebAssembly module (.wasm, run by a WASI runtime) is also checked on a terminal,
// where it pauses until Enter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"
#include "dialogue_cases.h"

namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The command that runs the target's program, or nothing when none is named.
std::vector<std::string> targetCommand() {
    std::vector<std::string> command;
    const char* exe = std::getenv("RETTA_TARGET_EXE");
    if (exe == nullptr || *exe == '\0') return command;
    const char* runner = std::getenv("RETTA_TARGET_RUNNER");
    if (runner != nullptr && *runner != '\0') command.emplace_back(runner);
    command.emplace_back(exe);
    return command;
}

TEST(TargetProgram, Dialogues) {
    const std::vector<std::string> command = targetCommand();
    if (command.empty()) GTEST_SKIP() << "RETTA_TARGET_EXE names no program";
    const bool windows = endsWith(command.back(), ".exe");

    const std::vector<DialogueCase> cases = dialogueCases();
    ASSERT_FALSE(cases.empty()) << "no rows in " << RETTA_DIALOGUE_TABLE;
    for (const DialogueCase& c : cases) {
        const RunResult run = runWithInput(c.input, command);
        const std::string expected = transcript(c.result, windows ? "\r\n" : "\n");
        if (windows) {
            EXPECT_EQ(run.out.substr(0, expected.size()), expected) << c.label;
            const std::string pause = run.out.substr(std::min(expected.size(), run.out.size()));
            EXPECT_EQ(pause.find("retta"), std::string::npos) << c.label << ": after the result: " << pause;
        } else {
            EXPECT_EQ(run.out, expected) << c.label;
            EXPECT_EQ(run.err, "") << c.label;
        }
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << c.label << ": status " << run.status;
    }
}

// A WASI host cannot read one key without Enter, so on a terminal the module waits for a
// whole line after the pause text; the terminal's echo of Enter ends the text's line.
TEST(TargetProgram, WebAssemblyPausesUntilEnterOnATerminal) {
    const std::vector<std::string> command = targetCommand();
    if (command.empty() || !endsWith(command.back(), ".wasm")) GTEST_SKIP() << "not a WebAssembly module";
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    const auto type = [master](const std::string& keys) {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    };
    const std::string pause = "Premere un tasto per continuare . . . ";

    const pid_t pid = startProgram({terminal, terminal, terminal, true}, command);
    std::string screen;
    EXPECT_TRUE(readUntil(master, screen, kPrompt1)) << screen;
    type("1 0\n");
    EXPECT_TRUE(readUntil(master, screen, kPrompt2)) << screen;
    type("4 1\n");
    EXPECT_TRUE(readUntil(master, screen, pause)) << screen;
    type("k");
    EXPECT_TRUE(stillRunningAfterAMoment(pid)) << "a key without Enter ended the pause";
    type("\n");
    const int status = waitFor(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    readUntil(master, screen, pause + "k\r\n");
    EXPECT_EQ(screen,
              kPrompt1 + "1 0\r\n" + kPrompt2 + "4 1\r\n" + kHeadY + "0.333333 * x + -0.333333\r\n" + pause + "k\r\n");
    close(master);
    close(terminal);
}

}  // namespace
