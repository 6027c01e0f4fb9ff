// Recurrent A/P invoices: patterns without a number or dates, appended to the ledger whenever they fall due.
// The sub-code of a pattern gives its copies their 1099 letter, or makes them credit invoices.
#pragma once

#include "books/mods/m_invoice_ap.h"

namespace talvo {

class b_InvoiceAPR : public InvoiceAP {
public:
    explicit b_InvoiceAPR(DataSession& session);

    /// The sub-code of a pattern whose copies get that letter: "R", "S", "C" or none.
    static SubCode typeOf(const QString& letter);
    /// A number for the copy of `date`, made of the vendor, the pattern's key and the date.
    static QString autoNumber(const Record& pattern, QDate date);

    Decimal balanceAmount(const Record& row) const override;

    /// Every pattern, with `view::appendit`.
    Cursor getViewDocuments(const Condition& where, bool includeZero) override;
    /// The signed lines of the patterns last listed.
    Cursor getReport_RecurrentListing();

    bool isDoubleAppend(int invId, QDate date) const;
    /// Posts the pattern as invoice `docnum`, to which its letter is added, of `date`.
    void appendIt(int invId, const QString& docnum, QDate date);

    /// Posts the appended invoices, and so holds their register.
    Child<InvoiceAP> oAP{session()};

protected:
    std::vector<Field> summaryColumns() const override;
};

}  // namespace talvo
