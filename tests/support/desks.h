// Two desks of two users, members of one group, on a folder that the group shares: what each desk does runs in a
// child process with that user's own credentials (his own group first, the shared one beside it) under umask 022, or
// another that the test gives. A third user, outside the group, works the same way. The tests' folders lie in a
// scratch folder of their own that every user may pass through, so that no folder above it is changed for them.
#pragma once

#include "base/error.h"
#include "support/child_checks.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QThreadPool>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace talvo::desks {

inline constexpr gid_t sharedGroup = 3000;
inline constexpr uid_t deskA = 65533;
inline constexpr uid_t deskB = 65534;
/// A user who is no member of the shared group: his own group is all he has.
inline constexpr uid_t outsider = 65532;

/// The folders that every user may pass through, from `folder` up to `/`.
inline bool everyoneMayPass(const QString& folder)
{
    for (QString at = QDir(folder).absolutePath();; at = QFileInfo(at).absolutePath()) {
        struct stat status {};
        if (::stat(QFile::encodeName(at).constData(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
        if (at == "/") return true;
    }
}

/// The tests' scratch folder, made as they begin and removed as they end: in the tests' temporary folder where every
/// user may pass through it and the folders above it, else in the system's. The temporary folder of every test and
/// of every desk is then within it, and every user may make files there as in the system's. None where the tests do not
/// run as the superuser, or no such folder is found.
class Scratch : public testing::Environment {
public:
    static const QString& folder() { return path(); }

    void SetUp() override
    {
        if (::geteuid() != 0) return;
        for (const QString& base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
            if (!everyoneMayPass(base)) continue;
            QByteArray made = QFile::encodeName(base + "/talvo-desks-XXXXXX");
            if (!::mkdtemp(made.data()) || ::chmod(made.constData(), 01777) != 0) continue;
            path() = QFile::decodeName(made);
            earlier_ = qgetenv("TMPDIR");
            hadEarlier_ = qEnvironmentVariableIsSet("TMPDIR");
            qputenv("TMPDIR", made);
            return;
        }
    }
    void TearDown() override
    {
        if (path().isEmpty()) return;
        QDir(path()).removeRecursively();
        path().clear();
        if (hadEarlier_)
            qputenv("TMPDIR", earlier_);
        else
            qunsetenv("TMPDIR");
    }

private:
    static QString& path()
    {
        static QString made;
        return made;
    }
    QByteArray earlier_;
    bool hadEarlier_ = false;
};

inline testing::Environment* const scratch = testing::AddGlobalTestEnvironment(new Scratch);

/// Why two users cannot be tried on this machine, or nothing.
inline std::optional<std::string> cannotChangeUser()
{
    if (::geteuid() != 0)
        return "the tests do not run as the superuser, the only one who may take another's credentials";
    if (Scratch::folder().isEmpty())
        return "no folder lets every user pass through it to the tests' folders, neither the tests' temporary folder "
               "nor the system's";
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {sharedGroup};
        _exit(::setgroups(1, groups) == 0 && ::setresgid(deskA, deskA, deskA) == 0 &&
                      ::setresuid(deskA, deskA, deskA) == 0
                  ? 0
                  : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "this machine does not let a process change its user";
    return std::nullopt;
}

/// A desk at work: `work` runs as `user` in a child process from the start, under the umask `mask`, beside this
/// process and any other desk, until `result` waits for what it reports. Each check that fails in its work fails the
/// current test here too, at the check's own place.
class Desk {
public:
    Desk(uid_t user, const std::function<std::string()>& work, mode_t mask = 022)
    {
        // The child has only the thread that forks it, while the pool of threads would count on those it had: they are
        // let go first, and the child starts its own as it needs them.
        QThreadPool::globalInstance()->waitForDone();
        int channel[2];
        if (::pipe(channel) != 0) {
            answer_ = "no pipe";
            return;
        }
        child_ = forkChecked();
        if (child_ == 0) {
            ::close(channel[0]);
            std::string said;
            const gid_t groups[] = {user == outsider ? gid_t(user) : sharedGroup};
            if (::setgroups(1, groups) != 0 || ::setresgid(user, user, user) != 0 ||
                ::setresuid(user, user, user) != 0) {
                said = "the desk's credentials could not be taken";
            } else {
                ::umask(mask);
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
        if (child_ < 0) {
            ::close(channel[0]);
            answer_ = "no child process for the desk";
            return;
        }
        said_ = channel[0];
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;
    ~Desk() { static_cast<void>(result()); }

    /// Waits for the desk to end, and answers what it reported: empty when all went well, else the fault (an `Error`
    /// or other exception that it threw is reported in its words).
    std::string result()
    {
        if (answer_) return *answer_;
        std::string said;
        char part[4096];
        for (ssize_t got; (got = ::read(said_, part, sizeof part)) > 0;) said.append(part, static_cast<size_t>(got));
        ::close(said_);
        int status = 0;
        const bool ended = waitChecked(std::exchange(child_, 0), &status) > 0 && WIFEXITED(status);
        answer_ = ended ? said : "the desk's process died: " + said;
        return *answer_;
    }

private:
    pid_t child_ = 0;
    int said_ = -1;
    std::optional<std::string> answer_;
};

/// Runs `work` as `user` in a child process under the umask `mask` and answers what it reports: empty when all went
/// well, else the fault (an `Error` or other exception that it threw is reported in its words).
inline std::string asDesk(uid_t user, const std::function<std::string()>& work, mode_t mask = 022)
{
    return Desk(user, work, mask).result();
}

/// Lays, as `user`, a link at `at` to `target`: empty when it is laid, else the fault.
inline std::string linkAs(uid_t user, const QString& target, const QString& at)
{
    const QByteArray from = QFile::encodeName(target), to = QFile::encodeName(at);
    return asDesk(user, [&]() -> std::string {
        if (::symlink(from.constData(), to.constData()) == 0) return {};
        return to.toStdString() + ": " + std::strerror(errno);
    });
}

/// Lays a new file at `path` that holds `bytes`, by the system's calls alone, as a desk's work may after its fork:
/// empty when it is laid, else the fault.
inline std::string layFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int made = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
    if (made < 0) return name.toStdString() + ": " + std::strerror(errno);
    const bool written = ::write(made, bytes.constData(), size_t(bytes.size())) == bytes.size();
    const int fault = errno;
    ::close(made);
    return written ? std::string() : name.toStdString() + " (writing): " + std::strerror(fault);
}

/// Lets every user pass through the folders above `path` within the scratch folder, the tests' own; those above the
/// scratch folder, which lets every user pass, are left as they are.
inline void letPass(const QString& path)
{
    const QString scratch = Scratch::folder();
    if (scratch.isEmpty()) return;
    for (QString above = QFileInfo(path).absolutePath(); above.startsWith(scratch + '/');
         above = QFileInfo(above).absolutePath()) {
        struct stat status {};
        if (::stat(QFile::encodeName(above).constData(), &status) == 0)
            ::chmod(QFile::encodeName(above).constData(), (status.st_mode & 07777) | 0011);
    }
}

/// Gives `folder` and all in it to the shared group: files `0664`, folders `mode` (`0775`, or `02775` with the
/// set-group bit), and lets every user pass through the folders above it.
inline void share(const QString& folder, mode_t mode)
{
    letPass(folder);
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

/// Lets the desks reach `folder` and make files in it, while what lies in it keeps its owner and rights: the folder
/// alone is given to the shared group, its owner kept, as `02775`, so that what is made there is the group's. False
/// where it could not be given.
inline bool letWrite(const QString& folder)
{
    letPass(folder);
    const QByteArray name = QFile::encodeName(folder);
    return ::chown(name.constData(), uid_t(-1), sharedGroup) == 0 && ::chmod(name.constData(), 02775) == 0;
}

/// A folder of the user's own at `path`, which no one else may read, with `file` in it holding `bytes`.
inline QString privateFolder(const QString& path, const QString& file, const QByteArray& bytes)
{
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    QFile secret(path + '/' + file);
    EXPECT_TRUE(secret.open(QIODevice::WriteOnly) && secret.write(bytes) == bytes.size()) << path.toStdString();
    return path;
}

/// A folder by device and file number, as anyone who may pass through the folder above it can read them.
inline QByteArray identityText(const QString& folder)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0) << folder.toStdString();
    return QByteArray::number(status.st_dev) + ':' + QByteArray::number(status.st_ino);
}

// The system's access lists, as the kernel keeps them in these two attributes: a version, then entries of a kind, the
// rights and whose they are, in order of kind and then of id.
inline constexpr char accessList[] = "system.posix_acl_access";
inline constexpr char defaultList[] = "system.posix_acl_default";
struct AclEntry {
    quint16 kind, rights;
    quint32 id;
    bool operator==(const AclEntry&) const = default;
};
enum AclKind : quint16 {
    ownerEntry = 1,
    userEntry = 2,
    groupEntry = 4,
    namedGroupEntry = 8,
    maskEntry = 0x10,
    otherEntry = 0x20
};
inline constexpr quint32 noId = 0xFFFFFFFF;

/// Gives `path` the list of `entries`, in their order, as its `list` (`accessList` or `defaultList`): false, with the
/// system's error in `errno`, where it cannot be given (a file system that keeps no access lists).
inline bool setAcl(const QString& path, const std::vector<AclEntry>& entries, const char* list = accessList)
{
    QByteArray bytes(4 + 8 * static_cast<qsizetype>(entries.size()), '\0');
    qToLittleEndian<quint32>(2, bytes.data());
    for (size_t i = 0; i < entries.size(); ++i) {
        qToLittleEndian(entries[i].kind, bytes.data() + 4 + 8 * i);
        qToLittleEndian(entries[i].rights, bytes.data() + 6 + 8 * i);
        qToLittleEndian(entries[i].id, bytes.data() + 8 + 8 * i);
    }
    return ::setxattr(QFile::encodeName(path).constData(), list, bytes.constData(), bytes.size(), 0) == 0;
}

/// The entries of the access list of `path`: none where it has none.
inline std::vector<AclEntry> aclOf(const QString& path)
{
    QByteArray list(4096, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), accessList, list.data(), list.size());
    std::vector<AclEntry> entries;
    for (ssize_t at = 4; at + 8 <= size; at += 8)
        entries.push_back({qFromLittleEndian<quint16>(list.constData() + at),
                           qFromLittleEndian<quint16>(list.constData() + at + 2),
                           qFromLittleEndian<quint32>(list.constData() + at + 4)});
    return entries;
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

/// Leaves `folder` and all in it to `owner` alone to write: they are his and the shared group's, files `0644` and
/// folders `02755`, so that the other desk may read them and write none of them.
inline void leaveTo(uid_t owner, const QString& folder)
{
    const auto give = [owner](const QString& path, mode_t mode) {
        const QByteArray name = QFile::encodeName(path);
        EXPECT_EQ(::lchown(name.constData(), owner, sharedGroup), 0) << path.toStdString();
        EXPECT_EQ(::chmod(name.constData(), mode), 0) << path.toStdString();
    };
    give(folder, 02755);
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (!entry.isSymLink()) give(entry.filePath(), entry.isDir() ? 02755 : 0644);
    }
}

/// Copies the program directory `program`, with its books, into `to`, gives it all to the shared group, and leaves the
/// books to `deskA` alone to write, as a colleague's that the other desk may only read. Answers the books' folder.
inline QString shareWithAReader(const QString& program, const QString& to)
{
    QDirIterator entries(program, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo file(entries.next());
        const QString copy = QDir(to).filePath(QDir(program).relativeFilePath(file.filePath()));
        QDir().mkpath(QFileInfo(copy).path());
        EXPECT_TRUE(QFile::copy(file.filePath(), copy)) << copy.toStdString();
    }
    share(to, 02775);
    leaveTo(deskA, QDir(to).filePath("Books"));
    return QDir(to).filePath("Books");
}

}  // namespace talvo::desks
