#include "support/child_checks.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Each failed check as a record: its head, then the file's name and the message.
struct Head {
    std::uint32_t fatal;
    std::int32_t line;
    std::uint32_t fileSize;
    std::uint32_t messageSize;
};

/// The file of each child not yet waited for, into which it writes its failed checks.
std::map<pid_t, int>& childFiles()
{
    static std::map<pid_t, int> files;
    return files;
}

/// This process, where `forkChecked` made it, and the checks that have failed in it since.
pid_t forkedAs = 0;
int failedInChild = 0;

/// In a child, writes each check that fails in it to `file`; not in a process it forks in turn, which has its own.
class Sender : public testing::EmptyTestEventListener {
public:
    explicit Sender(int file) : file_(file), own_(::getpid()) {}

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (::getpid() != own_ || !result.failed()) return;
        ++failedInChild;
        const std::string file = result.file_name() ? result.file_name() : "";
        const std::string message = result.message();
        const Head head{result.fatally_failed(), result.line_number(), std::uint32_t(file.size()),
                        std::uint32_t(message.size())};
        std::string record(reinterpret_cast<const char*>(&head), sizeof head);
        record += file + message;
        for (size_t written = 0; written < record.size();) {
            const ssize_t done = ::write(file_, record.data() + written, record.size() - written);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) return;
            written += size_t(done);
        }
    }

private:
    int file_;
    pid_t own_;
};

/// Fails the current test with each check recorded in `file` by the process `child`.
void recordFailures(pid_t child, int file)
{
    std::string records;
    char part[4096];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(file, part, sizeof part, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        records.append(part, size_t(got));
        at += got;
    }
    const std::string from = "in the child process " + std::to_string(child) + ":\n";
    for (size_t at = 0; at < records.size();) {
        Head head{};
        if (records.size() - at < sizeof head) {
            ADD_FAILURE() << from << "a failed check whose record was cut off";
            return;
        }
        std::memcpy(&head, records.data() + at, sizeof head);
        at += sizeof head;
        if (records.size() - at < size_t(head.fileSize) + head.messageSize) {
            ADD_FAILURE() << from << "a failed check whose record was cut off";
            return;
        }
        const std::string name = records.substr(at, head.fileSize);
        const std::string message = records.substr(at + head.fileSize, head.messageSize);
        at += size_t(head.fileSize) + head.messageSize;
        const char* const where = name.empty() ? nullptr : name.c_str();
        if (head.fatal)
            [&] { GTEST_FAIL_AT(where, head.line) << from << message; }();
        else
            ADD_FAILURE_AT(where, head.line) << from << message;
    }
}

}  // namespace

pid_t forkChecked()
{
    const int file = ::memfd_create("failed-checks", MFD_CLOEXEC);
    if (file < 0) {
        ADD_FAILURE() << "no file for the checks of a child process: " << std::strerror(errno);
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Those of the parent's other children are none of this one's.
        for (const auto& [other, theirs] : childFiles()) ::close(theirs);
        childFiles().clear();
        forkedAs = ::getpid();
        failedInChild = 0;
        testing::UnitTest::GetInstance()->listeners().Append(new Sender(file));
        return 0;
    }
    if (child < 0) {
        const int fault = errno;
        ::close(file);
        errno = fault;
        return child;
    }
    childFiles()[child] = file;
    return child;
}

pid_t waitChecked(pid_t child, int* status, int options)
{
    int ending = 0;
    pid_t ended = -1;
    while ((ended = ::waitpid(child, &ending, options)) < 0 && errno == EINTR) {
    }
    if (status) *status = ending;
    if (ended != child || !(WIFEXITED(ending) || WIFSIGNALED(ending))) return ended;
    if (const auto found = childFiles().find(child); found != childFiles().end()) {
        const int file = found->second;
        childFiles().erase(found);
        recordFailures(child, file);
        ::close(file);
    }
    return ended;
}

bool failedSinceFork()
{
    return forkedAs == ::getpid() ? failedInChild > 0 : testing::Test::HasFailure();
}

}  // namespace talvo
