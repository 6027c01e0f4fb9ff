// The template of the lists in which posted documents are found, changed and deleted. Beside the documents it has a
// page of all their rows and, for invoices, one of their payments and adjustments. All stay on the same document.
//
// A screen adds its filter fields and the columns of the three grids, and answers `edit`.
#pragma once

#include "books/ledger/invoice.h"
#include "ui/controls/date_calendar.h"
#include "ui/templates/invoice_list.h"

namespace talvo {

class invoice_listx : public invoice_list {
public:
    /// `withPayments` gives it the page of `grdJE`.
    invoice_listx(const FormOptions& options, bool withPayments);

    /// Changes the current document, as a rule through `editDocument`, and then calls `documentChanged`.
    void edit() override = 0;
    /// The current document, or on the payments page the current row.
    void deleteRecord() override;

protected:
    enum class Page { Filter, Payments, BrowseAll };

    Page currentPage() const;
    /// Has the rows on the other pages read again.
    void documentChanged();
    void onAfterGetViews(bool hasData) override;
    void onRowChange() override;

    /// Null without the payments page.
    Grid* grdJE = nullptr;
    Grid* grdDetail = nullptr;

private:
    b_Invoice& documents() const { return dynamic_cast<b_Invoice&>(*oBizObj); }
    void addPaymentsPage();
    void addActions(Grid& grid);
    void showPage();
    void loadDetail();
    void getViewJE(const Condition& which);
    void syncViews(Grid& from);
    void deleteDocument();
    void deleteApplication();

    Condition fetched_;
    bool fetchedZero_ = false;
    bool isDetailLoaded_ = false;  // A list of years of documents is quick; all their rows are read only on demand.
    bool syncing_ = false;
};

}  // namespace talvo
