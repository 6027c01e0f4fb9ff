#include "books/upkeep/folder_moves.h"

#include "base/error.h"
#include "base/paths.h"
#include "xbase/file.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <fcntl.h>

namespace talvo {
namespace {

/// Through the file layer, so that a copy is written as the tables are.
bool copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) return false;
    try {
        File copy = File::create(to);
        copy.truncate(0);
        Offset offset = 0;
        for (QByteArray chunk; !(chunk = source.read(1 << 20)).isEmpty(); offset += chunk.size())
            copy.write(offset, std::string_view(chunk.constData(), chunk.size()));
        return source.error() == QFileDevice::NoError;
    } catch (const Error&) {
        return false;
    }
}

/// Swaps the two folders in one step, where the file system can.
bool exchange(const QString& first, const QString& second)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD, QFile::encodeName(second).constData(),
                       RENAME_EXCHANGE) == 0;
}

void removeFolder(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        Disk::current().remove(file.filePath());
    QDir(folder).removeRecursively();
}

}  // namespace

QString copyPlainFiles(const QString& from, const QString& to)
{
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (!copyFile(file.filePath(), to + "/" + file.fileName())) return file.fileName();
    return {};
}

bool putInPlace(const QString& work, const QString& target)
{
    const QString cleanTarget = QDir::cleanPath(target);
    if (!QFileInfo::exists(cleanTarget)) return Disk::current().rename(work, cleanTarget) == 0;
    // The target's files that the new books lack are copied first, so that it is whole until the exchange.
    const QFileInfoList kept = QDir(cleanTarget).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : kept)
        if (entry.isFile() && !existsIn(work, entry.fileName()) &&
            !copyFile(entry.filePath(), work + "/" + entry.fileName()))
            return false;
    QString replaced = work;
    if (!exchange(work, cleanTarget)) {
        // Where folders cannot be swapped, the target is set aside for the moment between two renames.
        replaced = cleanTarget + ".replaced";
        for (int n = 1; QFileInfo::exists(replaced); ++n) replaced = cleanTarget + QString(".replaced%1").arg(n);
        if (Disk::current().rename(cleanTarget, replaced) != 0) return false;
        if (Disk::current().rename(work, cleanTarget) != 0) {
            Disk::current().rename(replaced, cleanTarget);
            return false;
        }
    }
    for (const QFileInfo& entry : kept)
        if (entry.isDir() && !existsIn(cleanTarget, entry.fileName()))
            Disk::current().rename(replaced + "/" + entry.fileName(), cleanTarget + "/" + entry.fileName());
    removeFolder(replaced);
    return true;
}

}  // namespace talvo
