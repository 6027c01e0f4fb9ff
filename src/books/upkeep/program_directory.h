// The program directory holds the tables that belong to no set of books: users, countries, the error log and the
// like. However it was laid out, the program makes what it lacks before anyone signs in.
#pragma once

#include <QString>

namespace talvo {

/// Makes each missing table of the program directory at `path`, with its first rows. Throws `Error`, naming the
/// directory, when it cannot be written.
void makeProgramDirectoryTables(const QString& path);

}  // namespace talvo
