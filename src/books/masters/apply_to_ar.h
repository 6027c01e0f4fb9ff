// Paying an owner's open invoices with money that the company already holds for the owner.
#pragma once

#include "catalogue/codes.h"
#include "data/session.h"

namespace talvo {

/// Nothing is posted unless it is `Done`.
enum class Applied { Done, NoInvoices, MoreThanOwed, NothingToApply, NothingOwed };

struct HeldMoney {
    Decimal amount;
    QString glnum;  ///< Where it is held.
    QString desc;
    SubCode tran_code1;
    QDate trandt;
    QString typ;
    /// The payments carry their invoice's date as `inv_date`, and otherwise their own.
    bool keepsInvoiceDate = false;
};

/// Pays `balances`, which come from `getArBalances`, in the order of their making until the money is used up. Credit
/// invoices are passed over. Answers the payments.
std::vector<Decimal> payOpenInvoices(DataSession& session, Cursor balances, const HeldMoney& money);

}  // namespace talvo
