// The group and rights of every file and folder that the program makes or puts in the place of another, so that in a
// folder that the users of one group share, what one desk makes stays the others' to read and write, and books kept
// private stay so. Every writer of the program reaches this one rule through the file layer.
#pragma once

#include "base/way_rights.h"

#include <QString>

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace talvo {

enum class Made { File, Folder };

struct CopyLimit;

/// Gives `made`, a file or folder just made in the open folder `folder` that is to take the place of the entry `name`
/// there (or that lies at `name` itself; an empty `name` for a new entry there that takes no other's place), its group
/// and rights, from the first of:
/// - the plain file that lies at `name` (a link there lends none): its group, its permission bits and its access
///   list; its owner, where he is not the writer, keeps what he could do with it, by an entry of his own in the access
///   list where the group's rights are less than his;
/// - for a new file in a folder of books (the folder, or the folder above it, holds their TRAN.DBF): the group of the
///   tables and their rights for the group (and no more for others than they give);
/// - the folder itself: its group, and read and write for the group where the folder lets the group write.
/// A folder gets the right to pass through it wherever it may be read. Only the permission bits are given, never a
/// set-user or set-group bit; a new entry of a folder that has a default access list takes the group all the same
/// (or, where it cannot, gives the group by an entry of its own what the list gave the group), and keeps the mode and
/// entries that the list gave it; where the writer is no member of the group, the group keeps
/// its rights by an entry of its own in the access list (a new file where the file system keeps none has no group
/// rights). Within a copy (`RightsOfCopy`) no more than the copy's limit is given.
/// Answers why `made` may not take that place, in words naming `shownAs`: a file there that the user may not write,
/// an owner who would lose what he could do, or a group that would lose its rights; nothing when it has its rights.
std::optional<QString> giveSharedRights(int folder, const QString& name, int made, Made kind, const QString& shownAs);

/// The same for `made`, a file made elsewhere that is to be moved into `folder` in the place of the entry `name` there
/// (or of nothing, where `name` is empty): where no plain file lies at that name to lend it its rights, it first takes
/// the access list that the folder's default list gives a new file made there.
std::optional<QString> giveSharedRightsOfMoved(int folder, const QString& name, int made, const QString& shownAs);

/// The same for the file or folder open as `made` that was just made at `path`, in the place of nothing else.
std::optional<QString> giveSharedRights(const QString& path, int made, Made kind = Made::File);

/// While it lives, what this process makes in the folder `folder` (by device and file number), or puts there in the
/// place of another file, is a copy of the books in `books`, and gives no one a right that the way to its source in
/// them did not give him (`Way`): the file of its name there, whatever leads to it, with every folder passed on the way
/// from the books folder on; any other (the lock file with its journal, a file they lack) goes by their ledger. So a
/// copy of books kept private is private from the moment each of its files is made, before a byte of it is written.
/// (A file that takes the place of a link is given no more than the way to the file the link led to gives, copy or
/// not.)
class RightsOfCopy {
public:
    RightsOfCopy(const QString& folder, const QString& books);
    /// The same for files made from the sources whose ways are given by their names in `folder`, in capitals: an
    /// archive of several tables gives no more than each of them.
    RightsOfCopy(const QString& folder, std::map<QString, std::vector<Way>> ways);
    /// The same, with the ways to the sources of each name that `ways` gives.
    RightsOfCopy(const QString& folder, std::function<std::vector<Way>(const QString& name)> ways);
    /// The same for what is made of the one file `source`, whatever its name in `folder`: an export of a table.
    static RightsOfCopy ofFile(const QString& folder, const QString& source);
    RightsOfCopy(const RightsOfCopy&) = delete;
    RightsOfCopy& operator=(const RightsOfCopy&) = delete;
    ~RightsOfCopy();

private:
    std::unique_ptr<CopyLimit> limit_;
};
/// Gives the folder `fresh`, which is to take the place of the folder `old`, the owner's, group's and others' rights of
/// `old`, with its group and its access lists, so that it is as open to others as the one it replaces. Where the user
/// cannot give it the group, not being one of it, the group keeps its rights by a named entry of both lists. Answers,
/// in words, why it cannot take that place where the file system keeps no access lists to give them by.
std::optional<QString> takeFolderRightsOf(const QString& old, const QString& fresh);

/// Makes the folder `name` in the open folder `folder`, where nothing may lie (a link there is not followed), with its
/// rights as above before it has its name, so that a desk that finds it may make its files there at once: made under
/// a name of its own and renamed into place only where nothing lies there, or, where the file system cannot, made at
/// its name and given them at once. Answers it open, or -1 with `errno`: `EEXIST` where another made it meanwhile.
/// `renameNew` renames in `folder` where nothing lies at the new name, as `renameat2` with `RENAME_NOREPLACE` does
/// (the default), -1 with `EINVAL` where the file system cannot.
int makeFolderWithRights(int folder, const QString& name, const QString& shownAs,
                         const std::function<int(const QString& from, const QString& to)>& renameNew = {});

/// Makes the folder at `path` and those above it that are missing, each given its rights as above (`QDir::mkpath`
/// with the rule). False where one cannot be made, with the reason in `why` when it is given.
bool makeFolders(const QString& path, QString* why = nullptr);

}  // namespace talvo
