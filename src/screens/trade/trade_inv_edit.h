// The list in which the invoices of the payables or the receivables are found, changed and deleted.
// A screen attaches its business object, and adds the columns of `grdSummary` that follow the party's name.
#pragma once

#include "screens/trade/trade_ledger.h"
#include "ui/templates/invoice_listx.h"

namespace talvo {

class trade_inv_edit : public invoice_listx {
public:
    trade_inv_edit(const FormOptions& options, const TradeLedger& ledger);

    void edit() override;

protected:
    /// The invoice's row of the list as it was before a saved edit, and as it is now.
    virtual void onAfterInvoiceEdit(const Record& /*before*/, const Record& /*after*/) {}

private:
    void addPartyColumns(Grid& grid) const;

    const TradeLedger& ledger_;
};

}  // namespace talvo
