// The files that the user names in a field or a file dialog: each is judged by the one gate for names from outside
// before a dialog asks about it, and written through it.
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

/// Why a file that the user names among the books' own files (`what`: a saved E-File, a stored statement) may not
/// take the place of `target`, or nothing when it may. Such a file takes the place of the name itself, so what is
/// refused is what that place would lead another writer to: a link, a file with another name as well, or what is
/// not a plain file.
std::optional<QString> refusalOfBooksPlace(const QString& target, const QString& what);

}  // namespace talvo
