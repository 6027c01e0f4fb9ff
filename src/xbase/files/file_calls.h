// What the file layer's parts share of the system's calls: for its own sources alone.
#pragma once

#include "base/file_rights.h"
#include "xbase/files/file.h"

#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>

struct stat;

namespace talvo::file_calls {

/// Throws the failure that `errno` names, for the file at `path`.
[[noreturn]] void failByErrno(const QString& path);
/// The user's name and number, as a refusal names the owner of a file or folder.
QString ownerName(uid_t owner);
/// Where nothing could be made at `path` because this user may not write its folder, the refusal in words: in books
/// whose lock file he may write, that he may change them but not add names to their folder, and whom to ask; where he
/// may not write it either, that he may only read them, as also in a folder without one where `booksWithoutLock` (a
/// folder of the books). None for any other cause or folder.
std::optional<TableError> refusalToMake(const QString& path, bool booksWithoutLock = false);
/// Throws that refusal for a file or folder that could not be made at `path`, else the failure that `errno` names.
[[noreturn]] void failToMake(const QString& path);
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
/// Where the open file `descriptor` lies on a file server whose client may give the size it has cached, makes
/// `status` as long as reading it is.
void learnSizeByReading(int descriptor, struct stat& status);
/// `File::heldFrom` of the open file `descriptor` at `path`.
std::pair<Offset, Offset> heldFrom(const QString& path, int descriptor, Offset from, Offset end);

/// `Disk::create` of `path`, tried again while a refusal may be that of a file that another desk is still making.
int createdOnceMade(const QString& path);
/// Lets go of all of a staged file's lock that marks it as a write's at work but its first byte, which still keeps a
/// clearing of abandoned files away, so that the file may be locked by others once it has its name.
void keepStagedMarkAlone(int descriptor);
/// Where the file system can make no file without a name, nor rename one only where nothing lies, another desk makes
/// it at its name and gives it its rights at once: a refusal met in between is no verdict. It is tried again while the
/// file is that young (born, or its rights changed, a moment ago), for no longer than that moment and after a pause
/// each time, so that only the rights a file was given make its user one who may only read.
class MakingWait {
public:
    /// Whether the file at `path` may still be in its making, after the pause before the next try.
    bool mayBeUnderWay(const QString& path) const;

private:
    static constexpr std::chrono::seconds moment{2};
    std::chrono::steady_clock::time_point until_ = std::chrono::steady_clock::now() + moment;
};

}  // namespace talvo::file_calls
