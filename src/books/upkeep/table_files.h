// The tables of a folder as files, for the tools that copy whole sets of books.
#pragma once

#include "xbase/tables/directory.h"

#include <QStringList>

namespace talvo {

/// The names of its ".DBF" files, sorted.
QStringList tableFilesIn(const QString& folder);

/// A copy of `file` with the tags that the catalogue gives it, whatever index the source has. It is named `name`, or
/// else as the source is.
TableCopy indexedCopy(const Directory& source, const QString& file, const QString& name = {});

}  // namespace talvo
