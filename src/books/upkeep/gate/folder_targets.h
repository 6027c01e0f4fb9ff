// The folders that the user names for a copy of the books: the conversion's new data directory, the complete backup's
// folder and a new or copied data directory. None may be the program's own folder or one of the folders whose files
// the books or the program keep as they are, above all the data directory's archive folders, whose backups a restore
// needs as they are.
#pragma once

#include <QString>

#include <optional>

namespace talvo {

class HeldFolder;
struct Workplace;

/// Why a copy of the books may not be made in `folder`, or nothing when it may. `making` is what the tool does there,
/// as the refusal says it after "You cannot": "make a backup to". The folder is found as the system finds it, through
/// every link and in any letter case, also when it is yet to be made, and it is refused when it is the program
/// directory, or one of the data directory's archive folders or lies beneath one, or beneath the scanned documents,
/// their notes, the layouts or the guide. A name holding a control character, a line or paragraph separator or a
/// control of the writing direction is refused as the file names are.
std::optional<QString> refusalOfFolderTarget(const Workplace& folders, const QString& folder, const QString& making);

/// The same for the folder held open where the copy is made, judged by what it is, by its device and file number and
/// those of the folders above it: a copy made there goes where it was judged. `folder` is the name that the user gave.
/// With `name`, for the folder of that name yet to be made in the held one.
std::optional<QString> refusalOfFolderTarget(const Workplace& folders, const HeldFolder& held, const QString& folder,
                                             const QString& making, const QString& name = {});

}  // namespace talvo
