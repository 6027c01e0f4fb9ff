// A vendor's invoice that is paid as it is entered: one document with the lines, the payment and any withholding.
#pragma once

#include "books/mods/m_invoice_ap.h"

namespace talvo {

class b_ApQuickCheck : public InvoiceAP {
public:
    explicit b_ApQuickCheck(DataSession& session);

    /// The account that the check is drawn on.
    QString quickCheckCashGl;

    int addInvoice() override;

protected:
    void onAutoAssignValues(Record& row, RowRole role) override;
    void afterLinePosted(const Record& /*line*/) override {}
    /// A quick check is never a credit, whatever its number ends in.
    bool isCreditInv(const QString& /*docnum*/) const override { return false; }

private:
    Record postPaidOut(DocType type, const QString& glnum, const Decimal& amount);
};

}  // namespace talvo
