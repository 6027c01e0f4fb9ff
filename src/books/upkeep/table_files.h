// The tables of a folder as files, for the tools that copy whole sets of books.
#pragma once

#include "xbase/files/file.h"
#include "xbase/tables/directory.h"

#include <QStringList>

namespace talvo {

/// The names of its ".DBF" files, sorted.
QStringList tableFilesIn(const QString& folder);

/// A copy of `file` with the tags that the catalogue gives it, whatever index the source has. It is named `name`, or
/// else as the source is.
TableCopy indexedCopy(const Directory& source, const QString& file, const QString& name = {});

/// Leaves out of `files`, tables of `books`, each whose rows or memos lie at a link that a copy out of the books does
/// not take (`HeldFolder::openWithin`), as one that a colleague laid at any name there, and answers the words that
/// refused each, so that the rest is copied.
QStringList leaveOutRefused(const HeldFolder& books, QStringList& files);

}  // namespace talvo
