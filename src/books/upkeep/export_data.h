// The export: the chosen fields of any table's rows that meet the user's conditions, in the user's order, written
// to a file of another program's kind.
#pragma once

#include "books/upkeep/gate/file_targets.h"
#include "data/cursor.h"
#include "output/export/export_kinds.h"

#include <QStringList>

namespace talvo {

class DataSession;

enum class ExportOperator { None, Equals, NotEquals, GreaterThan, LessThan, LessOrEquals, GreaterOrEquals };

/// One row of the filter. It counts only when its value is not blank.
struct ExportTest {
    QString field;
    ExportOperator op = ExportOperator::None;
    QString value;
    bool orWithAbove = false;  ///< How it joins the counting rows before it.
};

struct ExportRequest {
    QString source;  ///< The table's file.
    QStringList fields;
    std::vector<ExportTest> tests;
    QStringList order;
    /// With it off, texts compare only as far as the value reaches: Equals SMITH matches SMITHSON.
    bool exact = true;
};

/// The tests as a condition on the table's columns, each value read as its field's type. Throws `Error` in words for
/// a counting row without an operator or with a value that its field cannot hold.
Condition exportCondition(const Schema& schema, const std::vector<ExportTest>& tests, bool exact);

/// The rows of the request, with only its fields; unsorted when `sorted` is false.
Cursor exportRows(DataSession& session, const ExportRequest& request, bool sorted = true);

/// The tables and their memos are the program's own tables; every other kind is no table, and takes no table's name
/// among the books.
Writing writingOf(ExportKind kind);

/// Why `target` may not be written as `kind`, or nothing: the files of the books, as `refusalOfOutsideTarget` judges
/// them, and the source itself under any name. A table is written with the memo files beside it, which are judged
/// as well.
std::optional<QString> refusalOfTarget(DataSession& session, const QString& source, const QString& target,
                                       ExportKind kind = ExportKind::Table2x);

/// Writes the request's rows as `kind` to the file that `target` reaches now, judged there by `refusalOfTarget` and
/// written in the folder held open since it was judged (`OutsideFile`), so that a folder or a link on the way to it
/// changed meanwhile cannot lead the rows elsewhere. The refusal, with nothing written, where it may not be written.
std::optional<QString> exportToFile(DataSession& session, const ExportRequest& request, const QString& target,
                                    ExportKind kind, QChar delimiter);

}  // namespace talvo
