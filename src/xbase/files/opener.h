// The one way into a file of the books, for reading and for writing: tables, memos and indexes (`File::open`) and
// every side file the program reads by a name of the books. Others may write the books folder, so a link at such a
// name, and each link on the way to its file, is followed only where it is the user's own or root's, or where the file
// it leads to lies within the books and is one that the link's maker may read and write himself; anything else, and a
// pipe or a device, is refused in words that name the link and where it leads, and nothing is read or written. What is
// copied out of the books (`HeldFolder::openWithin`) takes no link out of them at all. Files that the user names, and
// those of the program directory, are read with `readPlainFile` and its kin.
#pragma once

#include "base/paths.h"
#include "xbase/files/file.h"

#include <QFileInfoList>

namespace talvo {

/// `openPlainDescriptor` for a file of the books. Throws `FileRefused`.
int openBooksDescriptor(const QString& path, qint64 most);
/// `openPlainFile` for a file of the books.
std::unique_ptr<QFile> openBooksFile(const QString& path, qint64 most);
/// `readPlainFile` for a file of the books.
QByteArray readBooksFile(const QString& path, qint64 most);
/// `readSmallFile` for a file of the books.
std::optional<QByteArray> readSmallBooksFile(const QString& path, qint64 most = 64 * 1024);

/// Whether what lies at `path` now is a file that the opener takes.
bool opensInBooks(const QString& path);
/// The files of `folder` that match `patterns` in any case, by name, leaving out what the opener would refuse, so that
/// a list of them offers no link out of the books.
QFileInfoList booksFilesIn(const QString& folder, const QStringList& patterns);

}  // namespace talvo
