// Small files that tests write and read whole.
#pragma once

#include <QDir>
#include <QDirIterator>

#include <map>

#include <gtest/gtest.h>

namespace talvo {

/// Makes the folder too, and answers `path`.
inline QString putFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size()) << path.toStdString();
    return path;
}

/// Empty when there is no such file.
inline QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Every file below `folder`, by its path there, with its bytes: what a test holds against a later look to show that
/// nothing in it changed, was added or went.
inline std::map<QString, QByteArray> folderContents(const QString& folder)
{
    std::map<QString, QByteArray> contents;
    for (QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString file = files.next();
        contents[QDir(folder).relativeFilePath(file)] = fileContent(file);
    }
    return contents;
}

/// The files of `folder` that are not as `before` holds them: changed, added or gone.
inline QStringList changedFiles(const QString& folder, const std::map<QString, QByteArray>& before)
{
    const std::map<QString, QByteArray> now = folderContents(folder);
    QStringList changed;
    for (const auto& [name, bytes] : now)
        if (!before.contains(name) || before.at(name) != bytes) changed << name;
    for (const auto& [name, bytes] : before)
        if (!now.contains(name)) changed << name;
    return changed;
}

}  // namespace talvo
