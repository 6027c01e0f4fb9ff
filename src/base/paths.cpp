/*
 * Finds names on disk without regard to case, and reads or copies plain files up to a limit that
 * the caller gives. `openPlainDescriptor` checks the file once it is open; `openPlainFile` hands
 * the descriptor to a `QFile`, through which `readPlainFile` and `copyPlainFile` read. Both count
 * the bytes again as they come, since a file may grow after its size was checked. Trouble with the
 * file being read is thrown as `FileRefused`, other trouble as the `Error` it derives from.
 */
#include "base/paths.h"

#include "base/file_rights.h"
#include "base/text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

QString entryOf(const QDir& folder, const QString& name)
{
    const QString asSpelled = folder.filePath(name);
    // The exact spelling wins before the folder is listed, so "a.txt" is found even with "A.TXT"
    // beside it. Failing that, the first match in the listing is taken, and the listing has no set
    // order.
    if (QFileInfo::exists(asSpelled)) return asSpelled;
    for (QDirIterator entries(folder.path(), QDir::AllEntries | QDir::Hidden); entries.hasNext();) {
        const QString path = entries.next();
        if (entries.fileName().compare(name, Qt::CaseInsensitive) == 0) return path;
    }
    return asSpelled;
}

}  // namespace

QString pathIn(const QString& directory, const QString& name)
{
    QString path = directory;
    // Each step is looked up in the folder that the step before led to: "Books/a.txt" under "/srv"
    // becomes "/srv/BOOKS/A.TXT" where those are the entries. A step that is not found keeps its
    // spelling.
    for (const QString& step : name.split('/', Qt::SkipEmptyParts)) path = entryOf(QDir(path), step);
    return path;
}

bool existsIn(const QString& directory, const QString& name)
{
    const QString path = pathIn(directory, name);
    struct stat status {};
    // `stat` follows links, so a link that leads nowhere gives ENOENT and counts as absent.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) return true;
    // Only these say that nothing lies there; a server out of reach or a folder that may not be searched says nothing
    // of the file.
    if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG) return false;
    throw Error(QString("File '%1' cannot be looked up: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

bool isPlainFileName(const QString& name)
{
    // A null character would end the path early once it reaches the system as a C string.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(QChar::Null);
}

QString unstorablePath(const QString& path, int width)
{
    QStringList outside;
    // Goes by code point, so that a surrogate pair is shown as one character; its size of 2
    // already puts it outside the code page.
    for (const char32_t character : path.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        if ((one.size() > 1 || !inCodePage(one[0])) && !outside.contains(one)) outside << one;
    }
    if (!outside.isEmpty())
        return QString("The path %1 holds characters that cannot be stored: %2. Rename the folder, or choose another.")
            .arg(path, outside.join(' '));
    // Past the check above, a character is one UTF-16 unit and one stored byte, so `size()` is the
    // width needed.
    if (path.size() > width)
        return QString("The path %1 is %2 characters long, and no more than %3 can be stored. Choose a folder with a "
                       "shorter path.")
            .arg(path)
            .arg(path.size())
            .arg(width);
    return {};
}

QString sizeInWords(qint64 bytes)
{
    // A unit is used where it divides the amount evenly, so nothing is rounded: 65536 gives "64
    // KB", but 1536 gives "1536 bytes".
    if (bytes >= (qint64(1) << 30) && bytes % (qint64(1) << 30) == 0) return QString("%1 GB").arg(bytes >> 30);
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0) return QString("%1 MB").arg(bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0) return QString("%1 KB").arg(bytes / 1024);
    return QString("%1 bytes").arg(bytes);
}

int openPlainDescriptor(const QString& path, qint64 most)
{
    const QString shown = QDir::toNativeSeparators(path);
    // O_NONBLOCK lets the open of a pipe without a writer return at once; O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR) throw FileRefused(shown + " cannot be found.", true);
        throw FileRefused(QString("%1 cannot be read: %2.").arg(shown, QString::fromLocal8Bit(strerror(errno))), false);
    }
    struct stat status {};
    QString refusal;
    // Asks the open descriptor, not the path, so the file judged is the file read even if the name
    // is given to another meanwhile.
    if (::fstat(descriptor, &status) != 0)
        refusal = QString("%1 cannot be read: %2.").arg(shown, QString::fromLocal8Bit(strerror(errno)));
    else if (S_ISDIR(status.st_mode))
        refusal = shown + " is a folder, not a file, and is not read.";
    else if (!S_ISREG(status.st_mode))
        refusal = shown + " is a pipe or a device, not a file, and is not read.";
    else if (status.st_size > most)
        refusal = QString("%1 is larger than %2, and is not read.").arg(shown, sizeInWords(most));
    // The words are made before `close`, which may change `errno`.
    if (!refusal.isEmpty()) {
        ::close(descriptor);
        throw FileRefused(refusal, false);
    }
    return descriptor;
}

std::unique_ptr<QFile> openPlainFile(const QString& path, qint64 most)
{
    const int descriptor = openPlainDescriptor(path, most);
    auto file = std::make_unique<QFile>();
    // On success the `QFile` owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw FileRefused(QString("%1 cannot be read: %2.").arg(QDir::toNativeSeparators(path), file->errorString()),
                          false);
    }
    return file;
}

QByteArray readPlainFile(const QString& path, qint64 most)
{
    const std::unique_ptr<QFile> file = openPlainFile(path, most);
    // One byte more than allowed tells a file that grew meanwhile.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::min(file->size(), most) + 1));
    while (bytes.size() <= most) {
        // With `most` at 100, a file of 100 bytes is asked for 101, then for 1 more, which comes
        // back empty; one of 101 ends the loop too long and is refused below.
        const QByteArray part = file->read(std::min<qint64>(most + 1 - bytes.size(), 1 << 20));
        if (part.isEmpty()) break;
        bytes += part;
    }
    // `read` gives an empty array both at the end and on an error, so the error is asked for
    // afterwards.
    if (file->error() != QFileDevice::NoError)
        throw FileRefused(QString("%1 cannot be read: %2.").arg(QDir::toNativeSeparators(path), file->errorString()),
                          false);
    if (bytes.size() > most)
        throw FileRefused(
            QString("%1 is larger than %2, and is not read.").arg(QDir::toNativeSeparators(path), sizeInWords(most)),
            false);
    return bytes;
}

void copyPlainFile(const QString& from, const QString& to, qint64 most)
{
    // Opened before the copy is made, so that a refused source leaves nothing at `to`.
    const std::unique_ptr<QFile> source = openPlainFile(from, most);
    QFile copy(to);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Error(QString("%1 cannot be written: %2.").arg(QDir::toNativeSeparators(to), copy.errorString()));
    if (const std::optional<QString> refusal = giveSharedRights(to, copy.handle())) {
        copy.remove();
        throw Error(*refusal);
    }
    // Generic, so that `throw` keeps the type passed in and a caller can still tell `FileRefused`
    // from `Error`.
    const auto fail = [&](const auto& failure) {
        copy.remove();
        throw failure;
    };
    for (qint64 copied = 0;;) {
        const QByteArray block = source->read(1 << 20);
        if (block.isEmpty()) {
            if (source->error() != QFileDevice::NoError)
                fail(FileRefused(
                    QString("%1 cannot be read: %2.").arg(QDir::toNativeSeparators(from), source->errorString()),
                    false));
            break;
        }
        // Counted before the write, so the copy never holds more than `most` bytes.
        if ((copied += block.size()) > most)
            fail(FileRefused(QString("%1 is larger than %2, and is not read.")
                                 .arg(QDir::toNativeSeparators(from), sizeInWords(most)),
                             false));
        if (copy.write(block) != block.size())
            fail(Error(QString("%1 cannot be written: %2.").arg(QDir::toNativeSeparators(to), copy.errorString())));
    }
    // `QFile` buffers writes, so a full disk may show only here.
    if (!copy.flush())
        fail(Error(QString("%1 cannot be written: %2.").arg(QDir::toNativeSeparators(to), copy.errorString())));
}

std::optional<QByteArray> readSmallFile(const QString& path, qint64 most)
{
    // An empty file gives an empty array, not none.
    try {
        return readPlainFile(path, most);
    } catch (const FileRefused&) {
        return std::nullopt;
    }
}

}  // namespace talvo
