// Small files that tests write and read whole.
#pragma once

#include <QDir>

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

}  // namespace talvo
