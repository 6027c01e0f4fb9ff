/*
 * Shows statement files in a grid and reads back which ones are selected. Each row holds the real
 * file name as well as the title shown for it, so the selection yields names usable on disk even
 * where the title differs. The columns defined at the top are shared by the filling, the display
 * and the reading.
 */
#include "screens/jib/statement_list.h"

#include "books/statements/statement_files.h"
#include "ui/controls/grid.h"

#include <QDateTime>

namespace talvo {
namespace {

constexpr Column<QString> fileName{"name", 254};
constexpr Column<QString> title{"title", 254};
constexpr Column<int> fileSize{"size"};
constexpr Column<QDate> fileDate{"date"};

}  // namespace

void listStatementFiles(Grid& list, const QFileInfoList& files, const QString& none)
{
    Cursor rows(Schema({fileName, title, fileSize, fileDate}));
    for (const QFileInfo& file : files) {
        Record& row = rows.append().set(fileName, file.fileName()).set(title, statementTitle(file.fileName()));
        row.set(fileSize, static_cast<int>(file.size())).set(fileDate, file.lastModified().date());
    }
    list.setRows(rows);
    if (rows.empty()) list.cover(none);
}

void addStatementColumns(Grid& list)
{
    // Binds the visible column to the title; the real name stays in the row without a column.
    list.column("File Name", title).width(30).stretch();
    list.column("File Size", fileSize);
    list.column("File Date", fileDate);
}

QStringList selectedStatementFiles(const Grid& list)
{
    QStringList names;
    for (int row = 0; row < list.rows().size(); ++row)
        if (list.selectionModel()->rowIntersectsSelection(row)) names << list.rows()[row][fileName];
    // With nothing selected the current row counts as the choice. The result is empty only when
    // there is no current row either.
    if (names.empty() && list.currentRow() >= 0) names << list.rows()[list.currentRow()][fileName];
    return names;
}

QString statementTitle(const QString& name)
{
    // Letter case is ignored, so the pending file is recognised however its name is written on
    // disk.
    const bool current = name.compare(StatementFiles::pendingEmail, Qt::CaseInsensitive) == 0;
    return current ? "Current Operating Statement run" : name;
}

}  // namespace talvo
