// File names match without regard to case, because books come from and are shared with machines where they do.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace talvo {

/// The path of `name` (which may hold "/") under `directory`, spelled as what is there already. A new file made at
/// this path never lands beside one that differs only in case.
QString pathIn(const QString& directory, const QString& name);

bool existsIn(const QString& directory, const QString& name);

/// True when `name`, joined to a folder, names a file in that very folder.
bool isPlainFileName(const QString& name);

/// Why `path` cannot be kept in a stored column of `width` characters, in words; empty when it can. A path cut to
/// fit would name another folder, and a character outside Windows-1252 cannot be written at all.
QString unstorablePath(const QString& path, int width);

/// The bytes of the small text file at `path`, a note or a setting that a user may lay there by hand: none when it is
/// not a plain file of at most `most` bytes, or cannot be read. It is opened without waiting, so that a pipe laid at
/// the name never holds the program up, and a device that never ends is never read.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 most = 64 * 1024);

}  // namespace talvo
