// The vendor or customer of an invoice, as it stands on an envelope.
#pragma once

#include "screens/trade/trade_ledger.h"
#include "ui/forms/panel.h"

namespace talvo {

/// Adds a section with the number, name and address of the party in `row`'s `comp` and `reference`.
void addPartyBox(Panel& panel, const TradeLedger& ledger, const Record& row);

}  // namespace talvo
