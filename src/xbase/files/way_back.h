// The way back of the commit journal as it lies in the lock file: read a piece at a time, judged whole against what
// a commit of this engine writes, and taken. For the journal's own source; see docs/file-formats.md.
#pragma once

#include "xbase/files/file.h"

namespace talvo::way_back {

enum class Step : char { RestoreFile = 'F', RenameBack = 'R' };

/// What lies at `path`, a link there not followed.
EntryKind kindAt(const QString& path);
/// Copies `length` bytes of `from` at `offset` into `to` at `at`.
void copyBytes(const File& from, Offset offset, Offset length, File& to, Offset at);

/// The longest way back that a commit can write in `folder` as it is now, the lock file `journal` aside: each file of
/// the folder named once, with its name and the header of its step, and its runs within the bytes that it holds on the
/// disk and as many again of its holes; or each renamed, with its two names. A commit either writes into files or
/// renames them.
Offset longest(const QString& folder, const FileIdentity& journal);
/// Words, that say how to recover, for a way back in `journal` that cannot be taken for `reason`.
TableError unusable(const File& journal, const QString& reason);

/// Throws `TableError`, in words that say how to recover, for a way back of `length` bytes at `from` in `journal`
/// that cannot be taken whole in `folder`; nothing is touched.
void check(const File& journal, Offset from, Offset length, const QString& folder);
/// Takes it. What this user cannot read or write, and a disk too full for it, are found before any file is changed,
/// and thrown in words; the way back then stays for a user who can.
void take(const File& journal, Offset from, Offset length, const QString& folder);

}  // namespace talvo::way_back
