// The kinds of file that the export writes, in the order in which the user is offered them.
#pragma once

#include "data/cursor.h"
#include "xbase/files/file.h"

namespace talvo {

enum class ExportKind {
    Table2x,
    TableOlder,
    DBase4,
    Delimited,
    Excel5,
    Excel2,
    Lotus2,
    Lotus1A,
    Symphony110,
    Symphony101,
    Multiplan,
    Dif,
    Sdf,
    Sylk,
};

struct ExportType {
    ExportKind kind;
    QString entry;
    QString code;  ///< What the message after the export names it by.
    QString extension;
    QString prompt;  ///< Of the save dialog.
};

const std::vector<ExportType>& exportTypes();
const ExportType& exportType(ExportKind kind);

/// Writes the rows, with their columns in order, as a file of `kind`, replacing whatever is at `name` in `folder`:
/// staged there and renamed into place, a table with its memos. The delimiter is only for delimited text.
void writeExport(const HeldFolder& folder, const QString& name, const Cursor& rows, ExportKind kind,
                 QChar delimiter = '\t');
/// The same at `path`, in the folder that its folder's path reaches.
void writeExport(const QString& path, const Cursor& rows, ExportKind kind, QChar delimiter = '\t');

}  // namespace talvo
