// Turns a chart with its accounts' balances, in account order, into the lines of a statement.
#pragma once

#include "data/cursor.h"

namespace talvo {

/// One row for each account, description and kind among the charts of all companies, with the sums of its balances.
Cursor consolidated(Cursor charts);

/// Fills each total row with the posting accounts above it, back to the last total of its own level or a higher one.
/// A chart that does not end in a total gets one.
void calcGLTypes(Cursor& chart);

/// Adds each sub-account to the master above it, and takes it off the statement.
void calcMasterAccounts(Cursor& chart);

}  // namespace talvo
