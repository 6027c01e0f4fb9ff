// Writing a file in one piece.
#pragma once

#include <QByteArray>
#include <QString>

namespace talvo {

/// Writes all of `bytes`, or throws `Error` and leaves what was at `path` as it was.
void writeWholeFile(const QString& path, const QByteArray& bytes);
/// The same for a file whose name came from outside: it is written under a name of its own beside `path` and renamed
/// into place, so that a link at `path`, or one laid there meanwhile, is replaced rather than written through.
void replaceWholeFile(const QString& path, const QByteArray& bytes);

/// What the progress window says while a paged document is written to a file. `index` counts from 0.
QString generatingPage(int index, qint64 done, qint64 total);

}  // namespace talvo
