#include "books/statements/statement_files.h"

#include "base/error.h"
#include "base/paths.h"
#include "output/whole_file.h"
#include "xbase/files/file.h"
#include "xbase/files/opener.h"

#include <QDir>

namespace talvo {
namespace {

constexpr int keptEmailRuns = 6;
/// The pages of a whole run, which a pipe, a device or a folder laid at a name of the data directory never stands for.
constexpr qint64 mostStatementBytes = qint64(1) << 30;

QString emailFile(int age)
{
    return age == 0 ? StatementFiles::pendingEmail : QString("file%1.jib").arg(age);
}

}  // namespace

QString StatementFiles::path(const QString& name) const
{
    if (!isPlainFileName(name)) throw Error(name + " is not a valid file name.");
    return pathIn(directory_, name);
}

bool StatementFiles::exists(const QString& name) const
{
    return existsIn(directory_, name);
}

void StatementFiles::remove(const QString& name) const
{
    removeFile(path(name));
}

void StatementFiles::append(const QString& name, const QStringList& paths) const
{
    // Written whole and put in the place of the name: what a link laid there leads to is neither added to nor kept.
    QByteArray joined;
    if (QFileInfo at(path(name)); at.isFile() && !at.isSymLink()) {
        if (const std::optional<File> earlier = File::openPlain(
                at.filePath(), "the pages of the pending run must be a plain file of their own, so none were added")) {
            joined.resize(static_cast<qsizetype>(earlier->version().size));
            earlier->read(0, {joined.data(), static_cast<size_t>(joined.size())});
        }
    }
    for (const QString& source : paths) {
        joined += readPlainFile(source, mostStatementBytes);
    }
    writeWholeFile(path(name), joined);
}

void StatementFiles::writeLines(const QString& name, const QStringList& lines) const
{
    writeWholeFile(path(name), lines.join('\n').toUtf8() + '\n');
}

QStringList StatementFiles::readLines(const QString& name) const
{
    // A short list in the data directory, where a pipe or a device laid at its name must not hold the program up.
    const std::optional<QByteArray> bytes = readSmallBooksFile(path(name), 16 << 20);
    if (!bytes) return {};
    QStringList lines = QString::fromUtf8(*bytes).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString StatementFiles::proposedName(QDate date)
{
    return "OP" + date.toString(Qt::ISODate);
}

QFileInfoList StatementFiles::storedStatements() const
{
    return withExtension(storedExtension);
}

void StatementFiles::createStoredStatement(const QString& name, bool backedUp) const
{
    // The run's pages are a file of the books, opened as their tables are: whoever may write the books may lay a link
    // at the name to a file of the user's elsewhere, which is neither stored nor copied beside the statement.
    const QString notStored = " The run's pages are not stored as a statement.";
    std::optional<HeldFolder> folder;
    std::optional<File> pages;
    try {
        folder = HeldFolder::reached(directory_);
        pages = folder->openWithin(folder->spelled(pendingPages));
    } catch (const TableError& refusal) {
        throw Error(refusal.message() + notStored);
    }
    if (!pages) throw Error(path(pendingPages) + " cannot be found, so the run's pages are not stored as a statement.");
    const Offset size = pages->version().size;
    if (backedUp && size > mostStatementBytes)
        throw Error(QString("%1 is larger than %2, and is not read, so the run's pages are not stored as a statement.")
                        .arg(path(pendingPages), sizeInWords(mostStatementBytes)));
    // Moved within the folder that was judged, and taken only where what then lies at the stored name is the very
    // file judged: another laid at the pages' name in the meantime is removed, never kept as a statement.
    const QString stored = folder->spelled(name + storedExtension);
    try {
        folder->rename(folder->spelled(pendingPages), stored);
        std::optional<File> moved;
        try {
            moved = folder->openWithin(stored);
        } catch (const TableError&) {
        }
        if (!moved || moved->identity() != pages->identity()) {
            folder->remove(stored);
            throw Error(QString("%1 was changed for another file as it was stored, and is not kept.")
                            .arg(folder->filePath(stored)) +
                        notStored);
        }
    } catch (const TableError& failure) {
        throw Error(failure.message() + notStored);
    }
    if (!backedUp) return;
    // The copy is of the pages that were judged, whatever lies at either name now.
    std::string bytes(static_cast<size_t>(size), '\0');
    pages->read(0, {bytes.data(), bytes.size()});
    replaceWhole(path(name + markExtension), bytes);
}

void StatementFiles::removeMarks() const
{
    for (const QFileInfo& mark : withExtension(markExtension)) remove(mark.fileName());
}

void StatementFiles::restoreOPC() const
{
    const QFileInfoList marks = withExtension(markExtension);
    if (marks.empty()) return;
    remove(pendingPages);
    const QString stored = marks.first().completeBaseName() + storedExtension;
    if (!exists(stored)) return;
    renameIfThere(stored, pendingPages);
    remove(marks.first().fileName());
}

void StatementFiles::rotateEmailJIB(Direction direction) const
{
    if (direction == Direction::Forward) {
        remove(emailFile(keptEmailRuns));
        for (int age = keptEmailRuns; age > 0; --age) renameIfThere(emailFile(age - 1), emailFile(age));
    } else {
        remove(emailFile(0));
        for (int age = 0; age < keptEmailRuns; ++age) renameIfThere(emailFile(age + 1), emailFile(age));
    }
}

QFileInfoList StatementFiles::withExtension(const QString& extension) const
{
    // Each is read once it is chosen: a link out of the books is never offered.
    return booksFilesIn(directory_, {"*" + extension});
}

void StatementFiles::renameIfThere(const QString& from, const QString& to) const
{
    // In the folder itself, whatever becomes of its path meanwhile; what is read there later is judged as it is read.
    const HeldFolder folder = HeldFolder::reached(directory_);
    if (const QString spelled = folder.spelled(from); folder.kindOf(spelled) != EntryKind::None)
        folder.rename(spelled, folder.spelled(to));
}

}  // namespace talvo
