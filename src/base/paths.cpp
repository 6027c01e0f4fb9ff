#include "base/paths.h"

#include "base/text.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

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

}  // namespace talvo
