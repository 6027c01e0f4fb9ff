#include "ui/templates/invoice_listx.h"

namespace talvo {
namespace {

const Choices& applicationTypes()
{
    static const Choices types{
        {{}, "All"},           {DocType::Payment, "Payment"},   {DocType::JEC, "JEC"},
        {DocType::JED, "JED"}, {DocType::Discount, "Discount"}, {DocType::VoidedCheck, "Voided Check"}};
    return types;
}

QString nameOf(DocType type)
{
    const auto found = std::ranges::find(applicationTypes(), Value(type), &Choice::code);
    return found == applicationTypes().end() ? "Unknown" : found->text;
}

}  // namespace

invoice_listx::invoice_listx(const FormOptions& options, bool withPayments) : invoice_list(options)
{
    if (withPayments) addPaymentsPage();
    grdDetail = &pgf1.page("Browse All").grid("All Postings");
    grdDetail->setAlternatingRowColors(false);
    grdDetail->rowShade = [](const Record& row) { return row[tran::n_group] == 0 ? QColor(225, 225, 230) : QColor(); };
    grdDetail->onAfterSort = [this] { groupByInvoice(grdDetail->rows()); };
    grdDetail->onMove = [this] { syncViews(*grdDetail); };
    addActions(grdSummary);
    addActions(*grdDetail);

    for (int page = 1; page < pgf1.count(); ++page) pgf1.setTabEnabled(page, false);
    pgf1.onPageChange = [this](int) { showPage(); };
    addRowButton("Edit", [this] { edit(); }).tip("Edit selected posting from current Invoice");
    addButton("Delete", [this] { deleteRecord(); }).enabledWhen([this] {
        return hasData() && currentPage() != Page::BrowseAll;
    });
}

void invoice_listx::addPaymentsPage()
{
    Panel& page = pgf1.page("Browse Payments and JE's");
    Panel& options = page.section("Payments and other JE Filter Options").row();
    auto& type = options.add<cbo>("Application Type", applicationTypes());
    const auto dates = options.range<date_calendar>("Tran Date Range", "to");
    options
        .button("Refresh",
                [this, &type, dates] {
                    getViewJE(equalIfGiven(tran::doctype, type.value()) &&
                              within(tran::trandt, dates.from.value(), dates.to.value()));
                    grdJE->setFocus();
                })
        .icon("view-refresh");
    grdJE = &page.grid("Payments and JEs");
    grdJE->onMove = [this] { syncViews(*grdJE); };
    addActions(*grdJE);
}

void invoice_listx::addActions(Grid& grid)
{
    grid.onActivate = [this] { edit(); };
    grid.addMenuItem(
        "Edit Invoice...", [this] { edit(); }, [this] { return hasData(); });
    grid.addMenuItem(
        "Delete Invoice", [this] { deleteRecord(); }, [this] { return hasData(); });
}

invoice_listx::Page invoice_listx::currentPage() const
{
    if (pgf1.currentIndex() == 0) return Page::Filter;
    return pgf1.currentIndex() == pgf1.count() - 1 ? Page::BrowseAll : Page::Payments;
}

void invoice_listx::onAfterGetViews(bool hasData)
{
    fetched_ = filter().createExpr();
    fetchedZero_ = includeZero();
    if (!hasData) pgf1.setCurrentIndex(0);
    for (int page = 1; page < pgf1.count(); ++page) pgf1.setTabEnabled(page, hasData);
    documentChanged();
}

void invoice_listx::documentChanged()
{
    isDetailLoaded_ = false;
    showPage();
}

void invoice_listx::onRowChange()
{
    syncViews(grdSummary);
}

void invoice_listx::showPage()
{
    const Page page = currentPage();
    if (page != Page::Filter && !isDetailLoaded_) loadDetail();
    refreshForm();
    if (hasData()) (page == Page::Filter ? &grdSummary : page == Page::Payments ? grdJE : grdDetail)->setFocus();
}

void invoice_listx::loadDetail()
{
    Cursor detail = documents().getViewDetail(fetched_);
    documents().makeNegative(detail);
    if (!fetchedZero_) detail = getViewDetailNoZeroBalance(std::move(detail), grdSummary.rows());
    {
        const QScopedValueRollback quiet(syncing_, true);
        grdDetail->setRows(std::move(detail));
        if (grdJE) getViewJE({});
    }
    isDetailLoaded_ = true;
    syncViews(grdSummary);
}

void invoice_listx::getViewJE(const Condition& which)
{
    Cursor rows = grdDetail->rows().where(within(tran::doctype, DocType::JEC, DocType::Discount) && which);
    grdJE->setRows(std::move(rows.sortBy({tran::inv_id, tran::tran_id})));
}

void invoice_listx::syncViews(Grid& from)
{
    if (syncing_ || !isDetailLoaded_ || !from.current()) return;
    const QScopedValueRollback syncing(syncing_, true);
    const Condition same = tran::inv_id == (*from.current())[tran::inv_id];
    for (Grid* other : {&grdSummary, grdDetail, grdJE}) {
        if (other && other != &from) other->goTo(same);
    }
}

void invoice_listx::deleteRecord()
{
    currentPage() == Page::Payments ? deleteApplication() : deleteDocument();
}

void invoice_listx::deleteDocument()
{
    const Record* row = (currentPage() == Page::BrowseAll ? *grdDetail : grdSummary).current();
    if (row) deletePosted((*row)[tran::inv_id]);
}

void invoice_listx::deleteApplication()
{
    if (!grdJE->current()) return;
    const Record row = *grdJE->current();
    if (!confirmDeletion("Are you sure you want to delete this " + nameOf(row[tran::doctype]) + "?")) return;
    documents().deleteItem(row);
    getViews();
}

}  // namespace talvo
