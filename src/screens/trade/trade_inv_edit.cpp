/*
 * Sets up the filter and the three grids of an invoice list and runs the edit of the chosen
 * invoice. The constructor gives the grids their party columns first and then adds the columns of
 * the two lower grids. An edit opens the ledger's own dialog, reads the invoice again by its id,
 * tells the derived screen and then either refreshes that one row or fetches the list anew.
 */
#include "screens/trade/trade_inv_edit.h"

#include "books/ledger/trade_invoice.h"
#include "catalogue/itypes.h"
#include "ui/templates/invoice_edit.h"

namespace talvo {
namespace {

void addColumns(Grid& grid, std::initializer_list<std::pair<const char*, AnyColumn>> columns)
{
    for (const auto& [title, column] : columns) grid.column(title, column);
}

}  // namespace

trade_inv_edit::trade_inv_edit(const FormOptions& options, const TradeLedger& ledger)
    : invoice_listx(options, true), ledger_(ledger)
{
    // The ledger is recognized by its address, so callers must pass the `payables` or
    // `receivables` object itself; a copy of `payables` would get the owner lookup.
    if (&ledger == &payables)
        filter().exact<lookup::vendor>(tran::reference);
    else
        filter().exact<lookup::owner>(tran::reference);
    filter().atLeast<date_calendar>("Tran Date Range", tran::trandt).startsAt(DefaultDate::Earliest);
    filter().beside().atMost<date_calendar>("to", tran::trandt).startsAt(DefaultDate::Latest);

    // Runs before the other columns are added, so that invoice and party lead in the lower grids.
    for (Grid* grid : {&grdSummary, grdJE, grdDetail}) addPartyColumns(*grid);
    addColumns(*grdJE, {{"Type", itypes::i_type},
                        {"Check #", tran::chknum},
                        {"G/L", tran::glnum},
                        {"CD", tran::cd},
                        {"Amount", tran::gltranamt},
                        {"Tran Date", tran::trandt},
                        {"Description", tran::desc},
                        {"Lease", tran::lease},
                        {"Status", tran::status},
                        {"App Date", tran::inv_date}});
    addColumns(*grdDetail, {{"Type", itypes::i_type},
                            {"G/L", tran::glnum},
                            {"C/D", tran::cd},
                            {"Amount", tran::gltranamt},
                            {"Description", tran::desc},
                            {"Lease", tran::lease},
                            {"Status", tran::status},
                            {"Tran Date", tran::trandt},
                            {"Invoice Date", tran::inv_date},
                            {"Due Date", tran::due_date},
                            {"Dis. Date", tran::dis_date},
                            {"Dis. Amount", tran::dis_amt},
                            {"Check", tran::chknum}});
}

void trade_inv_edit::addPartyColumns(Grid& grid) const
{
    grid.column("Invoice", tran::docnum).sortBy({tran::docnum, tran::comp});
    grid.column(ledger_.party + " #", tran::reference).sortBy({tran::reference, tran::comp});
    grid.column(ledger_.party + " Name", view::name).sortBy({view::name, tran::comp});
}

void trade_inv_edit::edit()
{
    if (!hasData()) return;
    // A copy, because the grid's row is overwritten below while the hook still needs the old
    // values.
    const Record before = *grdSummary.current();
    const std::optional<SavedDocument> saved = editDocument(ledger_.prefix + "_inv_edit_edit", before);
    if (!saved) return;

    // The cast is to a reference, so a screen whose business object is no `b_Invoice` gets an
    // exception here.
    const Cursor now = dynamic_cast<b_Invoice&>(*oBizObj).getViewDocuments(tran::inv_id == before[tran::inv_id], true);
    if (!now.empty()) onAfterInvoiceEdit(before, now[0]);
    // With a deleted item, or when the invoice can no longer be read, refreshing one row is not
    // enough and the list is fetched again. The hook above has by then run if the invoice still
    // exists.
    if (saved->bDidDeleteItem || now.empty()) {
        getViews();
        return;
    }
    // The row stays in its place, even if it no longer meets the filter.
    grdSummary.current()->assign(now[0]);
    grdSummary.rowsChanged();
    documentChanged();
}

}  // namespace talvo
