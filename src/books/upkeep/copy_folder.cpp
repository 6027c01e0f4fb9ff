#include "books/upkeep/copy_folder.h"

#include "base/paths.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/folder_targets.h"
#include "books/upkeep/gate/places.h"
#include "books/upkeep/table_files.h"
#include "data/workplace.h"

#include <QDir>
#include <QRegularExpression>

#include <sys/stat.h>

namespace talvo {
namespace {

QString givenPath(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

HeldFolder holding(const QString& folder)
{
    const std::optional<QString> landing = landingOf(givenPath(folder));
    if (!landing)
        throw Error(QString("%1 leads through too many links and cannot be used.")
                        .arg(QDir::toNativeSeparators(visibly(folder))));
    return HeldFolder::open(QDir::cleanPath(*landing));
}

std::optional<FileIdentity> identityAt(const QString& path)
{
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace

CopyFolder::CopyFolder(const QString& folder) : given_(givenPath(folder)), held_(holding(folder)) {}

bool CopyFolder::isBooks(const Workplace& folders) const
{
    return identityAt(folders.cDataDirectory) == held_.identity();
}

std::optional<QString> CopyFolder::refusal(const Workplace& folders, const QString& making, const QString& sameAsBooks,
                                           const QStringList& names) const
{
    if (isBooks(folders)) return sameAsBooks;
    if (identityAt(folders.cProgramDirectory) == held_.identity())
        return refusalOfFolderTarget(folders, folders.cProgramDirectory, making);
    if (!folders.cDataDirectory.isEmpty()) {
        const std::vector<FileIdentity> lineage = held_.lineage();
        for (const char* name : {AutoBackup::automaticFolder, AutoBackup::systemFolder, AutoBackup::restoreFolder,
                                 AutoBackup::runFolder}) {
            const QString archive = pathIn(folders.cDataDirectory, name);
            const std::optional<FileIdentity> kept = identityAt(archive);
            if (kept && std::ranges::find(lineage, *kept) != lineage.end())
                return refusalOfFolderTarget(folders, archive, making);
        }
    }
    for (const QString& name : names) {
        const QString found = held_.spelled(name);
        if (held_.kindOf(found) == EntryKind::Folder)
            return QString("You cannot %1 %2: %3 is a folder, which the copy would replace with all that it holds.  "
                           "Please move it or choose another directory.")
                .arg(making, QDir::toNativeSeparators(visibly(given_)),
                     QDir::toNativeSeparators(visibly(pathIn(given_, found))));
    }
    return std::nullopt;
}

void CopyFolder::run(const std::function<void()>& work) const
{
    try {
        work();
    } catch (const TableError& error) {
        throw TableError(error.fault(), told(error.message()));
    } catch (const Error& error) {
        throw Error(told(error.message()), error.number());
    }
}

QString CopyFolder::told(const QString& message) const
{
    QString shown = message;
    shown.replace(reach(), given_);
    return withoutStagedNames(shown);
}

QString withoutStagedNames(QString message)
{
    static const QRegularExpression staged(R"(\.talvo-(new|old)\b)");
    return message.remove(staged);
}

}  // namespace talvo
