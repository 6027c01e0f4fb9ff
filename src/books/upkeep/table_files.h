// The tables of a folder as files, for the tools that copy whole sets of books, and the files that no tool may
// write over or carry off.
#pragma once

#include "xbase/directory.h"

#include <QStringList>

namespace talvo {

/// The names of its ".DBF" files, sorted.
QStringList tableFilesIn(const QString& folder);

/// Whether both paths name one folder, be it through a link or in other capitals.
bool isSameFolder(const QString& a, const QString& b);

/// A copy of `file` with the tags that the catalogue gives it, whatever index the source has. It is named `name`, or
/// else as the source is.
TableCopy indexedCopy(const Directory& source, const QString& file, const QString& name = {});

/// A table, memo or index file by its extension, whatever table it is of.
bool isTableFile(const QString& name);

/// Whether a file of this name, in the data or the program directory, is one that the books keep or that a restore
/// or a recovery reads: a table of the books with its memo and index, the registers of the last update, the commit
/// journal and the files of a commit under way, the backups of the updates, the stored statements and the pending
/// run's pages, the statements to be e-mailed, the EFTPS worksheets and the marks of work that was cut off. By the
/// name alone, in any case; a table that the user made there is known only by its file.
bool isBooksFile(const QString& name);

}  // namespace talvo
