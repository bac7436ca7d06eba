// The built program end to end, through pipes.
#include "child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const std::string kPrompt1 = "Inserisci le coordinate del primo punto per cui passa la retta (x y):  ";
const std::string kPrompt2 = "Inserisci le coordinate del secondo punto per cui passa la retta (x y):  ";
const std::string kHeadY = "La retta che passa per i due punti ha equazione:  y = ";
const std::string kHeadX = "La retta che passa per i due punti ha equazione:  x = ";

std::string transcript(const std::string& result) { return kPrompt1 + kPrompt2 + result + "\n"; }

bool exitedWithZero(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

struct DialogueCase {
    const char* label;
    std::string input;
    std::string result;
};

const DialogueCase kDialogueCases[] = {
    {"vertical", "0 1\n0 5\n", kHeadX + "0"},
    {"horizontal", "1 2\n3 2\n", kHeadY + "2"},
    {"same point twice", "1 2\n1 2\n", kHeadY + "2"},
    {"diagonal", "0 0\n1 1\n", kHeadY + "1 * x + 0"},
    {"falling", "1 1\n2 -1\n", kHeadY + "-2 * x + 3"},
    {"negative intercept keeps its sign", "0 -3\n1 -1\n", kHeadY + "2 * x + -3"},
    {"thirds", "1 0\n4 1\n", kHeadY + "0.333333 * x + -0.333333"},
    {"all on one line", "1 1 2 2\n", kHeadY + "1 * x + 0"},
    {"one number per line", "\n1\n\n1\n2\n2", kHeadY + "1 * x + 0"},
    {"windows line ends", "1 0\r\n4 1\r\n", kHeadY + "0.333333 * x + -0.333333"},
    {"comma stops the reading", "1,5 2\n", kHeadY + "0"},
    {"comma after the first point", "3 4\n1,5 9\n", kHeadY + "2 * x + -2"},
    {"letters", "abc\n", kHeadY + "0"},
    {"bare exponent", "2 1e 5 5\n", kHeadY + "0.5 * x + 0"},
    {"ends early", "2 3 4", kHeadY + "-1.5 * x + 6"},
    {"ends after one point", "2 3", kHeadY + "1.5 * x + 0"},
    {"nothing at all", "", kHeadY + "0"},
    {"large numbers print in exponent form", "0 0 1 1234567\n", kHeadY + "1.23457e+06 * x + 0"},
    {"tiny slope collapses to horizontal", "0 0 1e30 1e-20\n", kHeadY + "0"},
    {"subnormal slope", "0 0 1 1e-40\n", kHeadY + "9.99995e-41 * x + 0"},
    {"overflowing coordinate", "1e39 1\n2 3\n", kHeadY + "0"},
    {"overflowing slope is vertical", "1 -3e38 1.0000001 3e38\n", kHeadX + "1"},
    {"overflowing intercept", "1.7014118e38 1.7014118e38 8.507059e37 2.5521178e38\n", kHeadY + "-1 * x + inf"},
    {"negative zero prints as zero", "-0 -5 -0 5\n", kHeadX + "0"},
    {"random bytes", std::string("\x00\xff\x1b[A\x7f", 6), kHeadY + "0"},
    {"ctrl-z ends the input", "1 1\x1a 2 2\n", kHeadY + "1 * x + 0"},
};

TEST(Program, Dialogues) {
    for (const DialogueCase& c : kDialogueCases) {
        const RunResult run = runWithInput(c.input);
        EXPECT_EQ(run.out, transcript(c.result)) << c.label;
        EXPECT_EQ(run.err, "") << c.label;
        EXPECT_TRUE(exitedWithZero(run.status)) << c.label << ": status " << run.status;
    }
}

TEST(Program, ArgumentsAreIgnored) {
    const RunResult run = runWithInput("1 0 4 1\n", {"--help", "-v", "2"});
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

}  // namespace
