// The Preliminary Operating Summary: the figures of a statement run, from the run's own calculation, and no statements.
#pragma once

#include "books/statements/run_parameters.h"

namespace talvo {

class OldPrint;
struct JibValues;

/// `values` is what `calcJibValues` has just answered. With `mdetail` only the company summary is printed.
///
/// All that it stores is each totalled owner's `hasminchk` and `isonsus`, by which the run leaves statements
/// unprinted. Throws, naming the owner and changing none, when they cannot be stored.
void opsummry(OldPrint& oprint, const RunParameters& run, JibValues values, bool mdetail);

}  // namespace talvo
