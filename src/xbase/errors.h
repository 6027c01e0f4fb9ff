// What can go wrong with a table. Every message names the file.
#pragma once

#include "base/error.h"

namespace talvo {

/// The values are the numbers that the error log shows.
enum class TableFault {
    NotFound = 101,
    InUse,  ///< Held by another form or workstation, or a lock was waited for in vain.
    NotATable,
    IndexMissing,
    IndexDamaged,
    DuplicateKey,
    Changed,  ///< By someone else, since it was read.
    DiskFull,
    NumberTooWide,
    InputOutput,
    Damaged,  ///< A row holds what its column cannot: "ABC" for a number, a day that no month has.
    /// A change to books that this user may read and not write, or that needs a name in their folder, which he may
    /// not add to: refused in words, and nothing is changed.
    ReadOnly,
};

/// What a user who may read the books and not write them is told, once as they open and at every change he tries.
inline constexpr char readOnlyBooks[] = "You may read these books and not change them.";

/// The refusal of a change to the books in `folder` that such a user tried, or that was tried through a client of a
/// network file system that answers from its cache.
QString readOnlyRefusal(const QString& folder);

class TableError : public Error {
public:
    TableError(TableFault fault, QString message) : Error(std::move(message), static_cast<int>(fault)) {}

    TableFault fault() const { return static_cast<TableFault>(number()); }
};

}  // namespace talvo
