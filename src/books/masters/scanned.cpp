#include "books/masters/scanned.h"

#include "base/error.h"
#include "base/file_rights.h"
#include "base/paths.h"
#include "books/upkeep/gate/file_targets.h"
#include "catalogue/scanned.h"
#include "xbase/directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

/// Creates a file that did not exist, with the first free name from `number` on. Names taken by other workstations
/// in the same moment are passed over, never replaced.
QString createExclusively(const QString& folder, const QString& prefix, qint64 number, bool letters,
                          const QString& extension, QFile& file)
{
    if (!makeFolders(folder)) throw Error(QString("The folder %1 cannot be created.").arg(folder));
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const QString name = nameOf(prefix, number + attempt, letters, extension);
        file.setFileName(pathIn(folder, name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (const std::optional<QString> refusal = giveSharedRights(file.fileName(), file.handle())) {
                file.remove();
                throw Error(*refusal);
            }
            return name;
        }
        if (!file.exists()) throw Error(QString("%1 cannot be created: %2").arg(file.fileName(), file.errorString()));
    }
    throw Error(QString("No free file name is left in %1.").arg(folder));
}

/// Removes the files of a filing that did not reach the index.
struct Undo {
    QStringList paths;
    bool done = false;
    ~Undo()
    {
        if (!done)
            for (const QString& path : paths) QFile::remove(path);
    }
};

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
    if (const QString path = pathOf(docname); isScannedDocument(path)) QFile::remove(path);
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
    const FileNames names = fileNamesOf(entry.typ);
    const QDateTime now = session().clock().now();
    const QString data = session().dataDirectory().path();
    Undo undo;

    QFile document;
    const QString docname = createExclusively(pathIn(data, "SCANS"), names.document, stampOf(now, names.letters),
                                              names.letters, ".pdf", document);
    undo.paths << document.fileName();
    write(document);
    if (!document.flush() || document.error() != QFileDevice::NoError)
        throw Error(QString("%1 cannot be written: %2").arg(document.fileName(), document.errorString()));
    document.close();

    QString notes;
    if (!names.notes.isEmpty()) {
        // Taking the name now keeps two documents from ever sharing one notes file.
        QFile file;
        notes = createExclusively(pathIn(data, "NOTES"), names.notes, stampOf(now, false), false, ".txt", file);
        undo.paths << file.fileName();
        if (file.write("--Add Notes Here---") < 0) throw Error(QString("%1 cannot be written.").arg(file.fileName()));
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
    const QString data = session().dataDirectory().path();
    const QString folder = pathIn(data, "SCANS");
    if (!makeFolders(folder)) throw Error(QString("The folder %1 cannot be created.").arg(folder));
    const QString own = plainName(viewed);
    if (own.isEmpty() || !isScannedDocument(pathIn(data, own))) return;
    const auto clashes = [&](const QString& name) { return QFileInfo::exists(pathIn(folder, name)); };
    const auto move = [&](const QString& name) { return QFile::rename(pathIn(data, name), pathIn(folder, name)); };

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
    return name.isEmpty() ? QString() : pathIn(pathIn(session().dataDirectory().path(), "SCANS"), name);
}

QString b_Scanned::notesPathOf(const QString& notes) const
{
    const QString name = plainName(notes);
    return name.isEmpty() ? QString() : pathIn(pathIn(session().dataDirectory().path(), "NOTES"), name);
}

}  // namespace talvo
