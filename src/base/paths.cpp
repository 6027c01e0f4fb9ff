#include "base/paths.h"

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

}  // namespace talvo
