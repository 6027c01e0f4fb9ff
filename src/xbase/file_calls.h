// What the file layer's parts share of the system's calls: for its own sources alone.
#pragma once

#include "xbase/file.h"

struct stat;

namespace talvo::file_calls {

/// Throws the failure that `errno` names, for the file at `path`.
[[noreturn]] void failByErrno(const QString& path);
File::Version versionOf(const struct stat& status);
/// An open file's lock on a range, as `fcntl` answers.
int setLock(int descriptor, Offset first, Offset count, Lock lock);

}  // namespace talvo::file_calls
