// The built program end to end, through pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "child_process.h"
#include "dialogue_cases.h"

namespace {

bool exitedWithZero(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

TEST(Program, Dialogues) {
    const std::vector<DialogueCase> cases = dialogueCases();
    ASSERT_FALSE(cases.empty()) << "no rows in " << RETTA_DIALOGUE_TABLE;
    for (const DialogueCase& c : cases) {
        const RunResult run = runWithInput(c.input);
        EXPECT_EQ(run.out, transcript(c.result)) << c.label;
        EXPECT_EQ(run.err, "") << c.label;
        EXPECT_TRUE(exitedWithZero(run.status)) << c.label << ": status " << run.status;
    }
}

TEST(Program, ArgumentsAreIgnored) {
    const RunResult run = runWithInput("1 0 4 1\n", retta({"--help", "-v", "2"}));
    EXPECT_EQ(run.out, transcript(kHeadY + "0.333333 * x + -0.333333"));
    EXPECT_TRUE(exitedWithZero(run.status));
}

TEST(Program, EachPromptIsShownBeforeTheProgramWaits) {
    Pipe in, out, err;
    const pid_t pid = startProgram({in.read, out.write, err.write});
    in.closeRead();
    out.closeWrite();
    err.closeWrite();

    std::string seen;
    ASSERT_TRUE(readUntil(out.read, seen, kPrompt1)) << seen;
    EXPECT_EQ(seen, kPrompt1);
    ASSERT_EQ(write(in.write, "1 0\n", 4), 4);
    ASSERT_TRUE(readUntil(out.read, seen, kPrompt2)) << seen;
    EXPECT_EQ(seen, kPrompt1 + kPrompt2);
    ASSERT_EQ(write(in.write, "4 1\n", 4), 4);
    // The answer comes while standard input is still open: nothing more is read.
    ASSERT_TRUE(readUntil(out.read, seen, "\n")) << seen;
    EXPECT_EQ(seen, transcript(kHeadY + "0.333333 * x + -0.333333"));
    EXPECT_TRUE(exitedWithZero(waitFor(pid)));
    EXPECT_EQ(readToEnd(err.read), "");
}

// Input that already answers both prompts, or that has failed, must not make the
// program wait for more, so the answer comes while standard input stays open.
TEST(Program, DoesNotWaitOnceItHasWhatItNeeds) {
    for (const char* input : {"1 1 2 2\n", "1,5 2\n", "x\n"}) {
        Pipe in, out, err;
        const pid_t pid = startProgram({in.read, out.write, err.write});
        in.closeRead();
        out.closeWrite();
        err.closeWrite();
        ASSERT_EQ(write(in.write, input, strlen(input)), static_cast<ssize_t>(strlen(input)));
        std::string seen;
        EXPECT_TRUE(readUntil(out.read, seen, "\n")) << input << ": " << seen;
        EXPECT_TRUE(exitedWithZero(waitFor(pid))) << input;
    }
}

TEST(Program, ClosedStandardInput) {
    Pipe out, err;
    const pid_t pid = startProgram({-1, out.write, err.write});
    out.closeWrite();
    err.closeWrite();
    EXPECT_EQ(readToEnd(out.read), transcript(kHeadY + "0"));
    EXPECT_EQ(readToEnd(err.read), "");
    EXPECT_TRUE(exitedWithZero(waitFor(pid)));
}

// Output that cannot be written is no reason to fail or to say anything.
TEST(Program, OutputErrorsLeaveTheExitStatusAlone) {
    enum Where { Closed, Full, Broken };
    for (const Where where : {Closed, Full, Broken}) {
        Pipe in, out, err;
        int target = -1;
        if (where == Full) target = open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (where == Broken) {
            out.closeRead();  // nobody will ever read this pipe
            target = out.write;
        }
        const pid_t pid = startProgram({in.read, target, err.write});
        in.closeRead();
        err.closeWrite();
        if (where == Full) close(target);
        out.closeWrite();
        ASSERT_EQ(write(in.write, "1 0 4 1\n", 8), 8);
        in.closeWrite();
        const int status = waitFor(pid);
        EXPECT_TRUE(exitedWithZero(status)) << "case " << where << ": status " << status;
        EXPECT_EQ(readToEnd(err.read), "") << "case " << where;
    }
}

// Input far larger than any buffer costs time, never memory. The child of a large test
// process starts out with that process's footprint, so the peak is taken by
// /usr/bin/time, which starts the program from a small process of its own.
TEST(Program, HugeInputInConstantMemory) {
    constexpr std::size_t kSize = std::size_t{64} << 20;
    const struct {
        const char* label;
        std::string input;
        std::string result;
    } rows[] = {
        {"64 MiB of digits", "1" + std::string(kSize, '0') + "e-67108864 2 3 5\n", kHeadY + "1.5 * x + 0.5"},
        {"64 MiB of blanks", std::string(kSize, ' ') + "1 0 4 1\n", kHeadY + "0.333333 * x + -0.333333"},
    };
    const std::string peakFile = testing::TempDir() + "retta_peak_memory";
    for (const auto& row : rows) {
        const RunResult run = runWithInput(row.input, {"/usr/bin/time", "-f", "%M", "-o", peakFile, RETTA_EXE});
        EXPECT_EQ(run.out, transcript(row.result)) << row.label;
        EXPECT_TRUE(exitedWithZero(run.status)) << row.label;
#ifndef RETTA_SANITIZE
        std::ifstream report(peakFile);
        long peakKiB = -1;
        report >> peakKiB;
        EXPECT_GT(peakKiB, 0) << row.label;
        EXPECT_LT(peakKiB, 4096) << row.label;
#endif
    }
}

}  // namespace
