// The last step of a run of computer checks: the printed ones become payments in the ledger, the bank register and
// the vendors' totals, and leave `APCHECK`. It is one transaction, so a check is never posted twice.
#pragma once

#include "books/payables/ap_check.h"

namespace talvo {

struct CheckUpdate {
    QString comp;
    QString glChecking;
    QDate trandate;
};

/// Tells the user how it went, and answers whether anything was posted. The caller holds `APCHECK` exclusively.
bool apupd(b_ApCheck& checks, const CheckUpdate& update);

}  // namespace talvo
