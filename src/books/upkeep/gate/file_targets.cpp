#include "books/upkeep/gate/file_targets.h"

#include "base/paths.h"
#include "books/statements/statement_files.h"
#include "books/statements/stored_run.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "catalogue/catalogue.h"
#include "data/workplace.h"
#include "outside/installation.h"
#include "xbase/errors.h"
#include "xbase/files/journal.h"
#include "xbase/tables/directory.h"

#include <QDir>

#include <sys/stat.h>

namespace talvo {
namespace {

bool mayOnlyReadBooks(const QString& books)
{
    try {
        return Directory(books).mayOnlyRead();
    } catch (const Error&) {
        return false;
    }
}

/// How a refusal shows a path.
QString shownPath(const QString& path)
{
    return visibly(QDir::toNativeSeparators(path));
}

/// A file to be written, as the gate judges it.
struct Target {
    Place folder;  ///< Where it lies.
    Place place;   ///< The file itself.
    QString name;
    bool present = false;  ///< Whether anything lies at its name.
    std::optional<FileIdentity> identity;
    bool inBackup = false;  ///< Whether its folder holds a complete backup's note.
    QString backup;         ///< That folder's path.
    QString shown;          ///< The file where it lands, as a refusal names it.
    QString given;          ///< The file as the user named it.
    Writing writing = Writing::File;
};

/// Why the file may not be written: it is a file that a folder of the books or of the program keeps, or of a
/// complete backup, which a restore copies into the books as it stands, or it is one of those under another name.
std::optional<QString> refusalOfKept(const Workplace& folders, const Target& target)
{
    // One who may only read the books writes nothing among them, in the words that he was told as they opened.
    if (!folders.cDataDirectory.isEmpty() && target.place.isWithin(Place::of(folders.cDataDirectory)) &&
        mayOnlyReadBooks(folders.cDataDirectory))
        return readOnlyRefusal(folders.cDataDirectory);
    // What is no table takes no table's name there, also where none lies yet.
    const bool present = target.present || target.writing != Writing::Table;
    const QString ofTheBooks =
        target.present || target.writing == Writing::Table || !isTableFile(target.name)
            ? QString("%1 is a file of the books and cannot be written over.").arg(target.shown)
            : QString("%1 has the name of a table, memo or index in a folder that the books or the program keep, "
                      "and what would be written there is none of these, so nothing was written: choose a name with "
                      "another extension.")
                  .arg(target.shown);
    const auto anotherName = [&](const KeptFolder& kept) -> std::optional<QString> {
        const std::optional<QString> file = target.identity ? kept.keptAs(*target.identity) : std::nullopt;
        if (!file) return std::nullopt;
        if (kept.keepsForTheProgram(*file))
            return QString("%1 is another name of one of the program's own files and cannot be written over.")
                .arg(target.given);
        return QString("%1 is another name of a file of the books and cannot be written over.").arg(target.given);
    };
    for (const KeptFolder& kept : keptFolders(folders)) {
        // A folder kept whole is kept by its own name as well, so that no file takes the place where it is made.
        if (kept.whole() && target.place.isWithin(kept.place))
            return QString(kept.program ? "%1 lies in %2, whose files the program keeps, and cannot be written."
                                        : "%1 lies in %2, whose files the books keep, and cannot be written.")
                .arg(target.shown, QDir::toNativeSeparators(kept.path));
        if (!kept.whole() && target.folder == kept.place && kept.keeps(target.name, present))
            return kept.keepsForTheProgram(target.name)
                       ? QString("%1 is one of the program's own files and cannot be written over.").arg(target.shown)
                       : ofTheBooks;
        if (std::optional<QString> refusal = anotherName(kept)) return refusal;
    }
    if (target.inBackup) {
        const KeptFolder backup{target.backup};
        if (backup.keeps(target.name, present)) return ofTheBooks;
        if (std::optional<QString> refusal = anotherName(backup)) return refusal;
    }
    return std::nullopt;
}

}  // namespace

bool nameHoldsControlCharacter(const QString& name)
{
    return std::ranges::any_of(name, [](QChar c) {
        const char16_t code = c.unicode();
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
               c.category() == QChar::Separator_Paragraph || (code >= 0x202A && code <= 0x202E) ||
               (code >= 0x2066 && code <= 0x2069);
    });
}

QString visibly(const QString& path)
{
    QString shown;
    for (const QChar character : path) {
        const QChar::Category category = character.category();
        if (category == QChar::Other_Control)
            shown += "\\x" + QString("%1").arg(character.unicode(), 2, 16, QChar('0')).toUpper();
        else if (category == QChar::Other_Format || category == QChar::Separator_Line ||
                 category == QChar::Separator_Paragraph)
            shown += "\\u" + QString("%1").arg(character.unicode(), 4, 16, QChar('0')).toUpper();
        else
            shown += character;
    }
    return shown;
}

bool isTableFile(const QString& name)
{
    static const QStringList kinds{"dbf", "fpt", "cdx", "dbt", "idx", "ndx", "mdx"};
    return kinds.contains(QFileInfo(name).suffix().toLower());
}

bool isBooksFile(const QString& name)
{
    const QFileInfo file(name);
    const QString table = file.completeBaseName();
    const bool tableKind = isTableFile(name);
    // The registers of the last update, which its restore withdraws, and its totals, which the next run is held
    // against.
    if (tableKind &&
        (table.startsWith("_JIB", Qt::CaseInsensitive) || table.compare(lastUpdateTable, Qt::CaseInsensitive) == 0))
        return true;
    // A few tables are kept under an extension of their own, and their memos and indexes beside them.
    const QString extension = '.' + file.suffix();
    if (std::ranges::any_of(allTables(), [&](const TableDef* known) {
            return table.compare(known->name, Qt::CaseInsensitive) == 0 &&
                   (tableKind || extension.compare(known->extension, Qt::CaseInsensitive) == 0);
        }))
        return true;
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
        "*.OPC",  // The stored statement of the update that can be restored.
        StatementFiles::pendingPages,
        StatementFiles::pendingUpdate,
        "*.jib",
        "eft_*.eft",
        payrollRestoreMark,  // The payroll restore's mark, as it is written before it takes its name, and set aside.
        newRestoreMark,
        setAsideRestoreMark,
        "CONVERTING.RUN",  // The marks of a conversion's work folder, and of books that are taking a folder's place.
        "REPLACING.RUN",
        "REPLACED.RUN",  // The token that a conversion keeps in the folder whose place its books take.
        "BAKUPDIR.TXT",  // Where the complete backup that a restore proposes lies.
        "BAKDATA.TXT",   // When and from where a complete backup was made.
        "*.1099",        // The saved e-file batches, the accepted ones and the backups of each change.
        "*.W2",
        "*.A10",
        "*.AW2",
        "*.109~",
        "*.W~",
        "*.A1~",
        "*.AW~",
        "efile.xml",
        Installation::fileName,
    };
    return QDir::match(others, file.fileName());
}

std::optional<QString> refusalOfBooksPlace(const QString& target, const QString& what)
{
    const QString shown = QDir::toNativeSeparators(visibly(target));
    if (nameHoldsControlCharacter(target))
        return QString("The file name %1 holds a control character and cannot be used.").arg(shown);
    struct stat status {};
    if (::lstat(QFile::encodeName(target).constData(), &status) != 0) return std::nullopt;
    if (S_ISLNK(status.st_mode)) return QString("%1 is a link, and %2 is not written through one.").arg(shown, what);
    if (!S_ISREG(status.st_mode)) return QString("%1 is not a plain file and cannot be written over.").arg(shown);
    if (status.st_nlink > 1) return QString("%1 is also another file's name and cannot be written over.").arg(shown);
    return std::nullopt;
}

std::optional<QString> refusalOfOutsideTarget(const Workplace& folders, const QString& path, Writing writing)
{
    if (nameHoldsControlCharacter(path))
        return QString("The file name %1 holds a control character and cannot be used.").arg(visibly(path));
    const std::optional<QString> landing = landingOf(path);
    if (!landing) return QString("%1 leads through too many links and cannot be used.").arg(visibly(path));
    const QFileInfo file(*landing);
    // Nothing can be written over a folder, and what would be staged beside it to try would lie outside it.
    if (file.isDir())
        return QString("%1 is a folder, not a file, and cannot be written over.").arg(shownPath(*landing));
    if (file.exists() && !file.isFile())
        return QString("%1 is not a plain file but a pipe or a device, and cannot be written over.")
            .arg(shownPath(*landing));
    const Place place = Place::of(*landing);
    return refusalOfKept(folders,
                         {.folder = Place::of(file.path()),
                          .place = place,
                          .name = file.fileName(),
                          .present = place.rest.isEmpty(),  // In any letter case, as a folder on a server finds it.
                          .identity = place.rest.isEmpty() ? std::optional(place.reached.back()) : std::nullopt,
                          .inBackup = existsIn(file.path(), "BAKDATA.TXT"),
                          .backup = file.path(),
                          .shown = shownPath(*landing),
                          .given = shownPath(path),
                          .writing = writing});
}

std::optional<QString> refusalInFolder(const Workplace& folders, const HeldFolder& folder, const QString& name,
                                       Writing writing)
{
    const QString shown = visibly(QDir::toNativeSeparators(folder.filePath(name)));
    if (nameHoldsControlCharacter(name))
        return QString("The file name %1 holds a control character and cannot be used.").arg(shown);
    if (!isPlainFileName(name) || name == "." || name == "..")
        return QString("%1 is not the name of a file in its folder.").arg(shown);
    switch (folder.kindOf(name)) {
    case EntryKind::Folder: return QString("%1 is a folder, not a file, and cannot be written over.").arg(shown);
    case EntryKind::Other:
        return QString("%1 is not a plain file but a pipe or a device, and cannot be written over.").arg(shown);
    default: break;
    }
    // The folder and each that holds it, as they are, whatever path led to them.
    return refusalOfKept(folders, {.folder = Place::of(folder),
                                   .place = Place::of(folder, name),
                                   .name = name,
                                   .present = folder.kindOf(folder.spelled(name)) != EntryKind::None,
                                   .identity = folder.identityOf(name),
                                   .inBackup = folder.kindOf(folder.spelled("BAKDATA.TXT")) == EntryKind::Plain,
                                   .backup = folder.path(),
                                   .shown = shown,
                                   .given = shown,
                                   .writing = writing});
}

}  // namespace talvo
