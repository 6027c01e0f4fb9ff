// The files that the user names in a field or a file dialog: each is judged by the one gate for names from outside
// before a dialog asks about it, and written through it. Those that live among the books' own files are judged by
// `refusalOfBooksPlace` of books/upkeep/gate/file_targets.h.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace talvo {

/// Why the file may not be written, in words, or nothing when it may.
std::optional<QString> refusalOfUserFile(const QString& path);
/// The file that lies at the name now, found in any letter case; nothing when none does.
std::optional<QString> existingUserFile(const QString& path);
/// Writes `bytes` as the whole of the file, where the judged name leads. Throws `Error` in words when the name is
/// refused or the file cannot be written; then nothing was written.
void writeUserFile(const QString& path, const QByteArray& bytes);

}  // namespace talvo
