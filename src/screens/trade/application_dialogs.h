// The dialogs in which a payment or an adjustment of an invoice is entered, for the screens that borrow them.
#pragma once

#include "screens/trade/trade_ledger.h"
#include "xbase/records/record.h"

namespace talvo {

/// Opens the dialog for the type of `row`, with the `action` "ADD" or "EDIT", and answers the row as it was filled in.
/// Nothing is posted. `amount` is proposed for a new discount.
std::optional<Record> askApplication(const TradeLedger& ledger, const QString& action, const Record& row,
                                     const Decimal& invoiceBalance, const Decimal& amount = 0);

}  // namespace talvo
