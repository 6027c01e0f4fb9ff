#include "books/upkeep/backup/auto_backup.h"

#include "base/dates.h"
#include "base/file_rights.h"
#include "base/paths.h"
#include "books/upkeep/table_files.h"
#include "catalogue/bakdat.h"
#include "data/table_access.h"
#include "outside/zippy.h"

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>

namespace talvo {
namespace {

constexpr char title[] = "Auto Backup";

QStringList tableFiles(const QString& tables)
{
    QStringList files = tables.split(' ');
    for (QString& file : files) file += ".DBF";
    return files;
}

/// `archive` with the first "_n" before its extension that no file has; with "_`most`" when all have.
QString numberedName(const QString& archive, int most)
{
    const QFileInfo file(archive);
    QString path;
    for (int number = 1; number <= most && (path.isEmpty() || QFileInfo::exists(path)); ++number)
        path = pathIn(file.path(), QString("%1_%2.zip").arg(file.completeBaseName()).arg(number));
    return path;
}

void copyFile(const QString& from, const QString& to)
{
    // A table is at most 2 GB; what lies at its name in the books is copied only when it is a plain file.
    try {
        copyPlainFile(from, to, qint64(4) << 30);
    } catch (const Error& failure) {
        throw Error(QString("The file '%1' could not be copied for the backup: %2").arg(from, failure.message()));
    }
}

}  // namespace

AutoBackup::AutoBackup(DataSession& session) : bo(session, {.name = "AutoBackup", .table = bakdat::table}) {}

QString AutoBackup::inBooks(const QString& name) const
{
    return pathIn(session().dataDirectory().path(), name);
}

QString AutoBackup::todaysName() const
{
    return session().clock().date().toString("yyyyMMdd") + ".zip";
}

bool AutoBackup::makeFolder(const QString& folder)
{
    if (makeFolders(inBooks(folder))) return true;
    dialogs().show({QString("Error making directory.  error - %1").arg(errno), Icon::Warning, Buttons::Ok, title});
    return false;
}

void AutoBackup::zipTables(const QStringList& names, const QString& archive, const QString& title)
{
    // Copying is quick and packing is slow, so other workstations' saves wait only for the copies.
    const QTemporaryDir copies;
    if (!copies.isValid()) throw Error("There is no room for the backup's temporary files.");
    {
        const ReadLock moment(session().dataDirectory());
        for (const QString& name : names) copyFile(inBooks(name), copies.filePath(name));
    }
    Zippy(session().progress(), title).zip({copies.filePath("*")}, archive);
}

bool AutoBackup::makeBackup()
{
    if (!makeFolder(automaticFolder)) return false;
    zipTables(QDir(session().dataDirectory().path()).entryList({"*.DBF", "*.FPT"}, QDir::Files),
              pathIn(inBooks(automaticFolder), todaysName()));
    return true;
}

void AutoBackup::zipSystemTables(const QString& archive)
{
    QStringList names =
        tableFiles("NEXTKEY TRAN RTRAN BANK GLMHED GL CUST VENDOR EMP QTRYTD PAYHRS UNIT LDESC DOI DOIHIST "
                   "JIBHIST WHDINFO ACTION LAND CHKSETUP APCHECK REVTOTAL REVSTUB JIBREC LOGTRAN "
                   "_JIBTRAN _JIBBANK");
    names << "LDESC.FPT"
          << "LAND.FPT"
          << "TRAN.BAC"
          << "REVTOTAL.BAC"
          << "REVSTUB.BAC"
          << "WHDINFO.BAC"
          << "DOI.BAC"
          << "JIBHIST.BAC";
    names.removeIf([this](const QString& name) { return !QFileInfo::exists(inBooks(name)); });
    zipTables(names, archive, Zippy::dataCheckTitle);
}

bool AutoBackup::makeSysBackup()
{
    const QString archive = pathIn(inBooks(systemFolder), todaysName());
    return QFileInfo::exists(archive) || makeSysBackup(systemFolder);
}

bool AutoBackup::makeSysBackup(const QString& folder)
{
    if (!makeFolder(folder)) return false;
    const QString archive = pathIn(inBooks(folder), todaysName());
    zipSystemTables(QFileInfo::exists(archive) ? numberedName(archive, 50) : archive);
    return true;
}

bool AutoBackup::makeRevTotStubBackup(const QString& comp, const QString& type, const QString& stamp, QDate date)
{
    const QString name =
        QStringList{comp, type.trimmed(), date.toString("yyyyMd"), stamp.trimmed()}.join('-') + "_jib.zip";
    if (!isPlainFileName(name)) throw Error(QString("'%1' cannot be the name of a file.").arg(name));
    if (!makeFolder(runFolder)) return false;

    const QTemporaryDir copies;
    {
        const ReadLock moment(session().dataDirectory());
        for (const QString table : {"REVTOTAL", "REVSTUB"})
            copyFile(inBooks(table + ".DBF"), copies.filePath(table + "_KVO.DBF"));
    }
    const QString archive = pathIn(inBooks(runFolder), name);
    if (QFileInfo::exists(archive) && !QFile::rename(archive, numberedName(archive, 9999)))
        throw Error(QString("The file '%1' could not be renamed.").arg(archive));
    Zippy(session().progress(), Zippy::dataCheckTitle).zip({copies.filePath("*")}, archive);
    return true;
}

void AutoBackup::make1099Backup(const QString& archive)
{
    zipTables(tableFiles("INSTALL TRAN GLMHED JIBHIST CUST VENDOR WHDINFO DOI DOIHIST UNIT"), inBooks(archive),
              Zippy::dataCheckTitle);
}

void AutoBackup::makeW2Backup(const QString& archive)
{
    zipTables(tableFiles("INSTALL TRAN GLMHED PAYHRS EMP QTRYTD"), inBooks(archive), Zippy::dataCheckTitle);
}

void AutoBackup::advanceSchedule()
{
    const QDate today = session().clock().date();
    session().update(bakdat::table, {}, [&](Record& plan) {
        plan.set(bakdat::last, today).set(bakdat::next, today.addDays(plan[bakdat::days]));
    });
}

QFileInfoList AutoBackup::backups() const
{
    return QDir(inBooks(automaticFolder)).entryInfoList({"*.zip"}, QDir::Files, QDir::Name);
}

bool AutoBackup::restoreBackup(const QString& name)
{
    const QString books = session().dataDirectory().path();
    const QStringList present = tableFilesIn(books);
    if (present.isEmpty()) {
        dialogs().show({"No data files found in data directory.", Icon::Warning, Buttons::Ok, title});
        return false;
    }
    session().closeTables();
    if (!filesAllClosed(session(), books, present)) return false;

    const QFileInfo archive(pathIn(inBooks(automaticFolder), name));
    const QTemporaryDir unpacked;
    Zippy(session().progress()).unzip(archive.filePath(), unpacked.path(), Zippy::Holds::Backup);
    {
        const StatusScope status(session().progress(), title, "Restoring...");
        const Directory backup(unpacked.path());
        std::vector<TableCopy> tables;
        for (const QString& file : tableFilesIn(unpacked.path())) tables.push_back(indexedCopy(backup, file));
        if (tables.empty()) throw Error(QString("The backup '%1' holds no tables.").arg(name));
        session().dataDirectory().copy(tables);
    }
    dialogs().show({"Your Auto Backup made on " + dateText(archive.lastModified().date()) + " has been restored.",
                    Icon::Information, Buttons::Ok, title});
    return true;
}

}  // namespace talvo
