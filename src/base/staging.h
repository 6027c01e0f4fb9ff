// The names of the program's own under which a file is written before it takes its name, and what writes that were
// cut off left under them. The tables' staged files and `ReplacingFile` share them, so that either clears the other's.
#pragma once

#include <QString>

#include <functional>

namespace talvo {

/// The beginning of the short names of the program's own under which a file that will be named `name` is written
/// first, in the same folder. Each write adds a part of its own and holds a lock on its file while it lives, so that
/// a write finds what a write cut off before it left, and leaves alone another's that is at work.
QString stagingName(const QString& name);

/// Removes what writes of `name` that were cut off left in the open folder `folder`: each plain file under a staging
/// name of `name` (its beginning, alone or with a hyphen and a write's own part) on which no write at work holds a lock
/// (removed while holding one), and whatever else lies under such a name but a folder, a link too. Only such names are
/// touched. `remove` takes away the entry of that name in the folder; false where the folder cannot be listed, with
/// `errno` set.
bool clearAbandonedStaging(int folder, const QString& name, const std::function<void(const QString& entry)>& remove);

/// Takes the lock that marks the staged file open at `descriptor` as a write's at work; false where another holds it.
bool lockStaged(int descriptor);

}  // namespace talvo
