#include "books/upkeep/folder_targets.h"

#include "base/paths.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/upkeep/table_files.h"
#include "data/workplace.h"

#include <QDir>

namespace talvo {
namespace {

QString resolved(const QString& path)
{
    return QDir::cleanPath(landingOf(QDir(path).absolutePath()).value_or(path));
}

/// By the resolved paths in any letter case, or by the folder itself, which a bind mount shows under another path.
bool isSame(const QString& resolvedFolder, const QString& other)
{
    return resolvedFolder.compare(resolved(other), Qt::CaseInsensitive) == 0 || isSameFile(resolvedFolder, other);
}

QString shown(const QString& folder)
{
    return QDir::toNativeSeparators(visibly(folder));
}

}  // namespace

std::optional<QString> refusalOfFolderTarget(const Workplace& folders, const QString& folder, const QString& making)
{
    // The name is shown in every message of the tool that makes the copy, and in the backup's note.
    if (nameHoldsControlCharacter(folder))
        return QString("You cannot %1 %2: its name holds a control character and cannot be used.")
            .arg(making, shown(folder));
    const std::optional<QString> landing = landingOf(QDir(folder).absolutePath());
    if (!landing) return QString("%1 leads through too many links and cannot be used.").arg(shown(folder));
    const QString target = QDir::cleanPath(*landing);
    if (!folders.cProgramDirectory.isEmpty() && isSame(target, folders.cProgramDirectory))
        return "You cannot " + making + " the same directory that your programs are installed.";
    if (folders.cDataDirectory.isEmpty()) return std::nullopt;
    for (const char* name :
         {AutoBackup::automaticFolder, AutoBackup::systemFolder, AutoBackup::restoreFolder, AutoBackup::runFolder}) {
        const QString archive = pathIn(folders.cDataDirectory, name);
        for (QString above = target;; above = QFileInfo(above).path()) {
            if (isSame(above, archive))
                return QString("You cannot %1 %2: the folder %3 holds the backups of your data files, which a restore "
                               "needs as they are.  Please choose another directory.")
                    .arg(making, shown(folder), shown(QDir::cleanPath(archive)));
            if (QFileInfo(above).path() == above) break;
        }
    }
    return std::nullopt;
}

}  // namespace talvo
