// A check written straight against G/L accounts: its lines, and one credit to cash with its bank row.
#pragma once

#include "books/mods/m_invoice.h"

namespace talvo {

class b_QuickCheck : public Invoice {
public:
    explicit b_QuickCheck(DataSession& session);

    /// The account that the check is drawn on.
    QString quickCheckCashGl;

    int addInvoice() override;

protected:
    void onAutoAssignValues(Record& row, RowRole role) override;
    bool isSpread(const Record& /*item*/) const override { return true; }
    void afterLinePosted(const Record& /*line*/) override {}
};

}  // namespace talvo
