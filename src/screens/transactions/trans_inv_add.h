// Entering G/L documents. One need not balance by itself: the totals run over all that were saved since the screen
// opened, and leaving it out of balance is asked about.
#pragma once

#include "screens/transactions/journal_fields.h"
#include "ui/templates/invoice_add.h"

namespace talvo {

class trans_inv_add : public invoice_add {
public:
    explicit trans_inv_add(const FormOptions& options = {.caption = "Add G/L Transaction", .layout = "Tran_Day.frx"},
                           JournalLine::Btu btu = JournalLine::Btu::Without);

protected:
    /// Proposes the side and the description that go with the account.
    virtual void glChange(const QString& glnum);
    virtual Extension priced();

    void onFormLoadBizObj() override;
    void onNewInvoice() override;
    void onHeading(Heading& heading) override { head_.copyTo(heading); }
    bool onBeforeItemAdd() override;
    bool onBeforeItemSave() override { return line_.confirmSide(); }
    void onItemEdit(const Record& line) override;
    void onItemActionComplete(ItemAction action) override;
    bool onBeforeSave() override;
    void onAfterSave() override;
    bool onBeforeClose() override { return bSaveAndClose || mayLeaveWith(saved_); }
    Cursor onGetReportCursor(ReportManager& manager) override;
    QString reportCompany() override { return {}; }

    JournalHeading head_{heading()};
    PostTo postTo_{head_.right};
    JournalLine line_;

private:
    bool mayLeaveWith(const Sides& sums) const;

    JournalTotals totals_{totals()};
    Sides saved_;
};

}  // namespace talvo
