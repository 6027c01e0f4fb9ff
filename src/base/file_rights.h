// The group and rights of every file and folder that the program makes or puts in the place of another, so that in a
// folder that the users of one group share, what one desk makes stays the others' to read and write, and books kept
// private stay so. Every writer of the program reaches this one rule through the file layer.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace talvo {

enum class Made { File, Folder };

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
/// set-user or set-group bit; a new entry of a folder that has a default access list keeps what that list gave it;
/// where the writer is no member of the group, the file has no group rights at all.
/// Answers why `made` may not take that place, in words naming `shownAs`: a file there that the user may not write,
/// or an owner who would lose what he could do; nothing when it has its rights.
std::optional<QString> giveSharedRights(int folder, const QString& name, int made, Made kind, const QString& shownAs);

/// The same for the file or folder open as `made` that was just made at `path`, in the place of nothing else.
std::optional<QString> giveSharedRights(const QString& path, int made, Made kind = Made::File);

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
