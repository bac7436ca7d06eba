// The Windows build end to end under Wine, with the same table as on Linux. Lines end
// in CR LF; after the result comes the command interpreter's PAUSE, which returns at
// once because standard input is a pipe, and whose words are the interpreter's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "child_process.h"
#include "dialogue_cases.h"

namespace {

TEST(WindowsProgram, Dialogues) {
    for (const DialogueCase& c : kDialogueCases) {
        const RunResult run = runWithInput(c.input, {"wine", RETTA_WINDOWS_EXE});
        const std::string expected = transcript(c.result, "\r\n");
        EXPECT_EQ(run.out.substr(0, expected.size()), expected) << c.label;
        const std::string pause = run.out.substr(std::min(expected.size(), run.out.size()));
        EXPECT_EQ(pause.find("retta"), std::string::npos) << c.label << ": after the result: " << pause;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << c.label << ": status " << run.status;
    }
}

}  // namespace
