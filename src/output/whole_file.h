// Writing a file in one piece.
#pragma once

#include "base/error.h"

#include <QByteArray>
#include <QString>

namespace talvo {

/// A file that the program names could not be written, in words that name it and say why: a file the user may not
/// write, a full disk. Nothing was written, and the work that needed it is told as a plain warning, no fault of the
/// program.
class FileNotWritten : public Error {
public:
    using Error::Error;
};

/// Writes all of `bytes` as the file at `path`, or throws `FileNotWritten` and leaves what was there as it was. It is
/// written under a name of its own beside `path` and renamed into place, so that whatever lies at `path`, a link, a
/// pipe or another name of a file among them, is replaced rather than written through or waited on. The folder is the
/// one that its path reaches, through whatever links lie on the way.
void writeWholeFile(const QString& path, const QByteArray& bytes);
/// Throws `FileNotWritten` in the words of `writeWholeFile` where the file at `path` could not be written so, as one
/// that this user may not write; writes nothing. For work that is to be refused before it begins rather than stop at
/// its end.
void judgeWholeFile(const QString& path);

/// What the progress window says while a paged document is written to a file. `index` counts from 0.
QString generatingPage(int index, qint64 done, qint64 total);

}  // namespace talvo
