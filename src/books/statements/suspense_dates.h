// The end of the report of released suspense: the dates that it went by are listed, and then cleared.
#pragma once

#include "books/statements/print_files.h"
#include "books/statements/run_parameters.h"

namespace talvo {

/// Asks, and on Yes writes the Suspense Date Report. True then.
bool sum_Rept(DataSession& session, const RunParameters& run, Prt& oprt, PrintFiles& files);
/// Of the run's interests that are no longer on suspense, so that the same releases are not reported again.
void clearSuspenseDates(DataSession& session, const RunParameters& run);

}  // namespace talvo
