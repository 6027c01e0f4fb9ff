// What the file layer's parts share of the system's calls: for its own sources alone.
#pragma once

#include "base/file_rights.h"
#include "xbase/files/file.h"

#include <functional>

struct stat;

namespace talvo::file_calls {

/// Throws the failure that `errno` names, for the file at `path`.
[[noreturn]] void failByErrno(const QString& path);
/// Gives `made`, made in `folder` to take the place of `name`, the rights of the folder's users (`giveSharedRights`);
/// a refusal is thrown.
void shareRights(int folder, const QString& name, int made, Made kind, const QString& shownAs);
/// The same for a file made at `path`, in place of `inPlaceOf` in its folder, or of nothing when that is empty.
void shareRightsIn(const QString& path, const QString& inPlaceOf, int made);
/// Makes an empty file at `path` in `folder`, where nothing may lie, that has the rights that `giveRights` gives its
/// descriptor before it has its name, so that no desk that opens it meanwhile holds it without them. -1 with `errno`
/// where it cannot be made, `EEXIST` where something lies at `path`, as another desk's file made in the same moment;
/// what `giveRights` throws, nothing then named.
int madeWithRights(int folder, const QString& path, const std::function<void(int made)>& giveRights);
File::Version versionOf(const struct stat& status);
/// An open file's lock on a range, as `fcntl` answers.
int setLock(int descriptor, Offset first, Offset count, Lock lock);
/// The descriptor of the plain file that the link at `name` in the open folder `folder` leads to, where that file lies
/// in `folder` or in a folder within it, for writing too where `writing` asks and the user may; -1 where nothing lies
/// there any more. A link that leads out of the folder (`folderShown` in words), to no file, to a pipe or to a device
/// is refused in words that name it (`shown`) and where it leads.
int openThroughLink(int folder, const QString& name, const QString& shown, const QString& folderShown, bool writing);
/// Where the open file `descriptor` lies on a file server whose client may give the size it has cached, makes
/// `status` as long as reading it is.
void learnSizeByReading(int descriptor, struct stat& status);
/// `File::heldFrom` of the open file `descriptor` at `path`.
std::pair<Offset, Offset> heldFrom(const QString& path, int descriptor, Offset from, Offset end);

}  // namespace talvo::file_calls
