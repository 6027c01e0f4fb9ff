// Finding, changing and deleting vendors' invoices and what was applied to them.
#include "books/mods/m_invoice_ap.h"
#include "books/mods/m_scanned.h"
#include "screens/trade/trade_inv_edit.h"
#include "ui/app/viewers.h"
#include "ui/screen.h"

namespace talvo {
namespace {

class ap_inv_edit : public trade_inv_edit {
public:
    ap_inv_edit() : trade_inv_edit({.caption = "A/P Invoice Edit", .area = Area::AP, .multiOpen = true}, payables)
    {
        // Ties in the balance are broken by company; the two date columns do the same, while
        // "Notes" has no sort order.
        grdSummary.column("Balance", view::invbal).sortBy({view::invbal, tran::comp});
        grdSummary.column("Amount", view::invtot);
        grdSummary.column("Tran Date", tran::trandt).sortBy({tran::trandt, tran::comp});
        grdSummary.column("Due Date", tran::due_date).sortBy({tran::due_date, tran::comp});
        grdSummary.column("Notes", tran::notes).unsorted();
        addButton("View", [this] { pdf_View(scans_->pathOf(findScan(*grdSummary.current()))); })
            .tip("Show the scanned invoice")
            .enabledWhen([this] {
                // hasData() has to come first: the row is dereferenced after it, and without data
                // that test already ends the condition.
                return hasData() && currentPage() != Page::Payments && !findScan(*grdSummary.current()).isEmpty();
            });
    }

private:
    void onFormLoadBizObj() override
    {
        addBizObj<InvoiceAP>();
        scans_ = &addBizObj<Scanned>();
    }

    // Keeps the scanned invoice attached when an edit changes its number or date. Neither company
    // nor vendor is compared, so a change in those alone leaves the scan's record as it is.
    void onAfterInvoiceEdit(const Record& before, const Record& after) override
    {
        if (before[tran::docnum] == after[tran::docnum] && before[tran::trandt] == after[tran::trandt]) return;
        // The search uses the old record because the scan is still filed under the old number and
        // date. If 1001 becomes 1002, the scan is found as 1001 and then recorded as 1002.
        if (const QString scan = findScan(before); !scan.isEmpty())
            scans_->saveDocRecord(scan, after[tran::trandt], after[tran::docnum]);
    }

    QString findScan(const Record& invoice) const
    {
        return scans_->findScan(invoice[tran::comp], invoice[tran::reference], invoice[tran::trandt],
                                invoice[tran::docnum], source::vendor);
    }

    // Null until onFormLoadBizObj() has run; both the button's condition and the edit hook go
    // through it.
    Scanned* scans_ = nullptr;
};

const FormClass<ap_inv_edit> form{"ap_inv_edit"};

}  // namespace
}  // namespace talvo
