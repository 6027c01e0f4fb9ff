#include "books/upkeep/backup/restore_mark.h"

#include "base/paths.h"
#include "xbase/files/opener.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {
namespace {

constexpr char firstLine[] = "Talvo payroll restore";
constexpr char stampKey[] = "stamp=";
constexpr char workstationKey[] = "workstation=";
/// Far past the end, since a server may refuse to read a locked byte.
constexpr Offset holdByte = Offset{1} << 40;
/// A mark is a few lines; anything longer was written by something else.
constexpr Offset longestMark = 4096;

QByteArray bytesOf(const RestoreMarkText& text)
{
    const QString workstation = text.workstation.simplified();
    return QStringList{firstLine, stampKey + text.stamp.trimmed(), workstationKey + workstation, ""}
        .join('\n')
        .toUtf8();
}

RestoreMarkText textOf(const File& file)
{
    using enum RestoreMarkText::Kind;
    const Offset size = file.version().size;
    if (size == 0) return {.kind = Silent};
    if (size > longestMark) return {.kind = Foreign};
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    file.read(0, {bytes.data(), static_cast<size_t>(bytes.size())});
    const QStringList lines = QString::fromUtf8(bytes).split('\n');
    if (lines.first() != firstLine) return {.kind = Foreign};
    RestoreMarkText text;
    for (const QString& line : lines) {
        if (line.startsWith(stampKey)) text.stamp = line.mid(sizeof stampKey - 1).trimmed();
        if (line.startsWith(workstationKey)) text.workstation = line.mid(sizeof workstationKey - 1).trimmed();
    }
    if (text.stamp.isEmpty()) text.kind = Silent;
    return text;
}

/// False when another holds it. A file that can only be read takes only a shared lock, which the exclusive one of the
/// workstation that holds it still refuses; where no lock can be taken at all, nobody holds it.
bool tryHold(File& file)
{
    try {
        return file.tryLock(holdByte, 1, Lock::Exclusive);
    } catch (const TableError&) {
    }
    try {
        return file.tryLock(holdByte, 1, Lock::Shared);
    } catch (const TableError&) {
        return true;
    }
}

bool liesAt(const QString& path, const File& file)
{
    return opensInBooks(path) && File::open(path).version().inode == file.version().inode;
}

}  // namespace

std::optional<RestoreMark> RestoreMark::place(const QString& folder, const RestoreMarkText& text)
{
    if (existsIn(folder, payrollRestoreMark)) return std::nullopt;
    const QString staged = pathIn(folder, newRestoreMark);
    removeFile(staged);
    File file = File::createNew(staged);  // Never through a link laid at its name.
    file.write(0, bytesOf(text).toStdString());
    file.sync();
    file.tryLock(holdByte, 1, Lock::Exclusive);
    if (existsIn(folder, payrollRestoreMark)) {
        removeFile(staged);
        return std::nullopt;
    }
    const QString path = pathIn(folder, payrollRestoreMark);
    renameFile(staged, path);
    syncFolder(folder);
    // Another restore that began at the same moment may have laid its own in its place.
    if (!liesAt(path, file)) return std::nullopt;
    RestoreMark mark(folder, State::Held);
    mark.file_ = std::move(file);
    mark.text_ = text;
    return mark;
}

RestoreMark RestoreMark::find(const QString& folder)
{
    const QString path = pathIn(folder, payrollRestoreMark);
    RestoreMark mark(folder, State::Absent);
    // A restore that ends while we look removes the file we opened, and the next may lay another.
    for (int tries = 0; tries < 3; ++tries) {
        const QFileInfo found(path);
        if (!found.exists()) return mark;
        // What the books' opener refuses, a link of another's out of the books, is read no more than a folder.
        if (!found.isFile() || !opensInBooks(path)) {
            mark.state_ = State::Held;
            mark.text_ = {.kind = RestoreMarkText::Kind::Foreign};
            return mark;
        }
        File file = File::open(path);
        const bool held = tryHold(file);
        mark.text_ = textOf(file);
        if (!held) {
            mark.state_ = State::HeldElsewhere;
            return mark;
        }
        if (liesAt(path, file)) {
            mark.state_ = State::Held;
            mark.file_ = std::move(file);
            return mark;
        }
    }
    mark.state_ = State::HeldElsewhere;
    return mark;
}

void RestoreMark::remove()
{
    removeFile(pathIn(folder_, payrollRestoreMark));
    syncFolder(folder_);
    file_.reset();
    state_ = State::Absent;
}

bool RestoreMark::setAside()
{
    const QString mark = pathIn(folder_, payrollRestoreMark);
    const QString older = pathIn(folder_, setAsideRestoreMark);
    // A rename replaces an older file, but puts no folder in the place of a file or the other way round, and replaces
    // no folder that holds anything. No restore makes a folder there: whoever may write the books laid it, and could
    // turn what lies in it into links to the user's own folders while it was emptied by path, so it stays whole and
    // the mark goes instead.
    const auto isFolder = [](const QString& path) {
        const QFileInfo entry(path);
        return entry.isDir() && !entry.isSymLink();
    };
    bool setAside = true;
    if (isFolder(older) && !QDir(folder_).rmdir(setAsideRestoreMark)) {
        if (!isFolder(mark))
            removeFile(mark);
        else if (!QDir(folder_).rmdir(payrollRestoreMark))
            throw Error(QString("%1 and %2 are both folders that hold files, which no restore makes, and they are left "
                                "as they are.  Move either out of %3.")
                            .arg(payrollRestoreMark, setAsideRestoreMark, QDir::toNativeSeparators(folder_)));
        setAside = false;
    } else {
        if (isFolder(mark)) removeFile(older);
        renameFile(mark, older);
    }
    syncFolder(folder_);
    file_.reset();
    state_ = State::Absent;
    return setAside;
}

}  // namespace talvo
