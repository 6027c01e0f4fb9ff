// Tables in the older layouts that other xBase programs read, written for them as a whole and never opened here.
#pragma once

#include "xbase/files/file.h"
#include "xbase/records/record.h"

#include <QStringList>

#include <vector>

namespace talvo {

enum class TableLayout {
    TwoX,   ///< The 2.x layout: version 3, or 0xF5 with its memos in an FPT file.
    Older,  ///< Version 3, or 0x83 with its memos in a DBT file, which dBASE III and IV read too.
};

/// The columns as `layout` can hold them: integers, currency, doubles and moments become numbers or text.
Schema schemaFor(const Schema& schema, TableLayout layout);

/// The names of the memo files beside a table named `name`, as `writeTableFile` names them: it replaces or removes
/// each.
QStringList memoFilesBeside(const QString& name);

/// Replaces whatever is at `name` in `folder` by a table of `rows`, with no index, outside any folder's locks and
/// journal. The rows may have any columns; those of `schemaFor` are taken from them by name.
void writeTableFile(const HeldFolder& folder, const QString& name, const Schema& schema,
                    const std::vector<Record>& rows, TableLayout layout);

}  // namespace talvo
