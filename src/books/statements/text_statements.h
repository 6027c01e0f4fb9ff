// Stored statements of the versions that wrote plain text. They have no markers, so their parts are told by their
// words.
#pragma once

#include "data/cursor.h"

#include <QStringList>

namespace talvo {

namespace opstmt {
inline constexpr Column<QString> info{"info", 80};
inline constexpr Column<QString> com{"com", 10};  ///< The kind of line.
inline constexpr Column<QString> owner{"owner", 5};
inline constexpr Column<int> group{"group", 6};      ///< Counts the pages of detail.
inline constexpr Column<int> summ_id{"summ_id", 6};  ///< Counts the statements.
}  // namespace opstmt

/// The lines of the files at `paths`, in that order and without their filter pages.
Cursor loadTextStatements(const QStringList& paths);

/// Leaves the owners from `first` to `last`, of which an empty one is no bound.
void filterTextStatements(Cursor& lines, const QString& first, const QString& last, bool summaryOnly);

}  // namespace talvo
