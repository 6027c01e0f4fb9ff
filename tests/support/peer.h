// A colleague at another desk: another user of the books' group, who may write in the shared books folder but may
// not read the user's own folders. What he does runs in a child process with his own credentials.
#pragma once

#include <QFile>
#include <QString>

#include <functional>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {

constexpr uid_t peerUser = 65534;
constexpr gid_t peerGroup = 3000;

/// Only a process of root's may take on another user's credentials.
inline bool canActAsPeer()
{
    return ::geteuid() == 0;
}

#define SKIP_UNLESS_PEER_CAN_ACT()                                                                                     \
    if (!::talvo::canActAsPeer())                                                                                      \
    GTEST_SKIP() << "This machine cannot run a process as another user, which the test needs to lay a colleague's "    \
                    "files."

/// Runs `act` as the colleague, and answers what it answered there.
inline bool asPeer(const std::function<bool()>& act)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {peerGroup};
        if (::setgroups(1, groups) != 0 || ::setresgid(peerGroup, peerGroup, peerGroup) != 0 ||
            ::setresuid(peerUser, peerUser, peerUser) != 0)
            ::_exit(2);
        ::_exit(act() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The colleague lays a link at `at` to `target`.
inline bool peerLinks(const QString& target, const QString& at)
{
    const QByteArray from = QFile::encodeName(target), to = QFile::encodeName(at);
    return asPeer([&] { return ::symlink(from.constData(), to.constData()) == 0; });
}

/// Makes `folder` one that the colleague's group may write in.
inline void letPeerWrite(const QString& folder)
{
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), -1, peerGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02775), 0);
}

/// Makes `books` a folder that the colleague's group may write in, and the folders above it up to `root` passable.
inline void shareWithPeer(const QString& books, const QString& root)
{
    letPeerWrite(books);
    for (QString above = books.section('/', 0, -2); above.startsWith(root) && !above.isEmpty();
         above = above.section('/', 0, -2))
        ASSERT_EQ(::chmod(QFile::encodeName(above).constData(), 0711), 0);
}

/// A folder of the user's own that no one else may read, with `file` in it holding `bytes`.
inline QString privateFolder(const QString& path, const QString& file, const QByteArray& bytes)
{
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    QFile secret(path + '/' + file);
    EXPECT_TRUE(secret.open(QIODevice::WriteOnly) && secret.write(bytes) == bytes.size());
    return path;
}

}  // namespace talvo
