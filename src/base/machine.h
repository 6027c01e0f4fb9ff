// What the program asks of the computer that it runs on.
#pragma once

#include <QString>

#include <optional>

namespace talvo {

/// The workstation's name, at most 30 characters; "ERROR" when it has none.
QString getComputer();

/// The folder for temporary files, ending in "/".
QString getTempDir();
/// "Z" and eight capitals or digits, never the same twice while the program runs.
QString getTempFileName();

/// The type of the network file system that `path` lies on, as the mount table names it ("nfs4", "cifs",
/// "fuse.glusterfs"); none for a local disk, or where the system cannot say.
std::optional<QString> networkFileSystemAt(const QString& path);
/// What the start tells once where the books in `folder` lie on a network file system: where this workstation's
/// client is seen to answer from its cache, that the books may only be read here (`cachingClientRefusal`); where the
/// client cannot be judged, what the client of every workstation must be set to; none where the client is seen to
/// read from the server, or on a local disk.
std::optional<QString> networkShareNotice(const QString& folder);
/// Why the books in `folder` may only be read on this workstation, where its client of a network file system is seen
/// to answer from its cache (for GlusterFS, a client started without direct I/O or with times to keep what it knew,
/// or whose volume keeps caches in its stack), or is a GlusterFS client whose mount does not say; none elsewhere.
/// Asked at every change of the books, it asks the client anew only where the mount or its volume's stack changed.
std::optional<QString> cachingClientRefusal(const QString& folder);

/// True where the open file lies on a network file system or one in user space, whose client may answer from a cache
/// (a file's size among them): a quick test, from the file system's kind alone.
bool mayBeServedFromCache(int descriptor);
/// True where the open file's client may answer from a cache: as `mayBeServedFromCache`, but for a GlusterFS client
/// judged to read from the server, where what it gives is what the server holds.
bool clientMayAnswerFromCache(int descriptor);

}  // namespace talvo
