#include "books/upkeep/table_files.h"

#include "books/statements/statement_files.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "catalogue/catalogue.h"
#include "xbase/journal.h"

#include <QDir>

namespace talvo {

QStringList tableFilesIn(const QString& folder)
{
    return QDir(folder).entryList({"*.DBF"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool isSameFolder(const QString& a, const QString& b)
{
    const auto resolved = [](const QString& path) {
        const QDir folder(path);
        return folder.exists() ? folder.canonicalPath() : QDir::cleanPath(folder.absolutePath());
    };
    return resolved(a).compare(resolved(b), Qt::CaseInsensitive) == 0;
}

TableCopy indexedCopy(const Directory& source, const QString& file, const QString& name)
{
    const QString target = name.isEmpty() ? file : name;
    const TableDef* known = findTable(target);
    return {source.open(file), target, known && known->tags ? known->tags() : std::vector<Tag>()};
}

bool isTableFile(const QString& name)
{
    static const QStringList kinds{"dbf", "fpt", "cdx", "dbt", "idx", "ndx", "mdx"};
    return kinds.contains(QFileInfo(name).suffix().toLower());
}

bool isBooksFile(const QString& name)
{
    const QFileInfo file(name);
    if (isTableFile(name)) {
        const QString table = file.completeBaseName();
        // The registers of the last update, which its restore withdraws.
        if (table.startsWith("_JIB", Qt::CaseInsensitive)) return true;
        return std::ranges::any_of(
            allTables(), [&](const TableDef* known) { return table.compare(known->name, Qt::CaseInsensitive) == 0; });
    }
    static const QStringList others{
        "TALVO.LCK",  // The commit journal, and the way back of a commit that another workstation has under way.
        Journal::setAsideName,
        "*.talvo-new",  // A commit's new files and the old ones it sets aside, which a recovery puts in place.
        "*.talvo-old",
        "*.BAC",  // The monthly update's backups, and those that it retired.
        "*.BAX",
        "*.PAC",  // The payroll update's.
        "*.PAX",
        QString("*") + StatementFiles::storedExtension,
        StatementFiles::pendingPages,
        StatementFiles::pendingUpdate,
        "*.jib",
        "eft_*.eft",
        payrollRestoreMark,
        "CONVERTING.RUN",
        "BAKUPDIR.TXT",  // Where the complete backup that a restore proposes lies.
    };
    return QDir::match(others, file.fileName());
}

}  // namespace talvo
