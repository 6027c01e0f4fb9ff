#include "base/paths.h"

#include "base/text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

QString entryOf(const QDir& folder, const QString& name)
{
    const QString asSpelled = folder.filePath(name);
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
    for (const QString& step : name.split('/', Qt::SkipEmptyParts)) path = entryOf(QDir(path), step);
    return path;
}

bool existsIn(const QString& directory, const QString& name)
{
    return QFileInfo::exists(pathIn(directory, name));
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(QChar::Null);
}

QString unstorablePath(const QString& path, int width)
{
    QStringList outside;
    for (const char32_t character : path.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        if ((one.size() > 1 || !inCodePage(one[0])) && !outside.contains(one)) outside << one;
    }
    if (!outside.isEmpty())
        return QString("The path %1 holds characters that cannot be stored: %2. Rename the folder, or choose another.")
            .arg(path, outside.join(' '));
    if (path.size() > width)
        return QString("The path %1 is %2 characters long, and no more than %3 can be stored. Choose a folder with a "
                       "shorter path.")
            .arg(path)
            .arg(path.size())
            .arg(width);
    return {};
}

std::optional<QByteArray> readSmallFile(const QString& path, qint64 most)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= most) {
        // One byte more than allowed tells a file that grew meanwhile.
        QByteArray read(static_cast<qsizetype>(most) + 1, Qt::Uninitialized);
        qsizetype taken = 0;
        bool failed = false;
        while (taken < read.size()) {
            const ssize_t done = ::read(descriptor, read.data() + taken, read.size() - taken);
            if (done < 0 && errno == EINTR) continue;
            failed = done < 0;
            if (done <= 0) break;
            taken += done;
        }
        if (!failed && taken <= most) bytes = read.left(taken);
    }
    ::close(descriptor);
    return bytes;
}

}  // namespace talvo
