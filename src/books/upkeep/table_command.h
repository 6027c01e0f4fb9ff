// The commands that Command Mode runs on one table. Expressions are those of docs/expressions.md.
//
//     COUNT [FOR condition]                  DELETE ALL | FOR condition
//     SUM expression [FOR condition]         RECALL ALL | FOR condition
//     LIST STRUCTURE                         REPLACE [ALL] column WITH expression [FOR condition]
//     PACK      REINDEX
//
// Words may be cut to four letters. There is no current row, so a change must say ALL or FOR; it is one transaction.
#pragma once

#include "xbase/tables/table.h"

namespace talvo {

/// Answers what it found or did. Throws `Error`, with the table unchanged, for a command that it cannot run.
QString runTableCommand(Table table, const QString& command);

}  // namespace talvo
