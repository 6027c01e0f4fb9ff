/*
 * Opens tables through the session or straight from a folder, and turns a thrown `TableError` into
 * a message, a yes or no, or a value to look at. The three file tests begin by closing the
 * session's own tables and then get their folder from `directoryAt`, so that the session does not
 * meet its own handles. Under them lies `refusalOf`, which opens a file, checks its index and lets
 * go again. A passed test therefore holds nothing: it tells how things stood at that moment.
 */
#include "data/table_access.h"

#include "data/cursor_file.h"

#include <QDir>

#include <sys/stat.h>

namespace talvo {
namespace {

constexpr char fileTestTitle[] = "Veldmarsh";
/// Another workstation may be holding the file for just a moment.
constexpr int silentTries = 1000;

// Turns a `TableError` alone into a message and false; any other exception passes on to the
// caller.
bool reportIfFails(DataSession& session, const TableDef& definition, const std::function<void()>& open)
{
    try {
        open();
        return true;
    } catch (const TableError& error) {
        session.dialogs().show(
            {error.message(), Icon::Warning, Buttons::Ok, QString("%1 - %2").arg(programTitle, definition.name)});
        return false;
    }
}

std::optional<TableError> refusalOf(const Directory& directory, const QString& file, Access access = Access::Exclusive)
{
    try {
        // The table is a temporary, closed again when this statement ends. A fault in the index
        // comes back as a refusal just as a failed open does.
        directory.open(file, access).checkIndex();
        return std::nullopt;
    } catch (const TableError& error) {
        return error;
    }
}

bool isInUse(const std::optional<TableError>& refusal)
{
    // False for an empty refusal and for any other fault, so the loops that wait on this end at a
    // missing or damaged file instead of retrying it.
    return refusal && refusal->fault() == TableFault::InUse;
}

bool wantsRetry(Dialogs& dialogs, const QString& file)
{
    const QString question = file + " File is in use by another user.  Best choice is to have other user Exit and "
                                    "retry.\n\nDo you want to retry?";
    return dialogs.show({question, Icon::Question, Buttons::YesNo, fileTestTitle}) == Answer::Yes;
}

void reportUnusable(Dialogs& dialogs, const QString& file, const TableError& error)
{
    // In `testFiles` a file in use gets here after the user has declined to retry, so he knows of
    // it already. A missing index is left to the caller, who can learn of it through `found`.
    if (error.fault() == TableFault::InUse || error.fault() == TableFault::IndexMissing) return;
    if (error.fault() == TableFault::NotATable) {
        dialogs.show({file +
                          " contains an improper header and is unusable. This file will need to be restored from "
                          "a backup.\n" +
                          error.message(),
                      Icon::Stop, Buttons::Ok, "Veldmarsh Error"});
    } else {
        dialogs.show({file + '\n' + error.message(), Icon::Stop, Buttons::Ok, QString::number(error.number())});
    }
}

}  // namespace

Directory directoryAt(DataSession& session, const QString& path)
{
    // By the folder itself where the names differ, never by a name resolved anew, which a link laid at it meanwhile
    // would turn into the books.
    const QString books = session.dataDirectory().path();
    // Compares the cleaned names first: "/data/books/" and "/data/x/../books" both become
    // "/data/books".
    if (QDir::cleanPath(QDir(path).absolutePath()) == QDir::cleanPath(QDir(books).absolutePath()))
        return session.dataDirectory();
    struct stat folder {};
    struct stat data {};
    // Device and inode are needed together, since inode numbers repeat from one file system to
    // another. If either folder cannot be examined they count as different, and `path` gets a
    // `Directory` of its own.
    const bool same = ::stat(QFile::encodeName(path).constData(), &folder) == 0 &&
                      ::stat(QFile::encodeName(books).constData(), &data) == 0 && folder.st_dev == data.st_dev &&
                      folder.st_ino == data.st_ino;
    return same ? session.dataDirectory() : Directory(path);
}

bool mayChange(DataSession& session, const Directory& directory)
{
    if (!directory.mayOnlyRead()) return true;
    session.dialogs().warn(readOnlyRefusal(directory.path()));
    return false;
}

void refuseIfOnlyRead(const Directory& directory)
{
    if (directory.mayOnlyRead()) throw TableError(TableFault::ReadOnly, readOnlyRefusal(directory.path()));
}

bool openTables(DataSession& session, const TableList& tables)
{
    return std::ranges::all_of(tables, [&](const TableDef& definition) {
        return reportIfFails(session, definition, [&] { session.table(definition); });
    });
}

std::optional<std::vector<Table>> openTablesX(DataSession& session, const TableList& tables, const QString& thenSays)
{
    // The tables opened so far live here, so returning early at a refusal lets go of them too: the
    // caller gets all or none.
    std::vector<Table> held;
    for (const TableDef& definition : tables) {
        bool readOnly = false;
        const auto open = [&] {
            try {
                held.push_back(session.directoryOf(definition).open(definition.fileName(), Access::Exclusive));
            } catch (const TableError& refused) {
                // Noted before rethrowing, because `reportIfFails` swallows the error and hands
                // back a mere bool.
                readOnly = refused.fault() == TableFault::ReadOnly;
                throw;
            }
        };
        if (reportIfFails(session, definition, open)) continue;
        // One who may only read the books has been told so, and the caller's words would only say it again.
        if (!thenSays.isEmpty() && !readOnly) session.dialogs().warn(thenSays);
        return std::nullopt;
    }
    return held;
}

void deleteMarked(Table table)
{
    // Emptying and refilling must share one transaction, because between the two steps the rows
    // exist in `kept` alone.
    Transaction removing(table.directory());
    Cursor kept = loadCursor(table);
    kept.removeIf(&Record::isDeleted);
    // Rewrites the table when something was marked: of 10 rows with 2 marked, 8 are kept, and 8 <
    // 10. With nothing marked the rows and their record numbers stay as they are.
    if (kept.size() < table.count()) {
        table.zap();
        appendCursor(table, kept);
    }
    removing.commit();
}

bool filesAllClosed(DataSession& session, const QString& directory, const QStringList& files, bool showMessages)
{
    session.closeTables();
    const Directory folder = directoryAt(session, directory);
    for (const QString& file : files) {
        // Each round opens the file afresh. Without `showMessages` the first file in use ends the
        // test at once; with it, the user may go on retrying without limit.
        while (isInUse(refusalOf(folder, file.trimmed()))) {
            if (!showMessages || !wantsRetry(session.dialogs(), QDir(directory).filePath(file.trimmed()))) return false;
        }
    }
    return true;
}

bool areFilesClosed(DataSession& session, const QString& directory, const QStringList& files, QStringList& failed)
{
    session.closeTables();
    const Directory folder = directoryAt(session, directory);
    // The caller may pass a list that already holds names, so success is judged by growth: 2 names
    // before and 2 after give true.
    const qsizetype before = failed.size();
    for (const QString& listed : files) {
        const QString file = listed.trimmed();
        // Read, and asked of the lock that another user's handle holds without taking one, so that a user who may
        // only read the books can tell too.
        const auto closed = [&] {
            // Any refusal counts as not closed, a missing file included, and so does an error
            // while asking about the lock below. This differs from `filesAllClosed`, which passes
            // over such files.
            if (refusalOf(folder, file, Access::Shared)) return false;
            try {
                return !folder.isInUse(file);
            } catch (const TableError&) {
                return false;
            }
        };
        if (!closed()) failed << file.toUpper();
    }
    return failed.size() == before;
}

bool testFiles(DataSession& session, const QString& directory, const QStringList& files,
               std::optional<TableError>* found, const QString& shownAs, Access access)
{
    session.closeTables();
    const Directory folder = directoryAt(session, directory);
    ProgressScope progress(session.progress(), "Sanity Check", files.size());
    for (const QString& listed : files) {
        const QString file = listed.trimmed();
        progress.step(file);
        std::optional<TableError> refusal = refusalOf(folder, file, access);
        // The order of the tests matters: while `tries` is below 1000 the question is skipped, so
        // the first open and 1000 silent retries come before it. From then on `tries` stays at or
        // above the limit, and each further failure asks again.
        for (int tries = 0; isInUse(refusal) && (tries < silentTries || wantsRetry(session.dialogs(), file)); ++tries)
            refusal = refusalOf(folder, file, access);
        if (refusal) {
            // Swaps the folder's name in the message but carries the fault over, since
            // `reportUnusable` and the caller decide by it.
            if (!shownAs.isEmpty())
                refusal = TableError(refusal->fault(), QString(refusal->message()).replace(directory, shownAs));
            if (found) *found = refusal;
            reportUnusable(session.dialogs(), file, *refusal);
            // The first bad file ends the check, leaving later ones untested. `found` is written
            // on failure alone, so after a pass it still holds what the caller put there.
            return true;
        }
    }
    return false;
}

}  // namespace talvo
