// What may lie at a name that the program reads, where a plain file is meant: a pipe, a link to a device that never
// ends, a folder or a file too large to be what it names; and a way of running a reader on it that cannot hold the
// tests up, however the reader behaves.
#pragma once

#include "support/child_checks.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {

enum class Hostile { Pipe, DeviceLink, Folder, Oversize };

inline const char* nameOf(Hostile kind)
{
    switch (kind) {
    case Hostile::Pipe: return "a pipe";
    case Hostile::DeviceLink: return "a link to /dev/zero";
    case Hostile::Folder: return "a folder";
    case Hostile::Oversize: return "an oversize file";
    }
    return "";
}

/// Takes away whatever lies at `path`, a link itself and not what it leads to; a folder only when it is empty.
inline void removeHostile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0) return;
    if (S_ISDIR(status.st_mode))
        ::rmdir(name.constData());
    else
        ::unlink(name.constData());
}

/// Lays `kind` at `path`; an oversize file is one byte more than `most`, and takes no room on the disk.
inline void layHostile(const QString& path, Hostile kind, qint64 most)
{
    const QByteArray name = QFile::encodeName(path);
    removeHostile(path);
    switch (kind) {
    case Hostile::Pipe: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0) << path.toStdString(); break;
    case Hostile::DeviceLink: ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0) << path.toStdString(); break;
    case Hostile::Folder: ASSERT_EQ(::mkdir(name.constData(), 0700), 0) << path.toStdString(); break;
    case Hostile::Oversize: {
        const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0) << path.toStdString();
        ASSERT_EQ(::ftruncate(file, most + 1), 0);
        ::close(file);
        break;
    }
    }
}

/// The answer of `reader`, run in a process of its own: what it said, or, where it waited on a pipe or read without
/// end, a line saying so once `seconds` have passed or its memory ran out. The bound only ends a reader that would
/// otherwise never answer; one that answers does so at once.
inline QString answerOf(const std::function<QString()>& reader, unsigned seconds = 120)
{
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe for the answer";
    const pid_t child = forkChecked();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(seconds);
#if !defined(__SANITIZE_ADDRESS__)
        // A reader that reads a device without end meets this bound long before the machine runs out of memory.
        const rlim_t room = rlim_t(4) << 30;
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        QByteArray said;
        try {
            said = reader().toUtf8();
        } catch (const std::exception& failure) {
            said = QByteArray("(thrown) ") + failure.what();
        }
        for (qsizetype written = 0; written < said.size();) {
            const ssize_t done = ::write(channel[1], said.constData() + written, said.size() - written);
            if (done <= 0) break;
            written += done;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        return "no process for the reader";
    }
    QByteArray said;
    char block[4096];
    for (ssize_t got; (got = ::read(channel[0], block, sizeof block)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        said.append(block, got);
    }
    ::close(channel[0]);
    int status = 0;
    waitChecked(child, &status);
    if (WIFSIGNALED(status))
        return QString("no answer: the reader was stopped by signal %1, having waited or read without end")
            .arg(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QString("no answer: the reader ended with status %1").arg(WEXITSTATUS(status));
    return QString::fromUtf8(said);
}

/// For a reader that must run in the test's own process, as a window does: opens the other end of the pipe at `path`
/// if the reader still waits on it after `seconds`, so that a reader that would wait for ever ends, and the test
/// fails, rather than holding the tests up. One that does not wait is never hurried.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path, int seconds = 120)
        : thread_([this, path = QFile::encodeName(path), seconds] {
              std::unique_lock lock(mutex_);
              if (ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) return;
              const int writer = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (writer >= 0) {
                  waited_ = true;
                  ::close(writer);
              }
          })
    {
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    ~PipeWatch() { finish(); }

    /// True when the reader was found waiting on the pipe.
    bool finish()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        if (thread_.joinable()) thread_.join();
        return waited_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    bool waited_ = false;
    std::thread thread_;
};

/// The words a reader of a plain file gives for `kind` at its name.
inline QString refusalOf(Hostile kind)
{
    switch (kind) {
    case Hostile::Pipe:
    case Hostile::DeviceLink: return "is a pipe or a device, not a file, and is not read.";
    case Hostile::Folder: return "is a folder, not a file, and is not read.";
    case Hostile::Oversize: return "is larger than";
    }
    return {};
}

}  // namespace talvo
