// The dialog that changes one invoice of the payables or the receivables, with its payments and adjustments.
// A screen attaches its business object, and adds the heading's fields to `details()` and the inputs of a line.
#pragma once

#include "books/ledger/trade_invoice.h"
#include "screens/trade/trade_ledger.h"
#include "ui/controls/numeric.h"
#include "ui/templates/invoice_edit.h"

namespace talvo {

class trade_inv_edit_edit : public invoice_edit {
public:
    trade_inv_edit_edit(const FormOptions& options, const TradeLedger& ledger, const Record& row);

protected:
    /// A row beside the party's address.
    Panel& details() const { return *details_; }
    /// For `formValid`: refuses, saying so, a number that would change the sides of the stored rows.
    bool mayRenumber(const QString& docnum);

    bool onInit() override;
    void onItemSave(Record& line) override;
    void onAfterItemEdit(const Record& line) override;
    bool onBeforeItemDelete(const Record& line) override;
    void onItemActionComplete(ItemAction action) override;

private:
    TradeInvoice& invoice() const { return document<TradeInvoice>(); }

    const TradeLedger& ledger_;
    Panel* details_;
    txtnumeric& totalInvoiceAmount_ = totals().amount("Invoice Total");
    QString saveInvoice_;  // The number as it was loaded.
};

}  // namespace talvo
