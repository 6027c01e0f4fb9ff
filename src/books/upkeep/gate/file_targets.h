// The gate for the files that the user names: which names are the books' own, and where a file whose name came from
// outside may not be written.
#pragma once

#include "books/upkeep/gate/places.h"

#include <optional>

namespace talvo {

struct Workplace;

/// A table, memo or index file by its extension, whatever table it is of.
bool isTableFile(const QString& name);

/// Whether a file of this name, in the data or the program directory, is one that the books keep or that a restore
/// or a recovery reads: a table of the catalogue with its memo and index, under whatever extension the catalogue
/// gives it, the registers of the last update, the commit journal and the files of a commit under way, the backups of
/// the updates, the stored statements with the mark of the one whose update can be restored, the pending run's
/// pages, the statements to be e-mailed, the EFTPS worksheets, the saved e-file batches and their backups, the
/// complete backup's note, the installation's settings and the marks of work that was cut off. By the name alone,
/// in any case; a table that the user made there is known only by its file.
bool isBooksFile(const QString& name);

/// Whether the name holds a character that cuts it short, or turns what follows it around or onto another line where
/// it is shown: a control character, a line or paragraph separator, or a control of the writing direction.
bool nameHoldsControlCharacter(const QString& name);

/// The path as a message shows it: each control character as \xNN, and each format character and line or paragraph
/// separator as \uNNNN, so that none hides, turns around or rewrites what is shown.
QString visibly(const QString& path);

/// Why a file that the user names among the books' own files (`what`: a saved E-File, a stored statement) may not
/// take the place of `target`, or nothing when it may. Such a file takes the place of the name itself, so what is
/// refused is what that place would lead another writer to: a link, a file with another name as well, or what is
/// not a plain file.
std::optional<QString> refusalOfBooksPlace(const QString& target, const QString& what);

/// What a writer lays at a name: a table of the program's own making (or a memo beside it), which may take a table's
/// name that is new in the books' folders, or any other file, which never may: a PDF or a text at such a name would
/// break every backup and restore that reads the folder's tables.
enum class Writing { File, Table };

/// Why a file whose name came from outside may not be written at `path`, or nothing when it may. The path is
/// resolved as the system resolves it, through every link and "..", to the file that a write would reach (for one
/// yet to be made, in its nearest existing folder); that file is refused when it is a file of the books
/// (`isBooksFile`) or an existing table, memo or index in the data or the program directory or in a complete backup,
/// or, unless a table is `writing`, any name that a table, memo or index has there (`isTableFile`), new or not,
/// when it is a file that the installation lays out in the program directory (the program, its help texts, its
/// layouts and its guide), when it lies under the scanned documents, notes or archives, or when it is one of those
/// files under another name (a hard link). A path holding a control character is refused as well, since it would be cut
/// short or keep the character in the name, and so is one holding a line or paragraph separator or a control of the
/// writing direction, which would show it as another name; and so is one that reaches a folder, a pipe or a device.
std::optional<QString> refusalOfOutsideTarget(const Workplace& folders, const QString& path,
                                              Writing writing = Writing::File);

/// The same for `name` in `folder`, held open where a write lands, or nothing when it may be written there. The
/// folder is judged by what it is, by its device and file number and those of the folders above it, never by a path
/// that may lead elsewhere by now: a write there goes where it was judged.
std::optional<QString> refusalInFolder(const Workplace& folders, const HeldFolder& folder, const QString& name,
                                       Writing writing = Writing::File);

}  // namespace talvo
