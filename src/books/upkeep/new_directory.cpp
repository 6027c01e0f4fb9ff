#include "books/upkeep/new_directory.h"

#include "base/codes.h"
#include "base/file_rights.h"
#include "base/paths.h"
#include "books/upkeep/copy_folder.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/folder_targets.h"
#include "books/upkeep/gate/places.h"
#include "books/upkeep/table_files.h"
#include "catalogue/bakdat.h"
#include "catalogue/catalogue.h"
#include "catalogue/invnum.h"
#include "data/table_access.h"
#include "xbase/tables/open_table.h"

#include <QDir>
#include <QSet>

#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        // A table in use stops the copy; one that a colleague's link leads out of the books is left out in words.
        if (!filesAllClosed(session, books, {file}, false)) failed << file.toUpper();
    }
    if (failed.isEmpty()) return true;
    session.dialogs().warn(
        "All data files must be closed in current Data Directory before a new Data Directory can be created.\n" +
        failed.join('\n'));
    return false;
}

QString shownFolder(const QString& folder)
{
    return QDir::toNativeSeparators(visibly(folder));
}

/// The folder of the copy, judged again as the copy begins, since a question may have come between the screen's
/// judging and now, and held open from here: every file of the copy is made in the folder that was judged, whatever
/// becomes meanwhile of the path that led to it. None, after a message, when it may not be used.
std::optional<HeldFolder> heldTarget(DataSession& session, const QString& folder)
{
    constexpr char making[] = "make a copy of the data directory in";
    const Workplace& workplace = session.workplace();
    if (const std::optional<QString> refusal = refusalOfFolderTarget(workplace, folder, making)) {
        session.dialogs().warn(*refusal);
        return std::nullopt;
    }
    std::optional<HeldFolder> held;
    try {
        // Found through every link now; one met as it is opened was laid since, and is refused.
        held = HeldFolder::open(QDir::cleanPath(landingOf(QDir(folder).absolutePath()).value_or(folder)));
    } catch (const Error& error) {
        session.dialogs().warn(QString("The copy cannot be made in %1, which cannot be opened where it was found: %2  "
                                       "Nothing has been copied.")
                                   .arg(shownFolder(folder), visibly(error.message())));
        return std::nullopt;
    }
    if (Place::of(*held) == Place::of(session.dataDirectory().path())) {
        session.dialogs().warn("The new directory cannot be the current Data Directory.");
        return std::nullopt;
    }
    if (const std::optional<QString> refusal = refusalOfFolderTarget(workplace, *held, folder, making)) {
        session.dialogs().warn(*refusal);
        return std::nullopt;
    }
    return held;
}

/// The files of the books that the copy takes, each judged as a backup judges it: opened as a table is, never through
/// a link out of the books, nor a pipe or a device, since whoever may write the books may lay such a link at any name
/// there. What is refused is left out in words, and a table goes with its memos, so that the copy opens whole.
struct CopiedFiles {
    std::map<QString, FileIdentity> judged;  ///< By name in the books: the file that was found there.
    QStringList leftOut;
};

bool isRowsOrMemos(const QString& name)
{
    const QString extension = QFileInfo(name).suffix().toUpper();
    return extension == "DBF" || extension == "FPT";
}

CopiedFiles judgedFiles(const HeldFolder& books, const QList<QFileInfo>& files)
{
    CopiedFiles copied;
    QSet<QString> refusedTables;
    for (const QFileInfo& file : files) {
        try {
            if (const std::optional<File> opened = books.openWithin(file.fileName()))
                copied.judged.emplace(file.fileName(), opened->identity());
        } catch (const TableError& refusal) {
            copied.leftOut << refusal.message();
            if (isRowsOrMemos(file.fileName())) refusedTables.insert(file.completeBaseName().toUpper());
        }
    }
    for (auto at = copied.judged.begin(); at != copied.judged.end();) {
        if (isRowsOrMemos(at->first) && refusedTables.contains(QFileInfo(at->first).completeBaseName().toUpper())) {
            copied.leftOut << QString("File '%1' is left out with it.").arg(books.filePath(at->first));
            at = copied.judged.erase(at);
        } else {
            ++at;
        }
    }
    return copied;
}

/// Writes a copy of `file` into `copy`, with its bytes and its permissions, where it is still the file `judged`. A
/// failure to write names the copy, as the user knows it.
void copyInto(File& copy, const QString& shownAs, const QFileInfo& file, const FileIdentity& judged)
{
    const auto unread = [&](const QString& why) {
        return Error(QString("The file '%1' could not be read: %2").arg(file.filePath(), why));
    };
    const auto written = [&](const auto& step) {
        try {
            return step();
        } catch (const Error& error) {
            throw Error(QString("The file '%1' could not be written.\n%2").arg(shownAs, error.message()));
        }
    };
    // Only a plain file is read: a pipe laid at the name since it was listed would wait for a writer, and a device
    // would never end.
    const int descriptor = ::open(QFile::encodeName(file.filePath()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) throw unread(std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw unread("it is not a plain file.");
    }
    if (FileIdentity{status.st_dev, status.st_ino} != judged) {
        ::close(descriptor);
        throw unread("another file was laid at its name while the copy was made.");
    }
    QFile source;
    if (!source.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw unread(source.errorString());
    }
    std::vector<char> chunk(1 << 20);
    for (Offset at = 0;;) {
        const qint64 read = source.read(chunk.data(), static_cast<qint64>(chunk.size()));
        if (read < 0) throw unread(source.errorString());
        if (read == 0) break;
        written([&] { copy.write(at, {chunk.data(), static_cast<size_t>(read)}); });
        at += read;
    }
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
    // A table at a link that a copy does not take starts empty in the new books, where the program knows it.
    QStringList tables = tableFilesIn(books.path());
    const QStringList all = tables;
    const QStringList refused = leaveOutRefused(HeldFolder::reached(books.path()), tables);
    std::vector<const TableDef*> emptied;
    for (const QString& file : all)
        if (const TableDef* known = findTable(file); !tables.contains(file) && known) emptied.push_back(known);
    std::vector<TableCopy> copies;
    for (const QString& file : tables) {
        say("Creating file " + folder + file);
        copies.push_back(indexedCopy(books, file));
        if (!keepsItsRows(file)) copies.back().keep = [](const Record&) { return false; };
        // The statement update keeps its last invoice number in this one row, which the new books start afresh: in
        // the same commit as the rest, so that no cut-off copy leaves books without it.
        if (file.compare(invnum::table.fileName(), Qt::CaseInsensitive) == 0) {
            copies.back().rows = [source = copies.back().source](const Table::Visitor& add) { add(source.blank()); };
        }
    }
    if (books.exists(bakdat::table.fileName())) copies.push_back(indexedCopy(books, bakdat::table.fileName()));

    // Books kept private stay so in the copy, from the moment each of its files is made.
    const RightsOfCopy rights(target.heldPath(), books.path());
    target.run([&] {
        target.directory().copy(copies);
        for (const TableDef* known : emptied)
            target.directory().create(known->fileName(), known->schema(),
                                      known->tags ? known->tags() : std::vector<Tag>());
    });
    say("Done!");
    if (!refused.isEmpty())
        session.dialogs().warn(QString("These tables of the books were not copied into the new data directory in %1; "
                                       "those that the program knows start empty there:\n%2")
                                   .arg(shownFolder(folder), refused.join('\n')));
    return true;
}

bool copyAllFiles(DataSession& session, const QString& folder, const StatusLine& say)
{
    if (!mayCopy(session, folder, say)) return false;
    std::optional<HeldFolder> held = heldTarget(session, folder);
    if (!held) return false;
    const CopyFolder copy(folder, std::move(*held));
    // Books kept private stay so in the copy, its lock file too, from the moment each of its files is made.
    const RightsOfCopy rights(copy.heldPath(), session.dataDirectory().path());
    const HeldFolder* const target = &copy.held();
    // The copy is one commit of the folder's own, which its lock file journals.
    if (const std::optional<QString> refusal = copy.refusalOfLockFile(session.workplace())) {
        session.dialogs().warn(*refusal);
        return false;
    }
    const ReadLock moment(session.dataDirectory());
    QList<QFileInfo> files;
    for (const QFileInfo& file :
         QDir(session.dataDirectory().path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (file.fileName() != lockFile) files << file;
    // Whatever lies in the folder at another name is the user's, and stays as it is; so does a folder at a file's name,
    // which is no copy of it.
    for (const QFileInfo& file : files)
        if (target->kindOf(target->spelled(file.fileName())) == EntryKind::Folder) {
            session.dialogs().warn(
                QString("The copy cannot be made in %1: %2 is a folder, and is left as it is.")
                    .arg(shownFolder(folder), shownFolder(target->filePath(target->spelled(file.fileName())))));
            return false;
        }
    // All the files are put in place at once, or none, so that a copy cut off anywhere leaves the folder as it was,
    // never some tables of the copy among others that were there.
    const CopiedFiles judged = judgedFiles(HeldFolder::reached(session.dataDirectory().path()), files);
    QStringList names;
    std::map<QString, QFileInfo> sources;
    for (const QFileInfo& file : files) {
        if (!judged.judged.contains(file.fileName())) continue;
        names << target->spelled(file.fileName());
        sources.emplace(names.back(), file);
    }
    const Directory copied = copy.directory();
    bool written = false;
    try {
        copied.replaceFiles(names, [&](const QString& name, File& staged) {
            say("Copying file " + folder + sources.at(name).fileName());
            const QFileInfo& source = sources.at(name);
            copyInto(staged, target->filePath(name), source, judged.judged.at(source.fileName()));
            if (name == names.back()) written = true;
        });
    } catch (const Error& error) {
        const QString words = copy.told(error.message());
        if (!written) throw Error(words);
        throw Error(QString("The copy in %1 could not be put in place.\n%2").arg(shownFolder(folder), words));
    }
    say("Done!");
    if (!judged.leftOut.isEmpty())
        session.dialogs().warn(QString("These files of the books were left out of the copy in %1:\n%2")
                                   .arg(shownFolder(folder), judged.leftOut.join('\n')));
    return true;
}

}  // namespace talvo
