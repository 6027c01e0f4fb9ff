// Whole folders of books moved as one: the copy that a conversion works on, and its taking the target's place.
//
// The target and the folder that holds it are held open from the moment they are judged, and every folder move is
// made in them by name, so that a link laid at the target or above it meanwhile leads nothing elsewhere. What lies in
// a target that the new books do not replace stays there as it was: hidden files and folders, links as links, pipes.
#pragma once

#include "xbase/files/file.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace talvo {

/// A folder that books are put into, held: the folder that holds it, and the folder itself where it exists.
struct HeldTarget {
    HeldFolder parent;
    QString name;
    std::optional<HeldFolder> folder;

    QString path() const { return parent.filePath(name); }
};

/// Holds the folder at `path`, which is resolved already: a link met on the way now was laid since, and is refused.
/// The folder need not exist; the folder that would hold it must. Failures are thrown as `TableError`.
HeldTarget holdTarget(const QString& path);

/// Why `target` is no longer what was held: its name now leads to another folder, to a link or to nothing. Empty
/// while it is the same.
QString changeOf(const HeldTarget& target);

/// Why a copy of a file cannot be made: the file, and what was found.
struct CopyFailure {
    QString file;
    QString why;
};

/// Copies every plain file of `from` into `to`; the first that cannot be copied, or nothing. `copying` is told the
/// name of each file before it is copied.
std::optional<CopyFailure> copyPlainFiles(const QString& from, const QString& to,
                                          const std::function<void(const QString& name)>& copying = {});

/// The folder that `folder` names: where it is a link, the folder that it links to, so that books put in its place
/// go through the link and leave the link as it was.
QString folderBehind(const QString& folder);

/// The mark that a work folder holds from before its copy until its books are whole. It only ever tells.
inline constexpr char convertingMarkName[] = "CONVERTING.RUN";
/// The mark that books lay from the moment they take a target's place until all that it kept is in them.
inline constexpr char replacingMarkName[] = "REPLACING.RUN";
/// The token that a conversion keeps in the folder whose place its books take, where only the one who may write that
/// folder could lay it, and in its `REPLACING.RUN` as well: only where the two agree is the move finished.
inline constexpr char replacedMarkName[] = "REPLACED.RUN";

/// Lays `mark` in the work folder, which names that very folder, so that a file of that name which another laid
/// elsewhere, or which the user keeps, is never taken for it.
void layWorkMark(const HeldFolder& work, const QString& mark);

/// Whether the folder holds one of the marks of a work folder, laid there by the conversion: that its books are not
/// whole yet, or that they are taking a target's place.
bool holdsWorkMark(const QString& folder, const QString& mark);

/// Removes the work folder `name` of `parent`, which holds `mark` and the files of the work alone, and is the folder
/// `made` where that is given. False, with nothing removed, where it holds anything else, which is not the work's to
/// remove.
bool removeWorkFolder(const HeldFolder& parent, const QString& name, const QString& mark,
                      std::optional<FileIdentity> made = {});

/// Puts the work folder `work`, at `workName` beside the target and marked by `mark`, in the place of `target`. Every
/// entry of an existing target is kept but those that the new books replace, in any letter case, and those named in
/// `dropped`. The target is replaced at one stroke where the file system can swap folders; elsewhere it is set aside
/// for the moment between two renames, and `finishReplacing` mends what a process that dies there leaves, on the
/// proof of a token kept in the target. The books get the target's owner's, group's and others' rights, its group and
/// its access lists, so that the folder stays to others what it was. Why it could not be done, in words, or empty;
/// `target` is then as it was.
QString putInPlace(const HeldFolder& work, const QString& workName, const QString& mark, const HeldTarget& target,
                   const QStringList& dropped);

/// The name of the folder beside a target of this name in which its books are made.
QString workNameFor(const QString& targetName);

/// After a replacement of `target` that was cut short: the target as it was when the new folder never took its place,
/// else the new one, with what it kept of the old. Only on the proof of the token is anything moved or removed; a mark
/// that it does not prove (one of an earlier form, or one laid by another) acts on nothing and is told in the words
/// answered, which are empty otherwise.
QString finishReplacing(const QString& target);

}  // namespace talvo
