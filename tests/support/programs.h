// The source tree, and the independent programs that tests check our files with.
#pragma once

#include <QStringList>

namespace talvo {

/// The path of a file or folder of the source tree, such as "reports".
QString sourcePath(const QString& relative);

/// What `program` prints. Fails the test when it does not end well.
QString outputOf(const QString& program, const QStringList& arguments);

/// A sheet, DIF or SYLK file as Gnumeric's ssconvert turns it into comma-separated text.
QString sheetAsCsv(const QString& path);

/// The version and rows of a table as dbfread reads it, a line of fields joined by "|" for each row.
QString tableAsText(const QString& path);

}  // namespace talvo
