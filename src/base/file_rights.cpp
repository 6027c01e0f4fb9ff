#include "base/file_rights.h"

#include "base/staging.h"
#include "base/way_rights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace talvo {

/// A copy's folder and what it may give what takes a name there.
struct CopyLimit {
    dev_t device;
    ino_t inode;
    std::function<std::vector<Way>(const QString&)> ways;
};

namespace {

constexpr auto accessList = access::list;
constexpr auto defaultList = access::defaults;
constexpr quint32 noId = access::noId;
enum Kind : quint16 {
    ownerEntry = access::owner,
    userEntry = access::user,
    groupEntry = access::group,
    namedGroup = access::namedGroup,
    mask = access::mask,
    other = access::other
};

using Entry = AccessEntry;

std::vector<Entry> entriesOf(const QByteArray& list)
{
    return accessEntries(list);
}

QByteArray listOf(std::vector<Entry> entries)
{
    return accessListBytes(std::move(entries));
}

/// Empty where the file has none.
QByteArray attribute(const QByteArray& path, const char* name, bool followed = false)
{
    return attributeAt(path, name, followed);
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

/// The books' ledger, with its access list and the group of the folder that holds it.
struct Ledger {
    struct stat status;
    QByteArray list;
    gid_t folderGroup;
};

/// The group of the open folder `folder`, found as `status`, and its rights there: its own, or, where this user, not
/// being of the group, made the folder and its access list gives the group by a named entry more than its own group
/// gets, that one (no other's named entry, which anyone who makes a folder could give any group).
std::pair<gid_t, quint16> groupOfFolder(int folder, const struct stat& status)
{
    std::pair<gid_t, quint16> group{status.st_gid, (status.st_mode >> 3) & 7};
    const std::vector<Entry> entries =
        status.st_uid == ::geteuid() ? entriesOf(attribute(entryPath(folder, "."), accessList)) : std::vector<Entry>();
    quint16 own = group.second;
    for (const Entry& entry : entries)
        if (entry.kind == groupEntry) own &= entry.rights;
    for (const Entry& entry : entries)
        if (entry.kind == namedGroup && (entry.rights & S_IWOTH) != 0 && (entry.rights & group.second & ~own) != 0)
            return {static_cast<gid_t>(entry.id), entry.rights & group.second};
    return {group.first, own};
}

/// The books' ledger, which every set of books has: in the folder, or in the folder above it for the folders that the
/// books keep (their notes, scans and backups). The file `made` is never its own: the ledger of new books is made
/// before any other of their tables, and takes the folder's rights.
std::optional<Ledger> booksTable(int folder, const struct stat& made)
{
    const auto in = [&](int at) -> std::optional<Ledger> {
        for (const char* name : {"TRAN.DBF", "tran.dbf", "Tran.dbf"})
            if (const auto status = statusAt(at, name);
                status && S_ISREG(status->st_mode) &&
                (status->st_ino != made.st_ino || status->st_dev != made.st_dev)) {
                struct stat holder {};
                return Ledger{*status, attribute(entryPath(at, name), accessList),
                              ::fstat(at, &holder) == 0 ? groupOfFolder(at, holder).first : status->st_gid};
            }
        return std::nullopt;
    };
    if (const auto found = in(folder)) return found;
    const int above = ::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (above < 0) return std::nullopt;
    const auto found = in(above);
    ::close(above);
    return found;
}

/// The books' group and its rights on their ledger: the ledger's own group, or, where one outside the group put the
/// ledger in place, the group of its folder where a named entry gives that group more than the ledger's own group
/// gets (no other, which anyone who lays a ledger could name).
std::pair<gid_t, quint16> booksGroup(const Ledger& ledger)
{
    std::pair<gid_t, quint16> group{ledger.status.st_gid, (ledger.status.st_mode >> 3) & 7};
    const std::vector<Entry> entries = entriesOf(ledger.list);
    quint16 own = group.second;
    for (const Entry& entry : entries)
        if (entry.kind == groupEntry) own &= entry.rights;
    for (const Entry& entry : entries)
        if (entry.kind == namedGroup && entry.id == ledger.folderGroup && (entry.rights & group.second & ~own) != 0)
            return {static_cast<gid_t>(entry.id), entry.rights & group.second};
    return group;
}

bool mayWrite(int folder, const QByteArray& name, const struct stat& status)
{
    if (status.st_uid == ::geteuid()) return (status.st_mode & S_IWUSR) != 0;
    return ::faccessat(folder, name.constData(), W_OK, AT_EACCESS) == 0;
}

/// The entries that a plain mode stands for, where a file has no access list.
std::vector<Entry> plainEntries(mode_t mode)
{
    return {{ownerEntry, quint16((mode >> 6) & 7), noId},
            {groupEntry, quint16((mode >> 3) & 7), noId},
            {other, quint16(mode & 7), noId}};
}

/// Gives `whose` (a named user or group) at least `rights`, in an entry of his own.
void grant(std::vector<Entry>& entries, quint16 kind, quint32 whose, quint16 rights)
{
    const auto own =
        std::ranges::find_if(entries, [&](const Entry& entry) { return entry.kind == kind && entry.id == whose; });
    if (own == entries.end())
        entries.push_back({kind, rights, whose});
    else
        own->rights |= rights;
}

/// Sets `entries` as the access list of `made`, with the mask that lets each named entry have its rights: false
/// where the file system keeps no access lists.
bool setList(int made, std::vector<Entry> entries)
{
    std::erase_if(entries, [](const Entry& entry) { return entry.kind == mask; });
    quint16 covered = 0;
    bool named = false;
    for (const Entry& entry : entries) {
        if (entry.kind == userEntry || entry.kind == groupEntry || entry.kind == namedGroup) covered |= entry.rights;
        named = named || entry.kind == userEntry || entry.kind == namedGroup;
    }
    if (named) entries.push_back({mask, covered, noId});
    const QByteArray given = listOf(entries);
    return ::fsetxattr(made, accessList, given.constData(), given.size(), 0) == 0;
}

/// The group as users know it: its name and number, or its number alone.
QString groupName(gid_t group)
{
    std::vector<char> buffer(16384);
    struct group found {};
    struct group* result = nullptr;
    if (::getgrgid_r(group, &found, buffer.data(), buffer.size(), &result) == 0 && result)
        return QString("%1 (%2)").arg(QString::fromLocal8Bit(result->gr_name)).arg(group);
    return QString::number(group);
}

/// What the kernel gives a new file from a folder's default access list, for a file made with `requested` rights.
std::vector<Entry> inheritedEntries(const QByteArray& defaults, mode_t requested)
{
    std::vector<Entry> entries = entriesOf(defaults);
    const bool masked = std::ranges::any_of(entries, [](const Entry& entry) { return entry.kind == mask; });
    for (Entry& entry : entries) {
        if (entry.kind == ownerEntry) entry.rights &= (requested >> 6) & 7;
        if (entry.kind == other) entry.rights &= requested & 7;
        if (entry.kind == (masked ? mask : groupEntry)) entry.rights &= (requested >> 3) & 7;
    }
    return entries;
}

std::mutex limitsGuard;
std::vector<CopyLimit*>& limits()
{
    static std::vector<CopyLimit*> all;
    return all;
}

/// The ways to the sources of what takes the name `name` in `folder`, which it may give no more than: of the file
/// that a link there leads to, which the new file replaces, and of its sources where it is a copy.
std::vector<Way> sourcesOf(int folder, const QString& name)
{
    std::vector<Way> ways;
    struct stat status {};
    bool copied = false;
    {
        const std::scoped_lock guard(limitsGuard);
        if (!limits().empty() && ::fstat(folder, &status) == 0)
            for (const CopyLimit* limit : limits())
                if (limit->device == status.st_dev && limit->inode == status.st_ino) {
                    copied = true;
                    for (Way& way : limit->ways(name)) ways.push_back(std::move(way));
                }
    }
    // A copy comes from its source, not from what a link at its name led to.
    if (!copied && !name.isEmpty() &&
        ::fstatat(folder, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode))
        if (std::optional<Way> way = wayTo(folder, name)) ways.push_back(std::move(*way));
    return ways;
}

/// The rule itself, for `giveSharedRights`, which then holds what it gave within the limit of a copy.
std::optional<QString> giveRights(int folder, const QString& name, int made, Made kind, const QString& shownAs)
{
    struct stat now {};
    if (::fstat(made, &now) != 0) return std::nullopt;
    const QByteArray systemName = QFile::encodeName(name);
    std::optional<struct stat> earlier = name.isEmpty() ? std::nullopt : statusAt(folder, systemName.constData());
    // The user's own link, or root's, lends the rights of the file it leads to, so that a file of hers that no one
    // else may read stays so when the file written in its place replaces the link; anyone else's lends none.
    const bool throughLink = earlier && S_ISLNK(earlier->st_mode) &&
                             (earlier->st_uid == 0 || earlier->st_uid == ::geteuid()) &&
                             ::fstatat(folder, systemName.constData(), &*earlier, 0) == 0;
    if (earlier && (!S_ISREG(earlier->st_mode) || earlier->st_ino == now.st_ino)) earlier.reset();
    if (earlier && !mayWrite(folder, systemName, *earlier))
        return QString("%1 is read-only for this user, and has been left as it is.").arg(shownAs);

    const mode_t madeMode = now.st_mode & 0777;
    gid_t group = now.st_gid;
    mode_t mode = madeMode;
    const std::optional<Ledger> tables = earlier ? std::nullopt : booksTable(folder, now);
    struct stat around {};
    if (earlier) {
        group = earlier->st_gid;
        mode = earlier->st_mode & 0777;
    } else if (tables) {
        const auto [books, rights] = booksGroup(*tables);
        group = books;
        mode = (madeMode & 0700) | (rights << 3) | (madeMode & tables->status.st_mode & 07);
    } else if (::fstat(folder, &around) == 0) {
        const auto [shared, rights] = groupOfFolder(folder, around);
        group = shared;
        mode = (madeMode & 0700) | (madeMode & around.st_mode & 07) | (madeMode & mode_t(rights << 3));
        if (rights & S_IWOTH) mode |= 060;
    }
    const bool grouped = group == now.st_gid || ::fchown(made, static_cast<uid_t>(-1), group) == 0;
    // The default list gave the new entry its mode and entries, which stand; the group is the books' all the same,
    // or, where it cannot be given, has what the list gave the group by an entry of its own.
    if (!earlier && hasDefaultList(folder)) {
        if (!grouped) {
            std::vector<Entry> entries = entriesOf(attributeOf(made, accessList));
            if (entries.empty()) entries = plainEntries(madeMode);
            quint16 given = (madeMode >> 3) & 7;
            for (const Entry& entry : entries)
                if (entry.kind == groupEntry) given &= entry.rights;
            grant(entries, namedGroup, static_cast<quint32>(group), given);
            if (given != 0) static_cast<void>(setList(made, entries));
        }
        return std::nullopt;
    }

    if (kind == Made::Folder) mode |= S_IXUSR | ((mode & S_IRGRP) ? S_IXGRP : 0) | ((mode & S_IROTH) ? S_IXOTH : 0);
    // A folder keeps the set-group bit that the system gave it from the folder it is made in.
    const mode_t setGroup = kind == Made::Folder ? now.st_mode & S_ISGID : 0;
    // A share that keeps no modes of its own takes the file as it is.
    static_cast<void>(::fchmod(made, mode | setGroup));
    const quint16 groups = (mode >> 3) & 7;
    if (!earlier) {
        // One who is not in the group gives it its rights by an entry of its own, or none at all.
        if (!grouped && groups != 0) {
            std::vector<Entry> entries = plainEntries(mode);
            entries[1].rights = mode & 7;
            grant(entries, namedGroup, static_cast<quint32>(group), groups);
            if (!setList(made, entries)) static_cast<void>(::fchmod(made, (mode & ~070) | setGroup));
        }
        return std::nullopt;
    }

    const QByteArray list = attribute(entryPath(folder, systemName), accessList, throughLink);
    std::vector<Entry> entries = entriesOf(list);
    // With an access list, the mode's group bits are its mask; the group's own rights are its entry's.
    quint16 groupsOwn = groups;
    for (const Entry& entry : entries)
        if (entry.kind == groupEntry) groupsOwn &= entry.rights;
    bool changed = false;
    if (!grouped) {
        // The file's own group is now the writer's, which gets what others got; the earlier group keeps its rights
        // by a named entry.
        if (entries.empty()) entries = plainEntries(mode);
        for (Entry& entry : entries)
            if (entry.kind == groupEntry) entry.rights = mode & 7;
        grant(entries, namedGroup, static_cast<quint32>(group), groupsOwn);
        changed = true;
    }
    // Its owner, where he is not the writer, keeps what he could do with it.
    const quint16 his = (earlier->st_mode >> 6) & 7;
    if (earlier->st_uid != ::geteuid() && (his & ~groupsOwn) != 0) {
        if (entries.empty()) entries = plainEntries(mode);
        grant(entries, userEntry, static_cast<quint32>(earlier->st_uid), his);
        changed = true;
    }
    if (!changed) {
        if (!list.isEmpty())
            static_cast<void>(::fsetxattr(made, accessList, list.constData(), list.size(), 0));
        else
            static_cast<void>(::fremovexattr(made, accessList));
        return std::nullopt;
    }
    if (setList(made, entries)) return std::nullopt;
    if (!grouped)
        return QString("%1 cannot be written: this user is not a member of its group %2, which would lose its rights "
                       "to it, since this folder keeps no access lists. It has been left as it is; keep every user "
                       "of the books in their group.")
            .arg(shownAs, groupName(group));
    return QString("%1 cannot be written: its owner (user %2) could no longer write it, since the group's rights "
                   "are less than his and this folder keeps no access lists. It has been left as it is.")
        .arg(shownAs)
        .arg(earlier->st_uid);
}

}  // namespace

std::optional<QString> giveSharedRights(int folder, const QString& name, int made, Made kind, const QString& shownAs)
{
    std::optional<QString> refusal = giveRights(folder, name, made, kind, shownAs);
    if (!refusal) limitTo(made, sourcesOf(folder, name));
    return refusal;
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

std::optional<QString> giveSharedRightsOfMoved(int folder, const QString& name, int made, const QString& shownAs)
{
    const QByteArray systemName = QFile::encodeName(name);
    const std::optional<struct stat> there = name.isEmpty() ? std::nullopt : statusAt(folder, systemName.constData());
    struct stat now {};
    if ((!there || !S_ISREG(there->st_mode)) && ::fstat(made, &now) == 0) {
        const QByteArray defaults = attribute(entryPath(folder, "."), defaultList);
        // As the system gives a new file there, made for reading and writing (and running where it ran).
        if (!defaults.isEmpty()) {
            const QByteArray given = listOf(inheritedEntries(defaults, 0666 | (now.st_mode & 0111)));
            static_cast<void>(::fsetxattr(made, accessList, given.constData(), given.size(), 0));
        }
    }
    return giveSharedRights(folder, name, made, Made::File, shownAs);
}

RightsOfCopy::RightsOfCopy(const QString& folder, std::function<std::vector<Way>(const QString&)> ways)
{
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) return;
    limit_ = std::make_unique<CopyLimit>(CopyLimit{status.st_dev, status.st_ino, std::move(ways)});
    const std::scoped_lock guard(limitsGuard);
    limits().push_back(limit_.get());
}

RightsOfCopy::RightsOfCopy(const QString& folder, std::map<QString, std::vector<Way>> ways)
    : RightsOfCopy(folder, [ways = std::move(ways)](const QString& name) {
          const auto found = ways.find(QFileInfo(name).fileName().toUpper());
          return found == ways.end() ? std::vector<Way>() : found->second;
      })
{
}

RightsOfCopy::RightsOfCopy(const QString& folder, const QString& books)
    : RightsOfCopy(folder, [books] {
          // The way to each file of the books as the copy begins, by name in any case, whatever leads to it.
          std::map<QString, Way> ways;
          const int held = ::open(QFile::encodeName(books).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
          for (const QString& name : QDir(books).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
              // The books' lock file is no source: the copy's own journals the copy.
              if (held < 0 || name.compare("TALVO.LCK", Qt::CaseInsensitive) == 0) continue;
              if (std::optional<Way> way = wayTo(held, name)) ways.emplace(name.toUpper(), std::move(*way));
          }
          if (held >= 0) ::close(held);
          // What the books lack, as the lock file with its journal, goes by their ledger.
          const auto ledger = ways.find("TRAN.DBF");
          std::vector<Way> journal;
          if (ledger != ways.end()) journal.push_back(ledger->second);
          return [ways = std::move(ways), journal = std::move(journal)](const QString& name) {
              const auto source = ways.find(QFileInfo(name).fileName().toUpper());
              return source == ways.end() ? journal : std::vector<Way>{source->second};
          };
      }())
{
}

RightsOfCopy RightsOfCopy::ofFile(const QString& folder, const QString& source)
{
    const QFileInfo file(source);
    std::vector<Way> ways;
    if (const int held = ::open(QFile::encodeName(file.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        held >= 0) {
        if (std::optional<Way> way = wayTo(held, file.fileName())) ways.push_back(std::move(*way));
        ::close(held);
    }
    return RightsOfCopy(folder, [ways](const QString&) { return ways; });
}

RightsOfCopy::~RightsOfCopy()
{
    if (!limit_) return;
    const std::scoped_lock guard(limitsGuard);
    std::erase(limits(), limit_.get());
}

std::optional<QString> takeFolderRightsOf(const QString& old, const QString& fresh)
{
    struct stat was {};
    struct stat is {};
    const QByteArray oldPath = QFile::encodeName(old);
    const QByteArray freshPath = QFile::encodeName(fresh);
    if (::stat(oldPath.constData(), &was) != 0 || ::stat(freshPath.constData(), &is) != 0) return std::nullopt;
    const mode_t mode = was.st_mode & 07777;
    const bool grouped = was.st_gid == is.st_gid || ::chown(freshPath.constData(), uid_t(-1), was.st_gid) == 0;
    ::chmod(freshPath.constData(), grouped ? mode : mode & ~mode_t(S_ISGID));
    for (const char* list : {accessList, defaultList}) {
        QByteArray value = attribute(oldPath, list, true);
        if (!grouped) {
            // The folder's own group is now the writer's, which gets what others got; the group keeps its rights by
            // an entry of its own, in the list that new files take too.
            std::vector<Entry> entries = entriesOf(value);
            if (entries.empty() && list == defaultList) continue;
            if (entries.empty()) entries = plainEntries(mode);
            quint16 groups = 0;
            for (Entry& entry : entries)
                if (entry.kind == groupEntry) {
                    groups = entry.rights;
                    entry.rights = quint16(mode & 7);
                }
            grant(entries, namedGroup, static_cast<quint32>(was.st_gid), groups);
            std::erase_if(entries, [](const Entry& entry) { return entry.kind == mask; });
            quint16 covered = 0;
            for (const Entry& entry : entries)
                if (entry.kind == userEntry || entry.kind == groupEntry || entry.kind == namedGroup)
                    covered |= entry.rights;
            entries.push_back({mask, covered, noId});
            value = listOf(entries);
            if (::setxattr(freshPath.constData(), list, value.constData(), size_t(value.size()), 0) != 0)
                return QString("%1 cannot take the place of %2: this user is not a member of its group %3, which "
                               "would lose its rights to the books, since this folder keeps no access lists. Nothing "
                               "has been replaced; let a member of the group do it, or make this user one.")
                    .arg(fresh, old, groupName(was.st_gid));
        } else if (!value.isEmpty()) {
            ::setxattr(freshPath.constData(), list, value.constData(), size_t(value.size()), 0);
        }
    }
    return std::nullopt;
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
