// Writing a file in one piece.
#pragma once

#include <QByteArray>
#include <QString>

namespace talvo {

/// Writes all of `bytes` as the file at `path`, or throws `Error` and leaves what was there as it was. It is written
/// under a name of its own beside `path` and renamed into place, so that whatever lies at `path`, a link, a pipe or
/// another name of a file among them, is replaced rather than written through or waited on. The folder is the one
/// that its path reaches, through whatever links lie on the way.
void writeWholeFile(const QString& path, const QByteArray& bytes);
/// Throws `Error` in the words of `writeWholeFile` where the file at `path` could not be written so, as one that this
/// user may not write; writes nothing. For work that is to be refused before it begins rather than stop at its end.
void judgeWholeFile(const QString& path);

/// What the progress window says while a paged document is written to a file. `index` counts from 0.
QString generatingPage(int index, qint64 done, qint64 total);

}  // namespace talvo
