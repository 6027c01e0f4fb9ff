// Two desks of two users, members of one group, on a folder that the group shares: what each desk does runs in a
// child process with that user's own credentials (his own group first, the shared one beside it) under umask 022.
#pragma once

#include "base/error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo::desks {

inline constexpr gid_t sharedGroup = 3000;
inline constexpr uid_t deskA = 65533;
inline constexpr uid_t deskB = 65534;

/// Why two users cannot be tried on this machine, or nothing.
inline std::optional<std::string> cannotChangeUser()
{
    if (::geteuid() != 0)
        return "the tests do not run as the superuser, the only one who may take another's credentials";
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {sharedGroup};
        _exit(::setgroups(1, groups) == 0 && ::setresgid(deskA, deskA, deskA) == 0 &&
                      ::setresuid(deskA, deskA, deskA) == 0
                  ? 0
                  : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "this machine does not let a process change its user";
    return std::nullopt;
}

/// Runs `work` as `user` in a child process and answers what it reports: empty when all went well, else the fault
/// (an `Error` or other exception that it threw is reported in its words).
inline std::string asDesk(uid_t user, const std::function<std::string()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string said;
        const gid_t groups[] = {sharedGroup};
        if (::setgroups(1, groups) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0) {
            said = "the desk's credentials could not be taken";
        } else {
            ::umask(022);
            try {
                said = work();
            } catch (const Error& error) {
                said = error.message().toStdString();
            } catch (const std::exception& error) {
                said = error.what();
            }
        }
        if (!said.empty()) static_cast<void>(::write(channel[1], said.data(), said.size()));
        _exit(0);
    }
    ::close(channel[1]);
    std::string said;
    char part[4096];
    for (ssize_t got; (got = ::read(channel[0], part, sizeof part)) > 0;) said.append(part, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the desk's process died: " + said;
    return said;
}

/// Gives `folder` and all in it to the shared group: files `0664`, folders `mode` (`0775`, or `02775` with the
/// set-group bit), and lets every user pass through the folders above it.
inline void share(const QString& folder, mode_t mode)
{
    for (QString above = QFileInfo(folder).absolutePath(); above != "/"; above = QFileInfo(above).absolutePath()) {
        struct stat status {};
        if (::stat(QFile::encodeName(above).constData(), &status) == 0)
            ::chmod(QFile::encodeName(above).constData(), (status.st_mode & 07777) | 0011);
    }
    const auto give = [](const QString& path, mode_t to) {
        const QByteArray name = QFile::encodeName(path);
        static_cast<void>(::lchown(name.constData(), 0, sharedGroup));
        static_cast<void>(::chmod(name.constData(), to));
    };
    give(folder, mode);
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (!entry.isSymLink()) give(entry.filePath(), entry.isDir() ? mode : 0664);
    }
}

/// What the desk may not open for writing of the files in `folder` and below, and in what folder there it may not
/// make a file: empty when it may do all of it.
inline std::string whatCannotBeWritten(const QString& folder)
{
    std::string refused;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    QStringList folders{folder};
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.isSymLink()) continue;
        if (entry.isDir()) {
            folders << entry.filePath();
            continue;
        }
        const int opened = ::open(QFile::encodeName(entry.filePath()).constData(), O_RDWR | O_CLOEXEC);
        if (opened < 0) refused += entry.filePath().toStdString() + ": " + std::strerror(errno) + "\n";
        if (opened >= 0) ::close(opened);
    }
    for (const QString& each : folders) {
        const QString probe = each + "/.desk-probe";
        const int made = ::open(QFile::encodeName(probe).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (made < 0) refused += each.toStdString() + " (a new file): " + std::strerror(errno) + "\n";
        if (made >= 0) {
            ::close(made);
            ::unlink(QFile::encodeName(probe).constData());
        }
    }
    return refused;
}

}  // namespace talvo::desks
