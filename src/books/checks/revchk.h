// Prints the revenue checks of the last statement run, with stubs that repeat each owner's lines, and the registers.
// Owners paid by direct deposit get no paper; they are counted, marked and listed. It posts nothing.
#pragma once

#include "books/checks/check_run.h"
#include "data/cursor.h"

namespace talvo {

struct RevenueCheckRun {
    CheckStock stock = CheckStock::Laser;
    QString company;
    QString begOwn;  ///< An empty bound is open.
    QString endOwn;
    QDate checkDate;
    QString prodMonth;  ///< "03/2021"
    AskCheckNumber getCheckNumber;
};

/// One press of Print or View, as `oprint.pdf` says. The check numbers and marks go into `revtotals`, the caller's copy
/// of all `REVTOTAL` rows, which it keeps from run to run and hands to `saveCheckNumbers` once a run is accepted.
CheckRunResult revchk(OldPrint& oprint, const RevenueCheckRun& run, Cursor& revtotals);

}  // namespace talvo
