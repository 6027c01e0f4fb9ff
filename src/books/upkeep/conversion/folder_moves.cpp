#include "books/upkeep/conversion/folder_moves.h"

#include "base/error.h"
#include "base/paths.h"
#include "xbase/file.h"

#include <QDir>
#include <QFile>

#include <filesystem>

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
        if (source.error() != QFileDevice::NoError) return false;
    } catch (const Error&) {
        return false;
    }
    // The mode goes with the file, so that a program carried over still starts, and a private file stays private.
    // A file system that keeps no modes refuses to take one, which costs the copy nothing.
    std::error_code failure;
    const std::filesystem::file_status origin = std::filesystem::status(QFile::encodeName(from).toStdString(), failure);
    if (!failure)
        std::filesystem::permissions(QFile::encodeName(to).toStdString(),
                                     origin.permissions() & std::filesystem::perms::all, failure);
    return true;
}

void removeFolder(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        Disk::current().remove(file.filePath());
    QDir(folder).removeRecursively();
}

QString asideName(const QString& target)
{
    return target + ".talvo-replaced";
}

/// Moves the folders of `old` that `target` lacks into it, then removes `old`.
void keepFoldersOf(const QString& old, const QString& target)
{
    for (const QFileInfo& entry : QDir(old).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!existsIn(target, entry.fileName()))
            Disk::current().rename(entry.filePath(), target + "/" + entry.fileName());
    removeFolder(old);
}

}  // namespace

QString copyPlainFiles(const QString& from, const QString& to, const std::function<void(const QString& copy)>& copying)
{
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString copy = to + "/" + file.fileName();
        if (copying) copying(copy);
        if (!copyFile(file.filePath(), copy)) return file.fileName();
    }
    return {};
}

QString folderBehind(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    const QFileInfo info(clean);
    if (!info.isSymLink()) return clean;
    const QString linked = info.canonicalFilePath();
    return linked.isEmpty() ? clean : linked;
}

bool putInPlace(const QString& work, const QString& target)
{
    const QString cleanTarget = folderBehind(target);
    if (!QFileInfo::exists(cleanTarget)) return Disk::current().rename(work, cleanTarget) == 0;
    // The target's files that the new books lack are copied first, so that it is whole until the exchange.
    for (const QFileInfo& entry : QDir(cleanTarget).entryInfoList(QDir::Files))
        if (!existsIn(work, entry.fileName()) && !copyFile(entry.filePath(), work + "/" + entry.fileName()))
            return false;
    if (Disk::current().exchange(work, cleanTarget) == 0) {
        keepFoldersOf(work, cleanTarget);
        return true;
    }
    const QString aside = asideName(cleanTarget);
    if (QFileInfo::exists(aside) || Disk::current().rename(cleanTarget, aside) != 0) return false;
    if (Disk::current().rename(work, cleanTarget) != 0) {
        Disk::current().rename(aside, cleanTarget);
        return false;
    }
    keepFoldersOf(aside, cleanTarget);
    return true;
}

void finishReplacing(const QString& target)
{
    const QString cleanTarget = folderBehind(target);
    const QString aside = asideName(cleanTarget);
    if (!QFileInfo(aside).isDir()) return;
    if (!QFileInfo::exists(cleanTarget))
        Disk::current().rename(aside, cleanTarget);
    else
        keepFoldersOf(aside, cleanTarget);
}

}  // namespace talvo
