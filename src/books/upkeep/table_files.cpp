#include "books/upkeep/table_files.h"

#include "base/paths.h"
#include "books/statements/statement_files.h"
#include "books/statements/stored_run.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "catalogue/catalogue.h"
#include "data/workplace.h"
#include "outside/installation.h"
#include "xbase/journal.h"

#include <QDir>
#include <QDirIterator>

#include <filesystem>

#include <sys/stat.h>

namespace talvo {
namespace {

using Identity = std::pair<dev_t, ino_t>;

/// The device and file number, which the same file has under any name; none when there is no such file.
std::optional<Identity> identityOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return Identity(status.st_dev, status.st_ino);
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QString("/") : path.left(slash);
}

}  // namespace

// Step by step from the folder reached so far, a link followed where it stands, so that a ".." after it leaves the
// folder it leads to, not the one it lies in.
std::optional<QString> landingOf(const QString& path)
{
    QStringList steps = path.split('/', Qt::SkipEmptyParts);
    QString reached = path.startsWith('/') ? QString("/") : QDir::currentPath();
    int links = 0;
    while (!steps.isEmpty()) {
        const QString step = steps.takeFirst();
        if (step == ".") continue;
        if (step == "..") {
            reached = parentOf(reached);
            continue;
        }
        const QString next = reached.endsWith('/') ? reached + step : reached + '/' + step;
        const std::filesystem::path entry(QFile::encodeName(next).toStdString());
        std::error_code failure;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(entry, failure))) {
            const std::filesystem::path leadsTo = std::filesystem::read_symlink(entry, failure);
            if (!failure && !leadsTo.empty()) {
                if (++links > 40) return std::nullopt;
                const QString to = QFile::decodeName(leadsTo.native().c_str());
                if (to.startsWith('/')) reached = "/";
                steps = to.split('/', Qt::SkipEmptyParts) + steps;
                continue;
            }
        }
        reached = next;
    }
    return reached;
}

namespace {

bool isSameFolderOrFile(const QString& a, const QString& b)
{
    return isSameFile(a, b) || isSameFolder(a, b);
}

/// A folder whose files the books keep: only those that `isBooksFile` names and the tables there, or every file at
/// any depth below it.
struct KeptFolder {
    QString path;
    bool whole = false;

    bool holds(const QString& folder) const
    {
        if (!whole) return isSameFolderOrFile(folder, path);
        for (QString above = folder;; above = parentOf(above)) {
            if (isSameFolderOrFile(above, path)) return true;
            if (above == "/") return false;
        }
    }

    /// Whether `name` in it is a file of the books.
    bool keeps(const QString& name) const
    {
        return whole || isBooksFile(name) || (isTableFile(name) && existsIn(path, name));
    }

    /// Whether a file of the books in it is the file `identity` under another name.
    bool keepsFile(const Identity& identity) const
    {
        const auto depth = whole ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags;
        for (QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System, depth); files.hasNext();) {
            const QString file = files.next();
            if (identityOf(file) == identity && keeps(files.fileName())) return true;
        }
        return false;
    }
};

/// The books' own folders.
std::vector<KeptFolder> booksFolders(const Workplace& folders)
{
    std::vector<KeptFolder> kept;
    for (const QString& home : {folders.cDataDirectory, folders.cProgramDirectory}) {
        if (home.isEmpty()) continue;
        kept.push_back({home});
        // The scanned documents and their notes, each file of which a row of the books names.
        for (const char* below : {"SCANS", "NOTES"}) kept.push_back({pathIn(home, below), true});
    }
    if (!folders.cDataDirectory.isEmpty())
        for (const char* archives :
             {AutoBackup::automaticFolder, AutoBackup::systemFolder, AutoBackup::restoreFolder, AutoBackup::runFolder})
            kept.push_back({pathIn(folders.cDataDirectory, archives), true});
    return kept;
}

std::vector<KeptFolder> keptFolders(const Workplace& folders, const QString& landingFolder)
{
    std::vector<KeptFolder> kept = booksFolders(folders);
    // A complete backup, which a restore copies into the books as it stands.
    if (existsIn(landingFolder, "BAKDATA.TXT")) kept.push_back({landingFolder});
    return kept;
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
    if (resolved(a).compare(resolved(b), Qt::CaseInsensitive) == 0) return true;
    // One folder under two paths that no link joins, as a share mounted in two places shows it.
    const std::optional<Identity> first = identityOf(a);
    return first && first == identityOf(b);
}

bool isSameFile(const QString& a, const QString& b)
{
    const auto first = identityOf(a);
    return first && first == identityOf(b);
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

std::optional<QString> refusalOfOutsideTarget(const Workplace& folders, const QString& path)
{
    if (nameHoldsControlCharacter(path))
        return QString("The file name %1 holds a control character and cannot be used.").arg(visibly(path));
    const std::optional<QString> landing = landingOf(path);
    if (!landing) return QString("%1 leads through too many links and cannot be used.").arg(visibly(path));
    const QFileInfo file(*landing);
    // Nothing can be written over a folder, and what would be staged beside it to try would lie outside it.
    if (file.isDir())
        return QString("%1 is a folder, not a file, and cannot be written over.")
            .arg(visibly(QDir::toNativeSeparators(*landing)));
    if (file.exists() && !file.isFile())
        return QString("%1 is not a plain file but a pipe or a device, and cannot be written over.")
            .arg(visibly(QDir::toNativeSeparators(*landing)));
    const std::optional<Identity> identity = identityOf(*landing);
    for (const KeptFolder& kept : keptFolders(folders, file.path())) {
        // A folder kept whole is kept by its own name as well, so that no file takes the place where it is made.
        if (kept.whole ? kept.holds(*landing) : kept.holds(file.path()) && kept.keeps(file.fileName())) {
            if (kept.whole)
                return QString("%1 lies in %2, whose files the books keep, and cannot be written.")
                    .arg(visibly(QDir::toNativeSeparators(*landing)), QDir::toNativeSeparators(kept.path));
            return QString("%1 is a file of the books and cannot be written over.")
                .arg(visibly(QDir::toNativeSeparators(*landing)));
        }
        if (identity && kept.keepsFile(*identity))
            return QString("%1 is another name of a file of the books and cannot be written over.")
                .arg(visibly(QDir::toNativeSeparators(path)));
    }
    return std::nullopt;
}

std::optional<QString> refusalInFolder(const Workplace& folders, const HeldFolder& folder, const QString& name)
{
    const QString shown = QDir::toNativeSeparators(folder.filePath(name));
    if (nameHoldsControlCharacter(name))
        return QString("The file name %1 holds a control character and cannot be used.").arg(visibly(shown));
    if (!isPlainFileName(name) || name == "." || name == "..")
        return QString("%1 is not the name of a file in its folder.").arg(visibly(shown));
    switch (folder.kindOf(name)) {
    case EntryKind::Folder:
        return QString("%1 is a folder, not a file, and cannot be written over.").arg(visibly(shown));
    case EntryKind::Other:
        return QString("%1 is not a plain file but a pipe or a device, and cannot be written over.")
            .arg(visibly(shown));
    default: break;
    }
    // The folder and each that holds it, as they are, whatever path led to them.
    const std::vector<FileIdentity> chain = folder.lineage();
    const auto same = [](const std::optional<Identity>& kept, const FileIdentity& held) {
        return kept && kept->first == held.device && kept->second == held.inode;
    };
    const std::optional<FileIdentity> entry = folder.identityOf(name);
    const auto isAnotherName = [&](const KeptFolder& kept) {
        return entry && kept.keepsFile(Identity(entry->device, entry->inode));
    };
    for (const KeptFolder& kept : booksFolders(folders)) {
        const std::optional<Identity> keptFolder = identityOf(kept.path);
        const bool here = same(keptFolder, chain.front());
        if (kept.whole) {
            // Below it, or at its own place, where a file would stop it being made.
            const bool atItsPlace = same(identityOf(parentOf(kept.path)), chain.front()) &&
                                    QFileInfo(kept.path).fileName().compare(name, Qt::CaseInsensitive) == 0;
            if (atItsPlace || std::ranges::any_of(chain, [&](const FileIdentity& at) { return same(keptFolder, at); }))
                return QString("%1 lies in %2, whose files the books keep, and cannot be written.")
                    .arg(visibly(shown), QDir::toNativeSeparators(kept.path));
        } else if (here && kept.keeps(name)) {
            return QString("%1 is a file of the books and cannot be written over.").arg(visibly(shown));
        }
        if (isAnotherName(kept))
            return QString("%1 is another name of a file of the books and cannot be written over.").arg(visibly(shown));
    }
    // A complete backup, which a restore copies into the books as it stands.
    if (folder.kindOf(folder.spelled("BAKDATA.TXT")) == EntryKind::Plain) {
        const KeptFolder backup{folder.path()};
        if (isBooksFile(name) || (isTableFile(name) && folder.kindOf(folder.spelled(name)) != EntryKind::None))
            return QString("%1 is a file of the books and cannot be written over.").arg(visibly(shown));
        if (isAnotherName(backup))
            return QString("%1 is another name of a file of the books and cannot be written over.").arg(visibly(shown));
    }
    return std::nullopt;
}

}  // namespace talvo
