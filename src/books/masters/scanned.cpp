#include "books/masters/scanned.h"

#include "base/error.h"
#include "base/paths.h"
#include "books/upkeep/gate/file_targets.h"
#include "catalogue/scanned.h"
#include "data/table_access.h"
#include "xbase/tables/directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

/// A scanned or uploaded document: pages of a PDF or pictures, never a pipe or a device that does not end.
constexpr qint64 mostDocumentBytes = qint64(256) << 20;

QString indexedNumber(const QString& docnum)
{
    static const QRegularExpression letters("[RSrs]+$");
    return docnum.trimmed().remove(letters);
}

/// A name that a row holds, as a file inside its folder; empty when it could lead anywhere else.
QString plainName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return isPlainFileName(trimmed) ? trimmed : QString();
}

/// Whether the file at `path` can be a scanned document: a plain file, not a link, whose name ends in ".pdf", and
/// none that the books keep. Only such a file is moved or removed for a row, whatever the row says.
bool isScannedDocument(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && !file.isSymLink() && file.suffix().compare("pdf", Qt::CaseInsensitive) == 0 &&
           !isBooksFile(file.fileName());
}

struct FileNames {
    QString document;  ///< Before the number.
    QString notes;     ///< Empty for vendors' invoices, which have no notes.
    bool letters;      ///< An underscore and nine letters or digits, else eight digits.
};

FileNames fileNamesOf(const QString& typ)
{
    if (typ == scanned::kind::owner) return {"OWN_SCAN", "OWN_NOTE", false};
    if (typ == scanned::kind::unit) return {"UNIT_SCAN", "UNIT_NOTE", false};
    if (typ == scanned::kind::employee) return {"EMP_SCAN", "EMP_NOTE", false};
    return {"SCAN", {}, true};
}

/// The number that a name is made from: the time of day in hundredths of a second for eight digits, the
/// milliseconds since 1970 for nine letters and digits.
qint64 stampOf(const QDateTime& moment, bool letters)
{
    if (letters) return moment.toMSecsSinceEpoch();
    return moment.time().msecsSinceStartOfDay() / 10;
}

QString nameOf(const QString& prefix, qint64 number, bool letters, const QString& extension)
{
    const QString digits = letters ? "_" + QString::number(number, 36).toUpper().right(9).rightJustified(9, '0')
                                   : QString::number(number % 100000000).rightJustified(8, '0');
    return prefix + digits + extension;
}

/// A folder of the books that scans are kept in, reached as the books keep their folders.
HeldFolder keptFolder(const QString& data, const QString& name)
{
    const HeldFolder books = HeldFolder::reached(data);
    return books.keptFolder(books.spelled(name));
}

/// A file made in a folder of the books, for a filing, and removed again unless the filing reaches the index.
struct Made {
    HeldFolder folder;
    QString name;
    std::optional<FileIdentity> identity;

    QString path() const { return folder.filePath(name); }
};

/// Creates a file that did not exist in `folder`, with the first free name from `number` on, and opens it in `file`.
/// Names taken by other workstations in the same moment are passed over, never replaced.
Made createExclusively(const HeldFolder& folder, const QString& prefix, qint64 number, bool letters,
                       const QString& extension, QFile& file)
{
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const QString name = nameOf(prefix, number + attempt, letters, extension);
        if (folder.kindOf(name) != EntryKind::None) continue;
        std::optional<File> made;
        try {
            made.emplace(folder.createNew(name));
        } catch (const TableError& failure) {
            if (folder.kindOf(name) != EntryKind::None) continue;
            throw Error(QString("%1 cannot be created: %2").arg(folder.filePath(name), failure.message()));
        }
        // Written by its name in the held folder, and only where that is still the very file just made.
        const int descriptor =
            ::open(QFile::encodeName(folder.heldPath() + '/' + name).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        Made result{folder, name, made->identity()};
        struct stat status {};
        if (descriptor < 0 || ::fstat(descriptor, &status) != 0 ||
            FileIdentity{status.st_dev, status.st_ino} != *result.identity ||
            !file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            if (descriptor >= 0) ::close(descriptor);
            throw Error(QString("%1 cannot be written.").arg(result.path()));
        }
        return result;
    }
    throw Error(QString("No free file name is left in %1.").arg(folder.path()));
}

/// Removes the files of a filing that did not reach the index.
struct Undo {
    std::vector<Made> made;
    bool done = false;
    ~Undo()
    {
        if (done) return;
        for (const Made& file : made) {
            try {
                if (file.folder.identityOf(file.name) == file.identity) file.folder.remove(file.name);
            } catch (const Error&) {
            }
        }
    }
};

/// Removes the scanned document or notes `name` of a row from `folder`: only a plain file, no link, never a file of
/// the books, and one of `extension` where that is given. A file that is already gone is no fault.
void removeKept(const HeldFolder& folder, const QString& name, const QString& extension)
{
    const QString shown = folder.filePath(name);
    const EntryKind kind = folder.kindOf(name);
    if (kind == EntryKind::None) return;
    QString refusal;
    if (kind == EntryKind::Link)
        refusal = "it is a link";
    else if (kind != EntryKind::Plain)
        refusal = "it is no plain file";
    else if (isBooksFile(name) ||
             (!extension.isEmpty() && QFileInfo(name).suffix().compare(extension, Qt::CaseInsensitive) != 0))
        refusal = "it is no scanned document";
    if (!refusal.isEmpty())
        throw Error(QString("The record was deleted, but %1 was not removed: %2.").arg(shown, refusal));
    folder.remove(name);
}

}  // namespace

b_Scanned::b_Scanned(DataSession& session)
    : bo(session, {.name = "Scanned", .table = scanned::table, .cPKey = {scanned::docname}})
{
}

QString b_Scanned::findScan(const QString& comp, const QString& reference, QDate trandt, const QString& docnum,
                            const QString& typ) const
{
    Condition ofThatDay =
        scanned::comp == comp && scanned::typ == typ && scanned::trandt == trandt && !Condition::deleted();
    if (!reference.trimmed().isEmpty()) ofThatDay = ofThatDay && scanned::reference == reference;
    // A number filed with its letter is found under it too, so that it cannot be filed twice.
    const QString given = docnum.trimmed().toUpper();
    const QString normal = indexedNumber(docnum).toUpper();
    for (const Record& scan : session().select(scanned::table, ofThatDay)) {
        const QString stored = scan[scanned::docnum].trimmed().toUpper();
        if (stored == normal || stored == given) return scan[scanned::docname].trimmed();
    }
    return {};
}

void b_Scanned::saveDocRecord(const QString& docname, QDate trandt, const QString& docnum)
{
    session().update(scanned::table, scanned::docname == docname.trimmed() && !Condition::deleted(), [&](Record& scan) {
        scan.set(scanned::trandt, trandt).set(scanned::docnum, indexedNumber(docnum));
    });
}

bool b_Scanned::saveDocRecord(const QString& docname, const Record& values)
{
    if (docname.trimmed().isEmpty()) return false;
    const int found = session().update(scanned::table, scanned::docname == docname.trimmed() && !Condition::deleted(),
                                       [&](Record& scan) {
                                           const QString name = scan[scanned::docname];
                                           scan.assign(values).set(scanned::docname, name);
                                       });
    return found > 0;
}

std::optional<Record> b_Scanned::getDocRecord(const QString& docname) const
{
    return session().locate(scanned::table, scanned::docname == docname.trimmed() && !Condition::deleted());
}

void b_Scanned::deleteDocument(const QString& docname)
{
    if (docname.trimmed().isEmpty()) return;
    session().update(scanned::table, scanned::docname == docname.trimmed() && !Condition::deleted(),
                     [](Record& scan) { scan.setDeleted(true); });
    const QString name = plainName(docname);
    if (name.isEmpty())
        throw Error(QString(R"(The record was deleted, but no file was removed: "%1" names no file in SCANS.)")
                        .arg(docname.trimmed()));
    const HeldFolder folder = keptFolder(session().dataDirectory().path(), "SCANS");
    removeKept(folder, folder.spelled(name), "pdf");
}

void b_Scanned::deleteNotes(const QString& notes)
{
    const QString name = plainName(notes);
    if (name.isEmpty()) return;
    const HeldFolder folder = keptFolder(session().dataDirectory().path(), "NOTES");
    removeKept(folder, folder.spelled(name), {});
}

Cursor b_Scanned::getViewDetailX(const Condition& where) const
{
    Cursor rows(
        Schema{scanned::docnum, scanned::reference, scanned::trandt, scanned::docname, scanned::notes, scanned::comp});
    for (const Record& scan : session().select(scanned::table, where && !Condition::deleted())) rows.append(scan);
    return rows;
}

Record b_Scanned::fileDocument(const ScanEntry& entry, const std::function<void(QFile&)>& write)
{
    refuseIfOnlyRead(session().dataDirectory());
    const FileNames names = fileNamesOf(entry.typ);
    const QDateTime now = session().clock().now();
    const QString data = session().dataDirectory().path();
    Undo undo;

    QFile document;
    undo.made.push_back(createExclusively(keptFolder(data, "SCANS"), names.document, stampOf(now, names.letters),
                                          names.letters, ".pdf", document));
    const QString docname = undo.made.back().name;
    const QString shown = undo.made.back().path();
    write(document);
    if (!document.flush() || document.error() != QFileDevice::NoError)
        throw Error(QString("%1 cannot be written: %2").arg(shown, document.errorString()));
    document.close();

    QString notes;
    if (!names.notes.isEmpty()) {
        // Taking the name now keeps two documents from ever sharing one notes file.
        QFile file;
        undo.made.push_back(
            createExclusively(keptFolder(data, "NOTES"), names.notes, stampOf(now, false), false, ".txt", file));
        notes = undo.made.back().name;
        if (file.write("--Add Notes Here---") < 0 || !file.flush())
            throw Error(QString("%1 cannot be written.").arg(undo.made.back().path()));
    }

    Record row = session().table(scanned::table).blank();
    row.set(scanned::comp, entry.comp)
        .set(scanned::reference, entry.reference.trimmed())
        .set(scanned::typ, entry.typ)
        .set(scanned::trandt, entry.trandt)
        .set(scanned::docnum, entry.docnum.trimmed().toUpper())
        .set(scanned::docname, docname)
        .set(scanned::notes, notes);
    Transaction filing{session()};
    session().table(scanned::table).append(row);
    filing.commit();
    undo.done = true;
    return row;
}

Record b_Scanned::uploadDocument(const ScanEntry& entry, const QString& source)
{
    const std::unique_ptr<QFile> from = openPlainFile(source, mostDocumentBytes);
    return fileDocument(entry, [&](QFile& to) {
        for (qint64 copied = 0; !from->atEnd();) {
            const QByteArray block = from->read(1 << 16);
            if (block.isEmpty() && from->error() != QFileDevice::NoError)
                throw Error(QString("%1 cannot be read: %2").arg(source, from->errorString()));
            if ((copied += block.size()) > mostDocumentBytes)
                throw Error(QString("%1 is larger than %2, and is not read.")
                                .arg(QDir::toNativeSeparators(source), sizeInWords(mostDocumentBytes)));
            if (to.write(block) != block.size())
                throw Error(QString("%1 cannot be written: %2").arg(to.fileName(), to.errorString()));
        }
    });
}

void b_Scanned::moveLooseDocuments(const QString& viewed)
{
    // Only a tidying of the folder, which one who may only read the books leaves as it is.
    if (session().dataDirectory().mayOnlyRead()) return;
    const QString data = session().dataDirectory().path();
    const HeldFolder books = HeldFolder::reached(data);
    const HeldFolder folder = keptFolder(data, "SCANS");
    const QString own = plainName(viewed);
    if (own.isEmpty() || !isScannedDocument(pathIn(data, own))) return;
    const auto clashes = [&](const QString& name) { return folder.kindOf(folder.spelled(name)) != EntryKind::None; };
    // Moved from the folder held to the one held, and kept only where what then lies in SCANS is the very file that
    // was judged: another laid at its name meanwhile is taken out of SCANS again.
    const auto move = [&](const QString& name) {
        const QString spelled = books.spelled(name);
        const std::optional<FileIdentity> judged = books.identityOf(spelled);
        if (!judged || !isScannedDocument(books.filePath(spelled))) return false;
        try {
            books.moveInto(spelled, folder);
            if (folder.identityOf(spelled) == judged) return true;
            folder.remove(spelled);
        } catch (const Error&) {
        }
        return false;
    };

    // The viewed document must reach SCANS to be opened from there; the others may wait for another day.
    if (clashes(own))
        throw Error(QString("%1 cannot be moved into SCANS, which already holds a file of that name.").arg(own));
    if (!move(own)) throw Error(QString("%1 cannot be moved into SCANS.").arg(own));
    QStringList left;
    for (const Record& scan : session().select(scanned::table, !Condition::deleted())) {
        const QString name = plainName(scan[scanned::docname]);
        if (name.isEmpty() || !isScannedDocument(pathIn(data, name))) continue;
        if (clashes(name))
            left << QString("%1 cannot be moved into SCANS, which already holds a file of that name.").arg(name);
        else if (!move(name))
            left << QString("%1 cannot be moved into SCANS.").arg(name);
    }
    if (!left.isEmpty())
        dialogs().warn(left.join('\n') +
                       QString("\n%1 left in the data folder, %2.")
                           .arg(left.size() == 1 ? "It is" : "They are", QDir::toNativeSeparators(data)));
}

QString b_Scanned::pathOf(const QString& docname) const
{
    const QString name = plainName(docname);
    if (name.isEmpty()) return {};
    const HeldFolder folder = keptFolder(session().dataDirectory().path(), "SCANS");
    const QString spelled = folder.spelled(name);
    // The desktop opens what it is handed with the program of its kind, and whoever may write the books may lay a
    // launcher or a script in SCANS and a row that names it: only a PDF file is handed on.
    if (QFileInfo(spelled).suffix().compare("pdf", Qt::CaseInsensitive) != 0)
        throw Error(QString("%1 is not opened: a scanned document is a PDF file, and its name does not end in .pdf.")
                        .arg(folder.filePath(spelled)));
    // Whoever may write the books may lay a link or a pipe at a row's name: a scan is a plain file of SCANS alone.
    if (const EntryKind kind = folder.kindOf(spelled); kind != EntryKind::None && kind != EntryKind::Plain)
        throw Error(QString("%1 is not opened: it is %2, not a scanned document.")
                        .arg(folder.filePath(spelled), kind == EntryKind::Link     ? "a link"
                                                       : kind == EntryKind::Folder ? "a folder"
                                                                                   : "a pipe or a device"));
    return folder.filePath(spelled);
}

QString b_Scanned::notesPathOf(const QString& notes) const
{
    const QString name = plainName(notes);
    return name.isEmpty() ? QString() : pathIn(pathIn(session().dataDirectory().path(), "NOTES"), name);
}

}  // namespace talvo
