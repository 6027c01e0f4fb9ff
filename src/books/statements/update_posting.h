// The rules of the statement update: what each row of the run's totals does to the books.
#pragma once

#include "books/statements/update_ledger.h"

namespace talvo {

/// Posts every row and marks it as updated, inside the caller's transaction. A row whose interest or owner is gone is
/// listed and skipped.
void postStoredRun(DataSession& session, const StatementUpdate& update, UpdateLedger& ledger, UpdateListing& listing);

}  // namespace talvo
