// The template of the working lists: a filter, whose "Get Data" fills one grid, and buttons that act on its rows.
//
//     ap_void_check::ap_void_check() : invoice_list({.caption = "Void Checks", .area = Area::AP}, {.zeroBalance =
//     false})
//     {
//         filter().exact<lookup::vendor>(tran::reference);
//         grdSummary.column("Check", tran::chknum);
//         addRowButton("Void", [this] { voidCheck(*grdSummary.current()); });
//     }
//
// The rows are the master's `getViewDocuments` unless the screen answers `getRows`. The template adds Close.
#pragma once

#include "catalogue/tran.h"
#include "ui/controls/grid.h"
#include "ui/controls/lookups.h"
#include "ui/controls/txt.h"
#include "ui/forms/expression_creator.h"
#include "ui/forms/frm_data.h"

namespace talvo {

struct ListOptions {
    QString title = "Invoice Filter";
    /// The label of the field that tests `docnum`; empty for none.
    QString invoicePrompt = "Invoice";
    /// Offers "List Zero Balance Invoices".
    bool zeroBalance = true;
    bool clearFilter = true;
};

class invoice_list : public frm_data {
public:
    explicit invoice_list(const FormOptions& options, const ListOptions& list = {});

    /// Fetches the rows that meet the filter as it stands, and answers whether there are any.
    bool getViews();
    virtual void clearFilter();
    /// The Delete key calls this; the template deletes nothing.
    void deleteRecord() override {}
    void refreshForm() override;

    /// Its fields go under the company. More fit into `filterRight`, under the document number.
    expression_creator& filter() { return filter_; }
    Panel& filterRight() const { return right_; }
    /// All of the filter, with its buttons.
    Panel& filterBox() const { return filterRow_; }
    /// What is added to it goes under the grid.
    Panel& page() const { return page_; }
    /// A button that is enabled while the grid has rows.
    cmd& addRowButton(const QString& caption, std::function<void()> action);
    cmd& addRowButton(Panel& panel, const QString& caption, std::function<void()> action);
    bool hasData() const { return !grdSummary.rows().empty(); }
    bool includeZero() const { return includeZeroBalance_ && includeZeroBalance_->get_value(); }

protected:
    virtual Cursor getRows(const Condition& where);
    /// The end of every fetch.
    virtual void onAfterGetViews(bool /*hasData*/) {}
    /// Another row of `grdSummary` is the current one, or none.
    virtual void onRowChange() {}

    bool confirmDeletion(const QString& question) const;
    /// Asks, withdraws the posted document with all that was applied to it, and fetches the list again.
    void deletePosted(int invId);

    bool load() override;
    Move moveBy(Step step) override;
    QString reportConditions() override { return filter_.conditionsText(); }
    void keyPressEvent(QKeyEvent* event) override;

    /// Its tabs show once there is a second page.
    pgf& pgf1 = body().pages();

private:
    void getData();

    Panel& page_ = pgf1.page("Filter");
    Panel& filterRow_;
    Panel& left_ = filterRow_.column();
    Panel& right_ = filterRow_.column();
    expression_creator filter_{left_};
    chk* includeZeroBalance_ = nullptr;
    QLabel* recordTrack_;

public:
    /// Optional; it tests `comp`.
    lookup::company& company = filter_.exact<lookup::company>(tran::comp).optional();
    /// Null without an `invoicePrompt`.
    invoice_number* invoice = nullptr;
    Grid& grdSummary = page_.grid("List");
};

}  // namespace talvo
