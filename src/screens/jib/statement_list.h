// What the forms that choose among files of statements share.
#pragma once

#include <QFileInfo>

namespace talvo {

class Grid;

/// Fills `list` with the name, size and date of each file, or covers it with `none`.
void listStatementFiles(Grid& list, const QFileInfoList& files, const QString& none);
/// Its three columns. The current run's e-mail shows under a name of its own.
void addStatementColumns(Grid& list);
/// The file names of the selected rows, in the order of the list.
QStringList selectedStatementFiles(const Grid& list);
/// How the list shows the file `name`.
QString statementTitle(const QString& name);

}  // namespace talvo
