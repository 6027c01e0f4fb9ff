// Recurrent G/L entries: patterns that are appended to the ledger whenever they fall due.
#pragma once

#include "books/mods/m_invoice.h"

namespace talvo {

class b_InvoiceREC : public Invoice {
public:
    explicit b_InvoiceREC(DataSession& session);

    /// Lists the items by unit.
    bool isUnitOrder = false;
    Cursor getViewInvoiceItems() const override;

    Cursor getViewDetailX(const Condition& where) override { return getViewDetail(where); }
    /// Every entry, also when it balances, with `view::invtot` and `view::appendit`.
    Cursor getViewSummary(Cursor& detail, bool includeZero) override;
    /// All rows of the entries in `summary`.
    Cursor getReport_RecurrentListing(const Cursor& summary);

    bool isDoubleAppend(int invId, QDate date) const;
    /// Posts the entry as a new document of `date`, which it remembers as its last append.
    void appendIt(int invId, QDate date);

    /// Posts the appended documents, and so holds their register.
    Child<Invoice> oInvoice{session()};
};

}  // namespace talvo
