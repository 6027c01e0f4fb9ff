#include "support/child_checks.h"

#include "support/desks.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace talvo {
namespace {

/// Two checks that fail, each saying its own line.
void failsBothWays()
{
    EXPECT_EQ(1 + 1, 3) << "a sum in the child, at line " << __LINE__;
    ASSERT_TRUE(false) << "a fatal check in the child, at line " << __LINE__;
}

/// Waits for `child`, keeping in `recorded` what is recorded here meanwhile; the reporter is set only after its fork,
/// as the child would otherwise keep its checks to itself in the copy it inherits.
void waitRecording(pid_t child, int& status, testing::TestPartResultArray& recorded)
{
    const testing::ScopedFakeTestPartResultReporter catching(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &recorded);
    waitChecked(child, &status);
}

// Each check that fails in the child fails the test here, at its own place and fatal where it was, even where the
// child is killed after it.
TEST(ChildChecks, AChildsFailedChecksFailTheTestAtTheirOwnPlace)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "ending of itself");
        const pid_t child = forkChecked();
        if (child == 0) {
            failsBothWays();
            if (killed) ::raise(SIGKILL);
            _exit(0);
        }
        ASSERT_GT(child, 0);
        int status = -1;
        testing::TestPartResultArray recorded;
        waitRecording(child, status, recorded);
        EXPECT_EQ(WIFSIGNALED(status) != 0, killed);
        ASSERT_EQ(recorded.size(), 2);
        const testing::TestPartResult &sum = recorded.GetTestPartResult(0), &fatal = recorded.GetTestPartResult(1);
        EXPECT_EQ(sum.type(), testing::TestPartResult::kNonFatalFailure);
        EXPECT_STREQ(sum.file_name(), __FILE__);
        EXPECT_THAT(sum.message(),
                    testing::HasSubstr("a sum in the child, at line " + std::to_string(sum.line_number())));
        EXPECT_THAT(sum.message(), testing::HasSubstr("Expected equality"));
        EXPECT_EQ(fatal.type(), testing::TestPartResult::kFatalFailure);
        EXPECT_THAT(fatal.message(),
                    testing::HasSubstr("a fatal check in the child, at line " + std::to_string(fatal.line_number())));
    }
}

// A child's own child tells its checks to its parent, which tells them on: each reaches the test once. What had
// failed before its fork is none of the grandchild's.
TEST(ChildChecks, TheChecksOfAChildsChildReachTheTestOnceAndPassingOnesNotAtAll)
{
    const pid_t child = forkChecked();
    if (child == 0) {
        EXPECT_TRUE(false) << "the child's own check";
        const pid_t grandchild = forkChecked();
        if (grandchild == 0) {
            const bool cleanAtFork = !failedSinceFork();
            EXPECT_TRUE(false) << "the grandchild's check";
            _exit(cleanAtFork && failedSinceFork() ? 0 : 1);
        }
        EXPECT_TRUE(true);
        int status = -1;
        waitChecked(grandchild, &status);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
    }
    int status = -1;
    testing::TestPartResultArray recorded;
    waitRecording(child, status, recorded);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(recorded.size(), 2);
    EXPECT_THAT(recorded.GetTestPartResult(0).message(), testing::HasSubstr("the child's own check"));
    EXPECT_THAT(recorded.GetTestPartResult(1).message(), testing::HasSubstr("the grandchild's check"));
}

TEST(ChildChecks, ACheckThatFailsInADesksWorkFailsTheTest)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << *why;
    desks::Desk desk(desks::deskA, [] {
        EXPECT_EQ(::geteuid(), 0u) << "the desk's own user";
        return std::string();
    });
    testing::TestPartResultArray recorded;
    std::string said;
    {
        const testing::ScopedFakeTestPartResultReporter catching(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &recorded);
        said = desk.result();
    }
    EXPECT_EQ(said, "");
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_THAT(recorded.GetTestPartResult(0).message(), testing::HasSubstr("the desk's own user"));
}

}  // namespace
}  // namespace talvo
