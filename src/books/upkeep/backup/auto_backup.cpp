#include "books/upkeep/backup/auto_backup.h"

#include "base/dates.h"
#include "base/file_rights.h"
#include "base/paths.h"
#include "books/upkeep/table_files.h"
#include "catalogue/bakdat.h"
#include "data/table_access.h"
#include "outside/zippy.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

constexpr char title[] = "Auto Backup";

QStringList tableFiles(const QString& tables)
{
    QStringList files = tables.split(' ');
    for (QString& file : files) file += ".DBF";
    return files;
}

/// `archive` with the first "_n" before its extension that no file of `folder` has; with "_`most`" when all have.
QString numberedName(const HeldFolder& folder, const QString& archive, int most)
{
    const QString stem = archive.section('.', 0, -2);
    QString name;
    for (int number = 1; number <= most && (name.isEmpty() || folder.kindOf(name) != EntryKind::None); ++number)
        name = QString("%1_%2.zip").arg(stem).arg(number);
    return name;
}

/// A table is at most 2 GB.
constexpr Offset mostCopiedBytes = Offset(4) << 30;

void copyOpened(const File& from, const QString& to)
{
    QFile copy(to);
    const auto failed = [&] {
        return Error(
            QString("The file '%1' could not be copied for the backup: %2").arg(from.path(), copy.errorString()));
    };
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) throw failed();
    const Offset size = from.version().size;
    if (size > mostCopiedBytes)
        throw Error(QString("The file '%1' could not be copied for the backup: it is larger than %2.")
                        .arg(from.path(), sizeInWords(mostCopiedBytes)));
    std::vector<char> block(1 << 20);
    for (Offset at = 0; at < size;) {
        const qint64 part = std::min<Offset>(Offset(block.size()), size - at);
        from.read(at, {block.data(), size_t(part)});
        if (copy.write(block.data(), part) != part) throw failed();
        at += part;
    }
    if (!copy.flush()) throw failed();
}

bool isRowsOrMemos(const QString& name)
{
    const QString extension = name.section('.', -1).toUpper();
    return extension == "DBF" || extension == "FPT";
}

/// The files of one archive, and the ways in the books to each of them.
struct ArchivePart {
    QString archive;
    QStringList files;
    std::vector<Way> ways;
};

/// The private parts of `archive`: `NAME-private.zip`, then `NAME-private-2.zip` and on, as many as the rights of its
/// tables differ.
QString privatePartName(const QString& archive, int number)
{
    return archive.section('.', 0, -2) + "-private" + (number > 1 ? '-' + QString::number(number) : QString()) + ".zip";
}

bool isPrivatePart(const QString& name)
{
    static const QRegularExpression part("-private(-[0-9]+)?\\.zip$", QRegularExpression::CaseInsensitiveOption);
    return part.match(name).hasMatch();
}

QStringList privatePartsOf(const HeldFolder& folder, const QString& archive)
{
    const QRegularExpression ofIt('^' + QRegularExpression::escape(archive.section('.', 0, -2)) +
                                      "-private(-[0-9]+)?\\.zip$",
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList parts;
    for (const QString& name : QDir(folder.heldPath()).entryList(QDir::Files | QDir::System))
        if (ofIt.match(name).hasMatch()) parts << name;
    return parts;
}

/// The tables of `files` that give the books' group and others as much as the ledger does, by the way to each in the
/// books, in `archive` itself; each other set of rights in a private part of its own. A table goes with its memos.
std::vector<ArchivePart> archiveParts(const HeldFolder& books, const std::vector<File>& files, const QString& archive)
{
    const int held = ::open(QFile::encodeName(books.heldPath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const auto wayOf = [&](const QString& name) { return held < 0 ? std::nullopt : wayTo(held, name); };
    const std::optional<Way> ledger = wayOf(books.spelled("TRAN.DBF"));
    struct stat folder {};
    const gid_t group = ledger                                     ? ledger->file.status.st_gid
                        : held >= 0 && ::fstat(held, &folder) == 0 ? folder.st_gid
                                                                   : gid_t(-1);
    using Rights = std::pair<unsigned, unsigned>;
    const auto rightsBy = [&](const std::vector<Way>& ways) {
        // Whether the group, and others, may read each of them.
        Rights rights{4, 4};
        for (const Way& way : ways) {
            rights.first &= way.gives(Someone{std::nullopt, {group}});
            rights.second &= way.gives(Someone{});
        }
        return rights;
    };
    std::map<QString, ArchivePart> tables;
    for (const File& file : files) {
        ArchivePart& table = tables[file.name().section('.', 0, -2).toUpper()];
        table.files << file.name();
        if (std::optional<Way> way = wayOf(file.name())) table.ways.push_back(std::move(*way));
    }
    if (held >= 0) ::close(held);
    const Rights shared = ledger ? rightsBy({*ledger}) : Rights{4, 4};
    ArchivePart whole{archive, {}, {}};
    std::map<Rights, ArchivePart, std::greater<>> privates;
    for (auto& [stem, table] : tables) {
        const Rights rights = rightsBy(table.ways);
        const bool asMuch =
            (rights.first & shared.first) == shared.first && (rights.second & shared.second) == shared.second;
        ArchivePart& part = asMuch ? whole : privates[rights];
        part.files << table.files;
        std::ranges::move(table.ways, std::back_inserter(part.ways));
    }
    // Where none gives as much as the ledger, the part that gives most is the archive itself.
    std::vector<ArchivePart> parts;
    if (!whole.files.isEmpty() || privates.empty()) parts.push_back(std::move(whole));
    for (auto& [rights, part] : privates) parts.push_back(std::move(part));
    for (size_t at = 0; at < parts.size(); ++at)
        parts[at].archive = at == 0 ? archive : privatePartName(archive, int(at));
    return parts;
}

/// What stands for `held` in a message that names its path as the system holds it.
Error shownIn(const HeldFolder& held, const Error& failure)
{
    return Error(QString(failure.message()).replace(held.heldPath(), held.path()), failure.number());
}

}  // namespace

AutoBackup::AutoBackup(DataSession& session) : bo(session, {.name = "AutoBackup", .table = bakdat::table}) {}

HeldFolder AutoBackup::books() const
{
    return HeldFolder::reached(session().dataDirectory().path());
}

QString AutoBackup::todaysName() const
{
    return session().clock().date().toString("yyyyMMdd") + ".zip";
}

std::optional<HeldFolder> AutoBackup::makeFolder(const QString& folder)
{
    if (!mayChange(session(), session().dataDirectory())) return std::nullopt;
    try {
        return books().keptFolder(folder);
    } catch (const Error& failure) {
        dialogs().show(
            {QString("Error making directory.  %1").arg(failure.message()), Icon::Warning, Buttons::Ok, title});
        return std::nullopt;
    }
}

void AutoBackup::zipTables(const QStringList& names, const HeldFolder& folder, const QString& archive,
                           const QString& title, const std::function<QString(const QString&)>& copiedAs)
{
    // Copying is quick and packing is slow, so other workstations' saves wait only for the copies.
    const QTemporaryDir copies;
    if (!copies.isValid()) throw Error("There is no room for the backup's temporary files.");
    QStringList leftOut;
    std::vector<ArchivePart> parts;
    {
        const ReadLock moment(session().dataDirectory());
        // Each is opened as a table is, never through a link out of the books, nor a pipe or a device.
        const HeldFolder from = books();
        std::vector<File> opened;
        QSet<QString> refusedTables;
        for (const QString& name : names) {
            try {
                std::optional<File> file = from.openWithin(name);
                if (!file)
                    throw Error(QString("The file '%1' could not be copied for the backup: it cannot be found.")
                                    .arg(from.filePath(name)));
                opened.push_back(std::move(*file));
            } catch (const TableError& refusal) {
                leftOut << refusal.message();
                if (isRowsOrMemos(name)) refusedTables.insert(name.section('.', 0, -2).toUpper());
            }
        }
        std::erase_if(opened, [&](const File& file) {
            // A table whose memos are left out is left out with them, so that the archive can be restored whole.
            if (!isRowsOrMemos(file.name()) || !refusedTables.contains(file.name().section('.', 0, -2).toUpper()))
                return false;
            leftOut << QString("File '%1' is left out with it.").arg(file.path());
            return true;
        });
        parts = archiveParts(from, opened, archive);
        for (const ArchivePart& part : parts) {
            QDir().mkpath(copies.filePath(part.archive));
            for (const QString& name : part.files) {
                const auto file = std::ranges::find_if(opened, [&](const File& each) { return each.name() == name; });
                copyOpened(*file, copies.filePath(part.archive + '/' + (copiedAs ? copiedAs(name) : name)));
            }
        }
    }
    // A table that gives the group or others less than the rest, by the way to it in the books, is packed in an
    // archive of its own, which gives them no more than it does.
    std::map<QString, std::vector<Way>> ways;
    for (const ArchivePart& part : parts) ways.emplace(part.archive.toUpper(), part.ways);
    const RightsOfCopy rights(folder.heldPath(), std::move(ways));
    try {
        for (const ArchivePart& part : parts)
            Zippy(session().progress(), title)
                .zip({copies.filePath(part.archive + "/*")}, folder.heldPath() + '/' + part.archive);
    } catch (const Error& failure) {
        throw shownIn(folder, failure);
    }
    // The private parts of an earlier archive of this name go with it, so that none is restored beside this one.
    for (const QString& earlier : privatePartsOf(folder, archive))
        if (std::ranges::none_of(parts, [&](const ArchivePart& part) { return part.archive == earlier; }))
            folder.remove(earlier);
    if (!leftOut.isEmpty())
        dialogs().show({"These files of the books were left out of the backup " + folder.filePath(archive) + ":\n" +
                            leftOut.join('\n'),
                        Icon::Warning, Buttons::Ok, title.isEmpty() ? QString(::talvo::title) : title});
}

bool AutoBackup::makeBackup()
{
    const std::optional<HeldFolder> folder = makeFolder(automaticFolder);
    if (!folder) return false;
    zipTables(QDir(books().heldPath()).entryList({"*.DBF", "*.FPT"}, QDir::Files | QDir::System), *folder,
              todaysName());
    return true;
}

void AutoBackup::zipSystemTables(const HeldFolder& folder, const QString& archive)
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
    const HeldFolder from = books();
    names.removeIf([&](const QString& name) { return from.kindOf(name) == EntryKind::None; });
    zipTables(names, folder, archive, Zippy::dataCheckTitle);
}

bool AutoBackup::makeSysBackup()
{
    const std::optional<HeldFolder> folder = makeFolder(systemFolder);
    return folder && (folder->kindOf(todaysName()) != EntryKind::None || makeSysBackup(systemFolder));
}

bool AutoBackup::makeSysBackup(const QString& folder)
{
    const std::optional<HeldFolder> held = makeFolder(folder);
    if (!held) return false;
    const QString archive = todaysName();
    zipSystemTables(*held, held->kindOf(archive) != EntryKind::None ? numberedName(*held, archive, 50) : archive);
    return true;
}

bool AutoBackup::makeRevTotStubBackup(const QString& comp, const QString& type, const QString& stamp, QDate date)
{
    const QString name =
        QStringList{comp, type.trimmed(), date.toString("yyyyMd"), stamp.trimmed()}.join('-') + "_jib.zip";
    if (!isPlainFileName(name)) throw Error(QString("'%1' cannot be the name of a file.").arg(name));
    const std::optional<HeldFolder> folder = makeFolder(runFolder);
    if (!folder) return false;
    if (folder->kindOf(name) != EntryKind::None) {
        // The elder is set aside with its private parts, which the new backup of the name would otherwise replace.
        const QString aside = numberedName(*folder, name, 9999);
        for (const QString& part : privatePartsOf(*folder, name))
            folder->rename(part, aside.section('.', 0, -2) + part.mid(name.section('.', 0, -2).size()));
        folder->rename(name, aside);
    }
    zipTables({"REVTOTAL.DBF", "REVSTUB.DBF"}, *folder, name, Zippy::dataCheckTitle,
              [](const QString& file) { return file.section('.', 0, -2).toUpper() + "_KVO.DBF"; });
    return true;
}

void AutoBackup::make1099Backup(const QString& archive)
{
    if (!isPlainFileName(archive)) throw Error(QString("'%1' cannot be the name of a file.").arg(archive));
    // The snapshot that the run of the forms begins with, which one who may only read the books cannot begin.
    refuseIfOnlyRead(session().dataDirectory());
    zipTables(tableFiles("INSTALL TRAN GLMHED JIBHIST CUST VENDOR WHDINFO DOI DOIHIST UNIT"), books(), archive,
              Zippy::dataCheckTitle);
}

void AutoBackup::makeW2Backup(const QString& archive)
{
    if (!isPlainFileName(archive)) throw Error(QString("'%1' cannot be the name of a file.").arg(archive));
    refuseIfOnlyRead(session().dataDirectory());
    zipTables(tableFiles("INSTALL TRAN GLMHED PAYHRS EMP QTRYTD"), books(), archive, Zippy::dataCheckTitle);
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
    // Listed in the folder as a backup reaches it: one that it refuses holds none.
    QFileInfoList archives;
    try {
        const HeldFolder folder = books().keptFolder(automaticFolder);
        for (const QString& name : QDir(folder.heldPath()).entryList({"*.zip"}, QDir::Files, QDir::Name))
            if (folder.kindOf(name) == EntryKind::Plain && !isPrivatePart(name))
                archives << QFileInfo(folder.filePath(name));
    } catch (const Error&) {
    }
    return archives;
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

    const HeldFolder folder = this->books().keptFolder(automaticFolder);
    if (!isPlainFileName(name) || folder.kindOf(name) != EntryKind::Plain)
        throw Error(QString("The backup %1 is no plain file, and is not restored.").arg(folder.filePath(name)));
    const QFileInfo archive(folder.heldPath() + '/' + name);
    const QDate made = archive.lastModified().date();
    // The tables that the books keep from some of their users are restored with the rest, or none is.
    const QStringList parts = privatePartsOf(folder, name);
    for (const QString& part : parts)
        if (folder.kindOf(part) != EntryKind::Plain ||
            ::faccessat(AT_FDCWD, QFile::encodeName(folder.heldPath() + '/' + part).constData(), R_OK, AT_EACCESS) !=
                0) {
            dialogs().show({QString("The backup %1 keeps some tables in %2, which this user may not read, as they "
                                    "are kept from him in the books. Nothing has been restored: restore it at the desk "
                                    "of one who may read every table of the books.")
                                .arg(folder.filePath(name), folder.filePath(part)),
                            Icon::Warning, Buttons::Ok, title});
            return false;
        }
    const QTemporaryDir unpacked;
    try {
        Zippy(session().progress()).unzip(archive.filePath(), unpacked.path(), Zippy::Holds::Backup);
        for (const QString& part : parts)
            Zippy(session().progress()).unzip(folder.heldPath() + '/' + part, unpacked.path(), Zippy::Holds::Backup);
    } catch (const Error& failure) {
        throw shownIn(folder, failure);
    }
    {
        const StatusScope status(session().progress(), title, "Restoring...");
        const Directory backup(unpacked.path());
        std::vector<TableCopy> tables;
        for (const QString& file : tableFilesIn(unpacked.path())) tables.push_back(indexedCopy(backup, file));
        if (tables.empty()) throw Error(QString("The backup '%1' holds no tables.").arg(name));
        session().dataDirectory().copy(tables);
    }
    dialogs().show(
        {"Your Auto Backup made on " + dateText(made) + " has been restored.", Icon::Information, Buttons::Ok, title});
    return true;
}

}  // namespace talvo
