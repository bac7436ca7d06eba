// The dialogue table against a program built for another target:
//
//   RETTA_TARGET_EXE=build-aarch64/retta RETTA_TARGET_RUNNER=qemu-aarch64 target_program_test
//   RETTA_TARGET_EXE=build-win/retta.exe RETTA_TARGET_RUNNER=wine target_program_test
//
// A Windows program ends its lines in CR LF and then runs the command interpreter's
// PAUSE, which returns at once because standard input is a pipe, and whose words are
// the interpreter's own. Elsewhere there is no pause when standard input is not a
// terminal, so the output is the transcript and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

TEST(TargetProgram, Dialogues) {
    const char* exe = std::getenv("RETTA_TARGET_EXE");
    if (exe == nullptr || *exe == '\0') GTEST_SKIP() << "RETTA_TARGET_EXE names no program";
    const char* runner = std::getenv("RETTA_TARGET_RUNNER");
    std::vector<std::string> command;
    if (runner != nullptr && *runner != '\0') command.emplace_back(runner);
    command.emplace_back(exe);
    const bool windows = endsWith(exe, ".exe");

    for (const DialogueCase& c : kDialogueCases) {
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

}  // namespace
