/*
 * Judges a folder first by the characters of its name, then by the place it reaches, compared with
 * every folder that `keptFolders` lists. Both public functions end in `refusalOfPlace` and differ
 * in how they get the `Place`: from a path, or from a folder already held open.
 */
#include "books/upkeep/gate/folder_targets.h"

#include "books/upkeep/gate/file_targets.h"
#include "data/workplace.h"

#include <QDir>

namespace talvo {
namespace {

QString shown(const QString& folder)
{
    return QDir::toNativeSeparators(visibly(folder));
}

// The verdict rests on `target` alone; `folder` and `making` only word the message.
std::optional<QString> refusalOfPlace(const Workplace& folders, const Place& target, const QString& folder,
                                      const QString& making)
{
    using Kind = KeptFolder::Kind;
    for (const KeptFolder& kept : keptFolders(folders)) {
        // Equality, not `isWithin`: a folder beneath the program directory passes unless a later
        // test catches it.
        if (kept.kind == Kind::Program && target == kept.place)
            return "You cannot " + making + " the same directory that your programs are installed.";
        if (kept.kind == Kind::Archive && target.isWithin(kept.place))
            return QString("You cannot %1 %2: the folder %3 holds the backups of your data files, which a restore "
                           "needs as they are.  Please choose another directory.")
                .arg(making, shown(folder), shown(QDir::cleanPath(kept.path)));
        // Also holds before the kept folder is made: with /data existing but no SCANS in it,
        // /data/Scans/new has the rest "scans", "new", which begins with the kept rest "scans".
        if (kept.kind == Kind::Whole && target.isWithin(kept.place))
            return QString("You cannot %1 %2: the folder %3 holds files that the books or the program keep as they "
                           "are.  Please choose another directory.")
                .arg(making, shown(folder), shown(QDir::cleanPath(kept.path)));
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> refusalOfFolderTarget(const Workplace& folders, const QString& folder, const QString& making)
{
    // The name is shown in every message of the tool that makes the copy, and in the backup's note.
    if (nameHoldsControlCharacter(folder))
        return QString("You cannot %1 %2: its name holds a control character and cannot be used.")
            .arg(making, shown(folder));
    // Must come before `Place::of`, which takes a path through more than 40 links as written
    // instead of failing.
    if (!landingOf(QDir(folder).absolutePath()))
        return QString("%1 leads through too many links and cannot be used.").arg(shown(folder));
    return refusalOfPlace(folders, Place::of(folder), folder, making);
}

std::optional<QString> refusalOfFolderTarget(const Workplace& folders, const HeldFolder& held, const QString& folder,
                                             const QString& making, const QString& name)
{
    if (nameHoldsControlCharacter(folder))
        return QString("You cannot %1 %2: its name holds a control character and cannot be used.")
            .arg(making, shown(folder));
    // An empty `name` judges the held folder itself.
    return refusalOfPlace(folders, Place::of(held, name), folder, making);
}

}  // namespace talvo
