// What the way to a file lets others do with it: the file's own owner, group, mode and access list, and every folder
// that one passes to reach it, so that a folder of hers that no one else may pass keeps private what lies in it
// whatever the file's own mode says. A file that the program makes from another (a table written anew in the place of
// a link, a copy, a backup, an export) gives no one who could not read its source by that way more than the way gave
// him: not its group, nor a user or group that its access list names, nor anyone else.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <vector>

namespace talvo {

/// One entry of an access list as the kernel keeps it: a kind, the rights (4 read, 2 write, 1 pass or run) and whose
/// they are.
struct AccessEntry {
    quint16 kind;
    quint16 rights;
    quint32 id;
};

namespace access {
enum Kind : quint16 { owner = 0x01, user = 0x02, group = 0x04, namedGroup = 0x08, mask = 0x10, other = 0x20 };
inline constexpr quint32 noId = 0xFFFFFFFF;
inline constexpr char list[] = "system.posix_acl_access";
inline constexpr char defaults[] = "system.posix_acl_default";
}  // namespace access

/// The entries of a list as the attribute holds it.
std::vector<AccessEntry> accessEntries(const QByteArray& list);
/// The attribute that holds `entries`, in the order of kind and then of id that the kernel asks.
QByteArray accessListBytes(std::vector<AccessEntry> entries);
/// The attribute `name` of what lies at `path` (of what it leads to where `followed` asks), read whole however long it
/// is: empty where there is none. A list that grows while it is read is read again.
QByteArray attributeAt(const QByteArray& path, const char* name, bool followed = false);
/// The same of the file open as `descriptor`.
QByteArray attributeOf(int descriptor, const char* name);

/// Someone whose rights are judged: a user by his uid and the groups the system lists for him, or, without a uid,
/// anyone of `groups` who is none of the users an entry names.
struct Someone {
    std::optional<uid_t> uid;
    std::vector<gid_t> groups;
};
/// The user as the system lists him, with his groups; none where it does not.
std::optional<Someone> listedUser(uid_t uid);

/// Whether `someone` may do all of `wanted` with what lies as `status` with the access list `entries`, as the system
/// would judge a process of his.
bool mayDo(const Someone& someone, const struct stat& status, const std::vector<AccessEntry>& entries, unsigned wanted);

/// The way to a file: the folders passed, in order, and the file itself, each as it was found.
struct Way {
    struct Step {
        struct stat status {};
        std::vector<AccessEntry> entries;
    };
    std::vector<Step> folders;
    Step file;

    /// The rights (4, 2, 1) that `someone` has to the file by this way: none where a folder on it does not let him
    /// pass.
    unsigned gives(const Someone& someone) const;
};

/// The way from the open folder `folder` to the plain file that `name` reaches there, following every link on it as
/// the system does: none where it reaches no plain file. The folder itself and those above it, which one passes to
/// reach whatever lies in it, are not on it.
std::optional<Way> wayTo(int folder, const QString& name);

/// Gives each whom any of `ways` does not let read its file no more on the file open as `made` than that way gives him:
/// its group, each user and group that its access list names, and anyone else. Whom they all let read keeps what
/// `made` gives him, as new books in a folder of the group are the group's to write. Its owner keeps his.
void limitTo(int made, const std::vector<Way>& ways);

}  // namespace talvo
