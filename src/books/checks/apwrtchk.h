// Prints the prepared A/P computer checks of one company: a check for each chosen vendor, void forms for invoices that
// do not fit its stub, advices for direct deposits, and the registers. It posts nothing.
#pragma once

#include "books/checks/check_run.h"
#include "data/cursor.h"
#include "xbase/tables/table.h"

namespace talvo {

/// The check number of every direct deposit.
inline constexpr char directDepositNumber[] = "DD00000000";

struct ApCheckRun {
    CheckStock stock = CheckStock::Laser;
    QString company;
    QDate checkDate;
    /// The list of ready checks, with `ckvend`, `printit` and `directdep`. A vendor's first row speaks for it.
    Cursor curChecks;
    /// The faults of an `APCHECK` row, as text; empty when it is sound.
    std::function<QString(const Record&)> sanity;
    AskCheckNumber getCheckNumber;
};

/// One press of Print or View, as `oprint.pdf` says. The check numbers go into `apchecks`, the caller's copy of the
/// `APCHECK` rows, which it keeps from run to run and hands to `saveCheckNumbers` once a run is accepted.
/// Each form gets its row in `checkRegister` (`PAYREGAP`) at once.
CheckRunResult apwrtchk(OldPrint& oprint, const ApCheckRun& run, Cursor& apchecks, Table checkRegister);

}  // namespace talvo
