// File names match without regard to case, because books come from and are shared with machines where they do.
#pragma once

#include "base/error.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace talvo {

/// The path of `name` (which may hold "/") under `directory`, spelled as what is there already. A new file made at
/// this path never lands beside one that differs only in case.
QString pathIn(const QString& directory, const QString& name);

/// Whether a file or folder lies at `name` under `directory`, a link followed. A look-up that fails for another
/// reason than that nothing is there (a server that cannot be reached, a folder that may not be searched) is thrown
/// in words that say so.
bool existsIn(const QString& directory, const QString& name);

/// True when `name`, joined to a folder, names a file in that very folder.
bool isPlainFileName(const QString& name);

/// Why `path` cannot be kept in a stored column of `width` characters, in words; empty when it can. A path cut to
/// fit would name another folder, and a character outside Windows-1252 cannot be written at all.
QString unstorablePath(const QString& path, int width);

/// Why a file the program reads cannot be read, in words fit to show: it is not there, it is no plain file (a folder,
/// a pipe or a device, also through a link), it is larger than the reader takes, or the system refused it.
class FileRefused : public Error {
public:
    FileRefused(QString message, bool missing) : Error(std::move(message)), missing_(missing) {}
    /// Nothing lies at the name, so that a reader may say so in its own words.
    bool missing() const { return missing_; }

private:
    bool missing_;
};

/// The descriptor, which the caller closes, of the plain file at `path` of at most `most` bytes, opened for reading as
/// `openPlainFile` opens it. Throws `FileRefused`.
int openPlainDescriptor(const QString& path, qint64 most);

/// The file at `path` opened for reading, once it is known to be a plain file of at most `most` bytes. It is opened
/// without waiting, so that a pipe laid at the name never holds the program up, and a device that never ends is never
/// read. Throws `FileRefused`.
std::unique_ptr<QFile> openPlainFile(const QString& path, qint64 most);

/// The bytes of the plain file at `path`, which are at most `most`. Throws `FileRefused`, also for a file that grew
/// past `most` while it was read.
QByteArray readPlainFile(const QString& path, qint64 most);

/// Copies the plain file at `from`, of at most `most` bytes, to a new file at `to`, which fails where anything lies
/// there already, a link too. Throws `FileRefused` for `from`, and `Error` where the copy cannot be written; a copy
/// begun is then removed.
void copyPlainFile(const QString& from, const QString& to, qint64 most);

/// The bytes of the small text file at `path`, a note or a setting that a user may lay there by hand: none when it is
/// not a plain file of at most `most` bytes, or cannot be read.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 most = 64 * 1024);

/// `bytes` as a person reads an amount of them: "64 KB", "16 MB".
QString sizeInWords(qint64 bytes);

}  // namespace talvo
