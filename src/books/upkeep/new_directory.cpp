#include "books/upkeep/new_directory.h"

#include "base/codes.h"
#include "base/paths.h"
#include "books/upkeep/copy_folder.h"
#include "books/upkeep/table_files.h"
#include "catalogue/bakdat.h"
#include "catalogue/invnum.h"
#include "data/table_access.h"
#include "xbase/open_table.h"

#include <QDir>

namespace talvo {
namespace {

/// The locks and the journal of a folder, which are no part of its books.
constexpr char lockFile[] = "TALVO.LCK";

bool keepsItsRows(const QString& file)
{
    static const QStringList masters{"CUST",     "VENDOR", "DOI",    "GL",       "GLMHED", "AFE",     "EMP",
                                     "CHKSETUP", "UNIT",   "REPFMT", "PAQTRYTD", "QTRYTD", "INSTALL", "FILTCOND",
                                     "PAYTAX",   "ESETUP", "ITYPES", "LAND",     "LDESC"};
    return masters.contains(QFileInfo(file).completeBaseName(), Qt::CaseInsensitive);
}

bool mayCopy(DataSession& session, const QString& folder, const StatusLine& say)
{
    const QString books = session.dataDirectory().path();
    if (isSameFolder(folder, books)) {
        session.dialogs().warn("The new directory cannot be the current Data Directory.");
        return false;
    }
    session.closeTables();
    QStringList failed;
    for (const QString& file : tableFilesIn(books)) {
        say("Checking file " + myProper(file));
        areFilesClosed(session, books, {file}, failed);
    }
    if (failed.isEmpty()) return true;
    session.dialogs().warn(
        "All data files must be closed in current Data Directory before a new Data Directory can be created.\n" +
        failed.join('\n'));
    return false;
}

}  // namespace

bool copyMasterFiles(DataSession& session, const QString& folder, const StatusLine& say)
{
    if (!mayCopy(session, folder, say)) return false;
    const Directory& books = session.dataDirectory();
    QStringList files = tableFilesIn(books.path());
    if (books.exists(bakdat::table.fileName())) files << bakdat::table.fileName();
    QStringList names;
    for (const QString& file : files) {
        const TableNames written(file, books.path());
        names << written.rows << written.memos << written.index;
    }
    // Judged again as it is held: the folder was made, and may have been swapped, since the form judged it.
    const CopyFolder target(folder);
    if (const std::optional<QString> refusal =
            target.refusal(session.workplace(), "make a new data directory in",
                           "The new directory cannot be the current Data Directory.", names)) {
        session.dialogs().warn(*refusal);
        return false;
    }
    std::vector<TableCopy> copies;
    for (const QString& file : tableFilesIn(books.path())) {
        say("Creating file " + folder + file);
        copies.push_back(indexedCopy(books, file));
        if (!keepsItsRows(file)) copies.back().keep = [](const Record&) { return false; };
    }
    if (books.exists(bakdat::table.fileName())) copies.push_back(indexedCopy(books, bakdat::table.fileName()));

    target.run([&] {
        const Directory fresh = target.directory();
        fresh.copy(copies);
        if (books.exists(invnum::table.fileName())) {
            // The statement update keeps its last invoice number in this one row.
            Table counter = fresh.open(invnum::table.fileName());
            counter.append(counter.blank());
        }
    });
    say("Done!");
    return true;
}

bool copyAllFiles(DataSession& session, const QString& folder, const StatusLine& say)
{
    if (!mayCopy(session, folder, say)) return false;
    const ReadLock moment(session.dataDirectory());
    for (const QFileInfo& file : QDir(session.dataDirectory().path()).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.fileName() == lockFile) continue;
        say("Copying file " + folder + file.fileName());
        const QString copy = pathIn(folder, file.fileName());
        QFile::remove(copy);
        if (!QFile::copy(file.filePath(), copy)) throw Error(QString("The file '%1' could not be written.").arg(copy));
    }
    say("Done!");
    return true;
}

}  // namespace talvo
