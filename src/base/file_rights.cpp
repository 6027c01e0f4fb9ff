#include "base/file_rights.h"

#include "base/staging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace talvo {
namespace {

// The system's access lists, as the kernel keeps them in these two attributes: a version, then entries of a kind, the
// rights and whose they are, in order of kind and then of id.
constexpr char accessList[] = "system.posix_acl_access";
constexpr char defaultList[] = "system.posix_acl_default";
constexpr quint32 listVersion = 2;
constexpr quint32 noId = 0xFFFFFFFF;
enum Kind : quint16 {
    ownerEntry = 0x01,
    userEntry = 0x02,
    groupEntry = 0x04,
    namedGroup = 0x08,
    mask = 0x10,
    other = 0x20
};

struct Entry {
    quint16 kind;
    quint16 rights;
    quint32 id;
};

std::vector<Entry> entriesOf(const QByteArray& list)
{
    std::vector<Entry> entries;
    for (qsizetype at = 4; at + 8 <= list.size(); at += 8)
        entries.push_back({qFromLittleEndian<quint16>(list.constData() + at),
                           qFromLittleEndian<quint16>(list.constData() + at + 2),
                           qFromLittleEndian<quint32>(list.constData() + at + 4)});
    return entries;
}

QByteArray listOf(std::vector<Entry> entries)
{
    std::ranges::sort(entries,
                      [](const Entry& a, const Entry& b) { return a.kind != b.kind ? a.kind < b.kind : a.id < b.id; });
    QByteArray list(4 + 8 * static_cast<qsizetype>(entries.size()), '\0');
    qToLittleEndian(listVersion, list.data());
    for (size_t i = 0; i < entries.size(); ++i) {
        char* at = list.data() + 4 + 8 * i;
        qToLittleEndian(entries[i].kind, at);
        qToLittleEndian(entries[i].rights, at + 2);
        qToLittleEndian(entries[i].id, at + 4);
    }
    return list;
}

/// Empty where the file has none; a list that grows while it is read is read again.
QByteArray attribute(const QByteArray& path, const char* name)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t wanted = ::lgetxattr(path.constData(), name, nullptr, 0);
        if (wanted <= 0) return {};
        QByteArray value(wanted, '\0');
        const ssize_t size = ::lgetxattr(path.constData(), name, value.data(), value.size());
        if (size >= 0) return value.left(size);
        if (errno != ERANGE) return {};
    }
    return {};
}

bool hasDefaultList(int folder)
{
    return ::fgetxattr(folder, defaultList, nullptr, 0) > 0;
}

QByteArray entryPath(int folder, const QByteArray& name)
{
    return "/proc/self/fd/" + QByteArray::number(folder) + '/' + name;
}

std::optional<struct stat> statusAt(int folder, const char* name)
{
    struct stat status {};
    if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return status;
}

/// The books' ledger, which every set of books has: in the folder, or in the folder above it for the folders that the
/// books keep (their notes, scans and backups). The file `made` is never its own: the ledger of new books is made
/// before any other of their tables, and takes the folder's rights.
std::optional<struct stat> booksTable(int folder, const struct stat& made)
{
    const auto in = [&](int at) -> std::optional<struct stat>
    {
        for (const char* name : {"TRAN.DBF", "tran.dbf", "Tran.dbf"})
            if (const auto status = statusAt(at, name);
                status && S_ISREG(status->st_mode) && (status->st_ino != made.st_ino || status->st_dev != made.st_dev))
                return status;
        return std::nullopt;
    };
    if (const auto found = in(folder)) return found;
    const int above = ::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (above < 0) return std::nullopt;
    const auto found = in(above);
    ::close(above);
    return found;
}

bool mayWrite(int folder, const QByteArray& name, const struct stat& status)
{
    if (status.st_uid == ::geteuid()) return (status.st_mode & S_IWUSR) != 0;
    return ::faccessat(folder, name.constData(), W_OK, AT_EACCESS) == 0;
}

/// An entry of the access list for the one who owned the file it replaces, where the group's rights leave him less
/// than he had; false where the file system keeps no access lists.
bool keepOwnersRights(int made, const struct stat& earlier, mode_t mode, const QByteArray& list)
{
    const quint16 his = (earlier.st_mode >> 6) & 7;
    std::vector<Entry> entries = entriesOf(list);
    // With an access list, the mode's group bits are its mask; the group's own rights are its entry's.
    quint16 groups = (mode >> 3) & 7;
    for (const Entry& entry : entries)
        if (entry.kind == groupEntry) groups &= entry.rights;
    if (earlier.st_uid == ::geteuid() || (his & ~groups) == 0) return true;
    if (entries.empty())
        entries = {{ownerEntry, quint16((mode >> 6) & 7), noId},
                   {groupEntry, quint16((mode >> 3) & 7), noId},
                   {other, quint16(mode & 7), noId}};
    std::erase_if(entries, [](const Entry& entry) { return entry.kind == mask; });
    const auto own = std::ranges::find_if(
        entries, [&](const Entry& entry) { return entry.kind == userEntry && entry.id == earlier.st_uid; });
    if (own == entries.end())
        entries.push_back({userEntry, his, static_cast<quint32>(earlier.st_uid)});
    else
        own->rights |= his;
    quint16 covered = 0;
    for (const Entry& entry : entries)
        if (entry.kind == userEntry || entry.kind == groupEntry || entry.kind == namedGroup) covered |= entry.rights;
    entries.push_back({mask, covered, noId});
    const QByteArray given = listOf(entries);
    return ::fsetxattr(made, accessList, given.constData(), given.size(), 0) == 0;
}

}  // namespace

std::optional<QString> giveSharedRights(int folder, const QString& name, int made, Made kind, const QString& shownAs)
{
    struct stat now {};
    if (::fstat(made, &now) != 0) return std::nullopt;
    const QByteArray systemName = QFile::encodeName(name);
    std::optional<struct stat> earlier = name.isEmpty() ? std::nullopt : statusAt(folder, systemName.constData());
    if (earlier && (!S_ISREG(earlier->st_mode) || earlier->st_ino == now.st_ino)) earlier.reset();
    if (earlier && !mayWrite(folder, systemName, *earlier))
        return QString("%1 is read-only for this user, and has been left as it is.").arg(shownAs);
    if (!earlier && hasDefaultList(folder)) return std::nullopt;

    const mode_t madeMode = now.st_mode & 0777;
    gid_t group = now.st_gid;
    mode_t mode = madeMode;
    if (earlier) {
        group = earlier->st_gid;
        mode = earlier->st_mode & 0777;
    } else if (const std::optional<struct stat> tables = booksTable(folder, now)) {
        group = tables->st_gid;
        mode = (madeMode & 0700) | (tables->st_mode & 070) | (madeMode & tables->st_mode & 07);
    } else if (struct stat around{}; ::fstat(folder, &around) == 0) {
        group = around.st_gid;
        mode = (madeMode & 0700) | (madeMode & around.st_mode & 077);
        if (around.st_mode & S_IWGRP) mode |= 060;
    }
    if (kind == Made::Folder) mode |= S_IXUSR | ((mode & S_IRGRP) ? S_IXGRP : 0) | ((mode & S_IROTH) ? S_IXOTH : 0);
    if (group != now.st_gid && ::fchown(made, static_cast<uid_t>(-1), group) != 0) mode &= ~070;
    // A folder keeps the set-group bit that the system gave it from the folder it is made in.
    if (kind == Made::Folder) mode |= now.st_mode & S_ISGID;
    // A share that keeps no modes of its own takes the file as it is.
    static_cast<void>(::fchmod(made, mode));
    if (!earlier) return std::nullopt;

    const QByteArray list = attribute(entryPath(folder, systemName), accessList);
    if (!list.isEmpty())
        static_cast<void>(::fsetxattr(made, accessList, list.constData(), list.size(), 0));
    else
        static_cast<void>(::fremovexattr(made, accessList));
    if (!keepOwnersRights(made, *earlier, mode, list))
        return QString("%1 cannot be written: its owner (user %2) could no longer write it, since the group's rights "
                       "are less than his and this folder keeps no access lists. It has been left as it is.")
            .arg(shownAs)
            .arg(earlier->st_uid);
    return std::nullopt;
}

std::optional<QString> giveSharedRights(const QString& path, int made, Made kind)
{
    const QFileInfo entry(path);
    const int folder = ::open(QFile::encodeName(entry.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return std::nullopt;
    std::optional<QString> refusal = giveSharedRights(folder, entry.fileName(), made, kind, path);
    ::close(folder);
    return refusal;
}

int makeFolderWithRights(int folder, const QString& name, const QString& shownAs,
                         const std::function<int(const QString& from, const QString& to)>& renameNew)
{
    const QByteArray target = QFile::encodeName(name);
    // Only a folder that this call made is ever removed again.
    const auto removed = [&](const QByteArray& at, int opened) {
        const int cause = errno;
        ::unlinkat(folder, at.constData(), AT_REMOVEDIR);
        if (opened >= 0) ::close(opened);
        errno = cause;
        return -1;
    };
    const auto made = [&](const QByteArray& at) {
        if (::mkdirat(folder, at.constData(), 0777) != 0) return -1;
        const int opened = ::openat(folder, at.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (opened < 0) return removed(at, -1);
        static_cast<void>(giveSharedRights(folder, name, opened, Made::Folder, shownAs));
        return opened;
    };
    const QString ownName = stagingName(name) + '-' + QString::number(::getpid()) + '-' +
                            QString::number(QRandomGenerator::global()->generate64(), 16);
    const QByteArray own = QFile::encodeName(ownName);
    const int opened = made(own);
    if (opened < 0) return -1;
    const int renamed = renameNew ? renameNew(ownName, name)
                                  : ::renameat2(folder, own.constData(), folder, target.constData(), RENAME_NOREPLACE);
    if (renamed == 0) return opened;
    if (errno != EINVAL && errno != ENOSYS) return removed(own, opened);
    removed(own, opened);
    return made(target);
}

bool makeFolders(const QString& path, QString* why)
{
    const auto failed = [&](const QString& at) {
        const int cause = errno;
        if (why)
            *why = QString("The folder %1 cannot be made: %2.").arg(at, QString::fromLocal8Bit(std::strerror(cause)));
        errno = cause;
        return false;
    };
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    QStringList missing;
    while (!QFileInfo(existing).isDir()) {
        const QFileInfo step(existing);
        if (step.fileName().isEmpty()) break;
        missing.prepend(step.fileName());
        existing = step.path();
    }
    int at = ::open(QFile::encodeName(existing).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) return failed(existing);
    if (missing.isEmpty()) {
        ::close(at);
        return true;
    }
    for (const QString& name : missing) {
        const QByteArray systemName = QFile::encodeName(name);
        int next = makeFolderWithRights(at, name, QDir(existing).filePath(name));
        if (next < 0 && errno != EEXIST) {
            const bool answer = failed(QDir(existing).filePath(name));
            ::close(at);
            return answer;
        }
        existing = QDir(existing).filePath(name);
        if (next < 0) next = ::openat(at, systemName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            const bool answer = failed(existing);
            ::close(at);
            return answer;
        }
        ::close(at);
        at = next;
    }
    ::close(at);
    return true;
}

}  // namespace talvo
