/*
 * Works out which rights a person has to a file along the path that leads to it, and cuts the
 * rights on a newly made file down to match. `wayTo` walks the path one component at a time and
 * records the mode and access list of each folder passed and of the file; `Way::gives` replays
 * that record for one person through `mayDo`; `limitTo` asks it for each group, user and outsider
 * that the made file serves. Access lists travel as raw attribute bytes, which `accessEntries` and
 * `accessListBytes` turn into entries and back.
 */
#include "base/way_rights.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace talvo {

std::vector<AccessEntry> accessEntries(const QByteArray& list)
{
    std::vector<AccessEntry> entries;
    // Four bytes of header come first, then eight for each entry. A list of 28 bytes gives entries
    // at 4, 12 and 20; an empty one, or a tail shorter than eight bytes, gives none.
    for (qsizetype at = 4; at + 8 <= list.size(); at += 8)
        entries.push_back({qFromLittleEndian<quint16>(list.constData() + at),
                           qFromLittleEndian<quint16>(list.constData() + at + 2),
                           qFromLittleEndian<quint32>(list.constData() + at + 4)});
    return entries;
}

QByteArray accessListBytes(std::vector<AccessEntry> entries)
{
    // Callers may append entries in any order, as `limitTo` does with the mask, because the sort
    // puts them where the kernel expects them.
    std::ranges::sort(entries, [](const AccessEntry& a, const AccessEntry& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.id < b.id;
    });
    QByteArray list(4 + 8 * static_cast<qsizetype>(entries.size()), '\0');
    qToLittleEndian<quint32>(2, list.data());
    for (size_t i = 0; i < entries.size(); ++i) {
        qToLittleEndian(entries[i].kind, list.data() + 4 + 8 * i);
        qToLittleEndian(entries[i].rights, list.data() + 6 + 8 * i);
        qToLittleEndian(entries[i].id, list.data() + 8 + 8 * i);
    }
    return list;
}

namespace {

/// Asks `get` for its size first and then for the value, as often as the value grows meanwhile.
template <typename Get>
QByteArray wholeAttribute(const Get& get)
{
    // The value may grow between the two calls, which the second reports as ERANGE; only then is
    // the size asked again, eight times at most. A value that shrank is cut to what was read.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t wanted = get(nullptr, 0);
        if (wanted <= 0) return {};
        QByteArray value(wanted, '\0');
        const ssize_t size = get(value.data(), value.size());
        if (size >= 0) return value.left(size);
        if (errno != ERANGE) return {};
    }
    return {};
}

// Names an entry relative to an open folder for calls that take only a path, so that a folder
// renamed meanwhile is still the one meant.
QByteArray entryPath(int folder, const QString& name)
{
    return "/proc/self/fd/" + QByteArray::number(folder) + '/' + QFile::encodeName(name);
}

/// Rights read from a mode's three bits at `shift`.
unsigned bitsAt(mode_t mode, int shift)
{
    // Shift 6 is the owner, 3 the group and 0 anyone else: mode 0640 at shift 3 gives 4, read
    // alone.
    return (mode >> shift) & 7;
}

}  // namespace

QByteArray attributeAt(const QByteArray& path, const char* name, bool followed)
{
    const auto get = followed ? ::getxattr : ::lgetxattr;
    return wholeAttribute([&](char* value, size_t size) { return get(path.constData(), name, value, size); });
}

QByteArray attributeOf(int descriptor, const char* name)
{
    return wholeAttribute([&](char* value, size_t size) { return ::fgetxattr(descriptor, name, value, size); });
}

std::optional<Someone> listedUser(uid_t uid)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    Someone someone{uid, {}};
    int count = 32;
    // `getgrouplist` fails when the array is too short and leaves the number it needs in `count`.
    // Where that number is no larger than what was offered, the array is doubled instead, so that
    // each further attempt has more room.
    for (int attempt = 0; attempt < 8; ++attempt) {
        someone.groups.resize(static_cast<size_t>(std::max(count, 1)));
        const int wanted = count;
        if (::getgrouplist(entry.pw_name, entry.pw_gid, someone.groups.data(), &count) >= 0) {
            someone.groups.resize(static_cast<size_t>(count));
            return someone;
        }
        if (count <= wanted) count = wanted * 2;
    }
    return std::nullopt;
}

// The first class that fits decides: owner, named user, the groups together, then anyone else. A
// person refused by his class is not passed on to a later one, even if that one would grant more.
bool mayDo(const Someone& someone, const struct stat& status, const std::vector<AccessEntry>& entries, unsigned wanted)
{
    if (someone.uid == uid_t(0)) return true;
    const auto grants = [wanted](unsigned rights) { return (rights & wanted) == wanted; };
    const auto inGroup = [&](gid_t group) { return std::ranges::find(someone.groups, group) != someone.groups.end(); };
    if (someone.uid == status.st_uid) return grants(bitsAt(status.st_mode, 6));
    // The mode's group bits are the group's rights only while there is no access list; with one
    // they hold the mask, so the group's own entry is read further down instead.
    if (entries.empty()) return grants(bitsAt(status.st_mode, inGroup(status.st_gid) ? 3 : 0));
    // The mask caps named users and all group entries, but neither the owner nor the entry for
    // others. Without a mask entry, 7 leaves the rights as they stand.
    unsigned mask = 7;
    for (const AccessEntry& entry : entries)
        if (entry.kind == access::mask) mask = entry.rights;
    for (const AccessEntry& entry : entries)
        if (entry.kind == access::user && someone.uid == entry.id) return grants(entry.rights & mask);
    // One group entry must grant everything wanted by itself. If one gives 4 and another 2, a
    // request for 6 is refused, and since a group did match, the bits for others are not tried.
    bool matched = false;
    for (const AccessEntry& entry : entries) {
        if ((entry.kind == access::group && inGroup(status.st_gid)) ||
            (entry.kind == access::namedGroup && inGroup(static_cast<gid_t>(entry.id)))) {
            matched = true;
            if (grants(entry.rights & mask)) return true;
        }
    }
    return !matched && grants(bitsAt(status.st_mode, 0));
}

unsigned Way::gives(const Someone& someone) const
{
    // Right 1 on a folder is the right to pass through it. One folder that withholds it makes the
    // file's own rights worthless.
    for (const Step& folder : folders)
        if (!mayDo(someone, folder.status, folder.entries, 1)) return 0;
    unsigned rights = 0;
    // Each right is asked for alone, as `mayDo` answers only whether all of those wanted are
    // granted. A group member of a file with mode 0640 gets 4 from this loop.
    for (const unsigned right : {4u, 2u, 1u})
        if (mayDo(someone, file.status, file.entries, right)) rights |= right;
    return rights;
}

std::optional<Way> wayTo(int folder, const QString& name)
{
    // More links than the system itself follows on one path lead round in a loop.
    constexpr int mostLinks = 40;
    Way way;
    // The folder and those above it are passed on the way to what is made there as well: they keep nothing from anyone
    // that the made file would give him.
    std::vector<std::pair<dev_t, ino_t>> around;
    // Climbs by `..` and notes each folder by device and inode. The root is its own parent, so
    // meeting a folder already noted marks the top. Each descriptor is closed once its parent is
    // open.
    for (int up = ::fcntl(folder, F_DUPFD_CLOEXEC, 0), depth = 0; up >= 0 && depth < 4096; ++depth) {
        struct stat status {};
        const bool found = ::fstat(up, &status) == 0;
        const bool top = !found || std::ranges::find(around, std::pair(status.st_dev, status.st_ino)) != around.end();
        if (found && !top) around.emplace_back(status.st_dev, status.st_ino);
        const int above = top ? -1 : ::openat(up, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(up);
        up = above;
    }
    int at = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    const auto ended = [&at](std::optional<Way> answer) {
        if (at >= 0) ::close(at);
        return answer;
    };
    // Records a folder just entered. It returns false only when the folder cannot be examined,
    // which ends the walk without an answer; a folder in `around` is accepted but not recorded.
    const auto passed = [&way, &around](int into) {
        Way::Step step;
        if (::fstat(into, &step.status) != 0) return false;
        if (std::ranges::find(around, std::pair(step.status.st_dev, step.status.st_ino)) != around.end()) return true;
        // The folder is open with O_PATH, on which `fgetxattr` does not work, so its list is read
        // through its entry under /proc, which has to be followed.
        step.entries = accessEntries(attributeAt("/proc/self/fd/" + QByteArray::number(into), access::list, true));
        way.folders.push_back(std::move(step));
        return true;
    };
    QStringList pending = name.split('/');
    for (int links = 0; at >= 0 && !pending.isEmpty();) {
        const QString part = pending.takeFirst();
        if (part.isEmpty() || part == ".") continue;
        // A folder entered, by its name, by `..` or as the root that a link leads from, is passed; a link leads on
        // from the folder that holds it, which was passed already.
        bool entered = true;
        // Yields the descriptor to go on from, -1 when the walk fails, or -2 when the file was
        // reached and `way` is complete.
        const int next = [&] {
            if (part == "..") return ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            const QByteArray systemName = QFile::encodeName(part);
            struct stat status {};
            if (::fstatat(at, systemName.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) return -1;
            if (S_ISLNK(status.st_mode)) {
                char target[PATH_MAX];
                const ssize_t length = ::readlinkat(at, systemName.constData(), target, sizeof target - 1);
                if (length <= 0 || ++links > mostLinks) return -1;
                const QString text = QFile::decodeName(QByteArray(target, length));
                // The link's target takes the place of the link in what is left to walk. With `d`
                // pending, a link to `b/c` leaves `b`, `c`, `d`, and a link as the last part is
                // resolved the same way.
                pending = text.split('/') + pending;
                entered = text.startsWith('/');
                return entered ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : ::fcntl(at, F_DUPFD_CLOEXEC, 0);
            }
            // Nothing is left, so this must be the file. It is examined without being opened,
            // which would need rights on it.
            if (pending.isEmpty()) {
                if (!S_ISREG(status.st_mode)) return -1;
                way.file.status = status;
                way.file.entries = accessEntries(attributeAt(entryPath(at, part), access::list));
                return -2;
            }
            return ::openat(at, systemName.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }();
        if (next == -2) return ended(std::move(way));
        ::close(at);
        // A failed step leaves -1 here, which ends the loop and keeps `ended` from closing a
        // descriptor twice.
        at = next;
        if (at >= 0 && entered && !passed(at)) return ended(std::nullopt);
    }
    // Reached when a step failed or when the name ended at a folder instead of a file.
    return ended(std::nullopt);
}

void limitTo(int made, const std::vector<Way>& ways)
{
    if (ways.empty()) return;
    struct stat status {};
    if (::fstat(made, &status) != 0) return;
    // Whom the way lets read its file, the copy lets read and write as its folder does; whom it does not, it gives no
    // more than the way gives him.
    const auto given = [&ways](const Someone& someone) {
        // Starts from everything and narrows with each way. If one way gives 4 and another only 1,
        // the first leaves 7 and the second cuts it to 1.
        unsigned rights = 7;
        for (const Way& way : ways) {
            const unsigned by = way.gives(someone);
            rights &= (by & 4) != 0 ? 7 : by;
        }
        return static_cast<quint16>(rights);
    };
    // With neither uid nor groups, this person matches no user or group and is judged by the
    // rights for others.
    const Someone anyone{};
    const quint16 group = given(Someone{std::nullopt, {status.st_gid}});
    const quint16 others = given(anyone);
    std::vector<AccessEntry> entries = accessEntries(attributeOf(made, access::list));
    if (!entries.empty()) {
        quint16 covered = 0;
        bool named = false;
        std::erase_if(entries, [](const AccessEntry& entry) { return entry.kind == access::mask; });
        for (AccessEntry& entry : entries) {
            if (entry.kind == access::group) entry.rights &= group;
            if (entry.kind == access::other) entry.rights &= others;
            if (entry.kind == access::namedGroup) entry.rights &= given(Someone{std::nullopt, {gid_t(entry.id)}});
            // A user whom the system does not list is judged by the entries that name him, and as anyone else.
            if (entry.kind == access::user)
                entry.rights &= given(listedUser(entry.id).value_or(Someone{uid_t(entry.id), {}}));
            if (entry.kind != access::owner && entry.kind != access::other) covered |= entry.rights;
            named = named || entry.kind == access::user || entry.kind == access::namedGroup;
        }
        if (named) entries.push_back({access::mask, covered, access::noId});
        const QByteArray list = accessListBytes(std::move(entries));
        if (::fsetxattr(made, access::list, list.constData(), size_t(list.size()), 0) == 0) return;
    }
    // Through the mode alone: with an access list, its group bits are the mask of every named entry.
    const mode_t mode = (status.st_mode & 07700) | (status.st_mode & mode_t(group << 3)) | (status.st_mode & others);
    // The owner's bits and the special bits stay. A file made as 0664, with `group` 7 and `others`
    // 0, becomes 0660.
    if (mode != (status.st_mode & 07777)) static_cast<void>(::fchmod(made, mode));
}

}  // namespace talvo
