// Another user of the group that shares the books, in a child process with that user's credentials: what a colleague
// at another desk may do to the folders that the group writes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace talvo {

inline constexpr uid_t peerUser = 65533;
inline constexpr gid_t sharedGroup = 3000;

/// Runs `work` in a child that is `peerUser` of `sharedGroup` alone; its failure is the test's. False where this
/// process cannot give a child another user's credentials, which the caller skips in words.
inline bool asPeer(const std::function<bool()>& work)
{
    constexpr int cannotChangeUser = 77;
    const pid_t child = fork();
    if (child == 0) {
        const gid_t groups[] = {sharedGroup};
        if (::setgroups(1, groups) != 0 || ::setresgid(sharedGroup, sharedGroup, sharedGroup) != 0 ||
            ::setresuid(peerUser, peerUser, peerUser) != 0)
            _exit(cannotChangeUser);
        _exit(work() ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == cannotChangeUser) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the peer's work failed: " << status;
    return true;
}

/// Lays a new file, by the system's calls alone, as a child may after a fork.
inline bool layFile(const QString& path, const QByteArray& bytes)
{
    const int made = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
    const bool written = made >= 0 && ::write(made, bytes.constData(), size_t(bytes.size())) == bytes.size();
    if (made >= 0) ::close(made);
    return written;
}

/// A folder by device and file number, as anyone who may pass through the folder above it can read them.
inline QByteArray identityText(const QString& folder)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0) << folder.toStdString();
    return QByteArray::number(status.st_dev) + ':' + QByteArray::number(status.st_ino);
}

/// Lets the peer reach `folder` and write in it as one of its group.
inline void shareWithGroup(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    std::ignore = ::chown(path.constData(), uid_t(-1), sharedGroup);
    ::chmod(path.constData(), 02775);
}

}  // namespace talvo
