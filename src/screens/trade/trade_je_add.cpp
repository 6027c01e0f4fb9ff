// The list of open invoices on which payments, adjustments and discounts are entered by hand.
#include "books/ledger/payment_run.h"
#include "books/mods/m_invoice_ap.h"
#include "books/mods/m_invoice_ar.h"
#include "screens/trade/application_dialogs.h"
#include "screens/trade/item_dialog.h"
#include "ui/screen.h"
#include "ui/templates/invoice_list.h"

#include <QContextMenuEvent>
#include <QCoreApplication>

namespace talvo {
namespace {

// Lists open invoices and enters payments and adjustments against them, one at a time through
// `postJE` or as a run through `payAll`. The two derived classes choose the ledger and the raising
// type and must call `complete` in their constructors, because the filter, the columns, the
// buttons and the pointers used in posting are set there. After a posting the listed balances are
// brought up to date in place, without a new fetch.
class trade_je_add : public invoice_list {
protected:
    /// `raising` is the adjustment that adds to an invoice.
    trade_je_add(const FormOptions& options, const TradeLedger& ledger, DocType raising)
        : invoice_list(options, {.title = "1) Set Filter", .clearFilter = false}), ledger_(ledger), raising_(raising)
    {
    }

    /// The rest of the form, once the twin has added its business object and its party's field.
    void complete(TradeInvoice& books, combox& party)
    {
        books_ = &books;
        party_ = &party;
        filter()
            .atLeast<date_calendar>("Tran Date Range", tran::trandt)
            .startsAt(DefaultDate::Earliest)
            .remembered(false);
        filter().beside().atMost<date_calendar>("to", tran::trandt).startsAt(DefaultDate::Latest).remembered(false);
        filter()
            .in(filterRight())
            .atMost<date_calendar>("Due Date", tran::due_date)
            .startsAt(DefaultDate::Latest)
            .remembered(false);

        grdSummary.column("Invoice", tran::docnum);
        grdSummary.column(ledger_.party + " #", tran::reference);
        grdSummary.column(ledger_.party + " Name", view::name);
        // The order differs by ledger: receivables show the amount before the balance, payables
        // after it.
        if (&ledger_ == &receivables) grdSummary.column("Amount", view::invtot);
        grdSummary.column("Balance", view::invbal);
        if (&ledger_ == &payables) grdSummary.column("Amount", view::invtot);
        grdSummary.column("Tran Date", tran::trandt);
        grdSummary.column("Due Date", tran::due_date);
        // Activating a row opens the same menu as a right click would.
        grdSummary.onActivate = [this] { dropMenu(); };

        addEntry(1, "Make Payment", DocType::Payment);
        addEntry(2, "Make JEC", DocType::JEC);
        addEntry(3, "Make JED", DocType::JED);
        addEntry(4, "Make Discount", DocType::Discount);
        // Refused while a row is ticked, so that a user who has made a selection does not pay the
        // whole list by mistake.
        addRun("Pay All", [this] {
            if (noneSelected(grdSummary.rows().find(view::selectit == true))) payAll(grdSummary.rows());
        });
    }

    /// One check is for one party, so the list must have been fetched for one.
    void addRun(const QString& caption, std::function<void()> run)
    {
        // The button needs both rows and a fetch made for one party. The focus returns to the
        // party's field when the run ends, also when it ends in a message.
        actions_
            .button(caption,
                    [this, run = std::move(run)] {
                        run();
                        party_->mySetFocus();
                    })
            .enabledWhen([this] { return hasData() && listsOneParty_; });
    }

    void payAll(const Cursor& listed)
    {
        // The run decides which of the listed invoices it takes; `run.invoices()` may be empty
        // even though rows are listed.
        PaymentRun run(*books_, listed);
        if (!run.isOfOneCompany())
            return dialogs().warn("These invoices belong to more than one company.  Please choose a Company.");
        // Stays empty when there is nothing to pay or the dialog is cancelled, and both end in the
        // same message.
        std::optional<Record> check;
        if (!run.invoices().empty()) {
            check = oTaskManager().loadFormClassRetVal<Record>(ledger_.prefix + "_je_makepayment_all",
                                                               {run.firstItem(), run.invoices().size(), run.total()});
        }
        if (!check) return dialogs().inform("No payments were made.");
        // A false answer means that a balance no longer matches the list. The method then leaves
        // before `showBalances`, so the old figures stay until the user fetches again.
        if (!run.post(*check)) {
            return dialogs().warn("The balance of an invoice has changed since it was listed.  No payments were made.\n"
                                  "Please press Get Data and try again.");
        }
        showBalances(run.invoices());
    }

    // Asked by `postJE` before the payment dialog opens; false ends the entry without a message
    // from here.
    virtual bool confirmPayment(const Record& /*invoice*/) { return true; }

private:
    Cursor getRows(const Condition& where) override
    {
        // Noted at the time of the fetch, because the field may be changed afterwards while the
        // rows are still those of the earlier choice.
        listsOneParty_ = !party_->get_validvalue().isEmpty();
        return invoice_list::getRows(where);
    }

    void addEntry(int key, const QString& caption, DocType type)
    {
        // One action serves the row button and the menu item, so both behave alike.
        const auto enter = [this, type] {
            postJE(type);
            party_->mySetFocus();
        };
        addRowButton(actions_, caption, enter);
        // Key 2 with "Make JEC" gives "&2 - Make JEC", where the ampersand makes 2 the menu's
        // shortcut key.
        grdSummary.addMenuItem(QString("&%1 - %2").arg(key).arg(caption), enter, [this] { return hasData(); });
    }

    void dropMenu()
    {
        // `visualRect` answers in coordinates of the viewport, so the global position is mapped
        // from the viewport and not from the grid. The menu drops below the current cell.
        const QPoint cell = grdSummary.visualRect(grdSummary.currentIndex()).bottomLeft();
        QContextMenuEvent asked(QContextMenuEvent::Keyboard, cell, grdSummary.viewport()->mapToGlobal(cell));
        // `sendEvent` delivers at once and takes no ownership, so the event may live on the stack.
        QCoreApplication::sendEvent(&grdSummary, &asked);
    }

    // Answers true when nothing is ticked; otherwise it warns and answers false, so callers can
    // use it directly as their condition.
    bool noneSelected(bool selected)
    {
        if (selected)
            dialogs().warn("This command is not available when 'SELECT' is checked.Please use 'Pay ALL Selected'.");
        return !selected;
    }

    void postJE(DocType type)
    {
        // A copy, so the values stay as they were when the entry began.
        const Record listed = *grdSummary.current();
        if (!noneSelected(listed[view::selectit])) return;
        // At a balance of zero or less, an ordinary invoice accepts just the raising type: on
        // payables JEC goes on, while Payment, JED and Discount are refused. Credit invoices are
        // exempt.
        if (type != raising_ && listed[view::invbal] <= 0 && !books_->isCreditInv(listed[tran::docnum]))
            return dialogs().warn(
                "Invoice balance is zero.  Cannot enter type that will make invoice balance negative.");
        if (type == DocType::Payment && !confirmPayment(listed)) return;

        const int invId = listed[tran::inv_id];
        // Checked before the user types, and again inside the transaction, since the invoice may
        // be deleted while the dialog is open.
        checkStillThere(invId);
        // The balance shown is the listed one; the dialog reads the current one itself when OK is
        // pressed. No amount is passed, so a new discount starts at zero.
        const auto entered = askApplication(ledger_, "ADD", books_->newInvoiceJE(invId, type), listed[view::invbal]);
        if (!entered) return;
        Transaction posting{session()};
        checkStillThere(invId);
        // A payment has its own posting path and is first converted with `paymentOf`; the other
        // types are posted as the dialog answered them.
        if (type == DocType::Payment)
            books_->addInvoicePay(paymentOf(*entered));
        else
            books_->addInvoiceJE(*entered);
        posting.commit();
        // Comes after the commit, so the figures read back include the new entry.
        showBalances(grdSummary.rows().where(tran::inv_id == invId));
    }

    void checkStillThere(int invId) const
    {
        if (!books_->findInvoice(invId)) throw Error("This invoice has been deleted since it was listed.");
    }

    void showBalances(const Cursor& changed)
    {
        // Balances are read for the changed invoices and kept by id. If invoice 7 was paid and 9
        // was not, 7 gets its new balance and 9 falls back on the one it already shows.
        QHash<int, Decimal> balances;
        for (const Record& row : changed) balances[row[tran::inv_id]] = books_->getInvoiceBal(row[tran::inv_id]);
        for (Record& row : grdSummary.rows())
            row.set(view::invbal, balances.value(row[tran::inv_id], row[view::invbal]));
        grdSummary.rowsChanged();
    }

    const TradeLedger& ledger_;
    const DocType raising_;
    Panel& actions_ = page().section("2) Make Payment or JE");
    // Both pointers refer to objects that the form holds, and are null until `complete` has run.
    TradeInvoice* books_ = nullptr;
    combox* party_ = nullptr;
    bool listsOneParty_ = false;
};

class ap_je_add : public trade_je_add {
public:
    ap_je_add() : trade_je_add({.caption = "A/P Manual Payment", .area = Area::AP}, payables, DocType::JEC)
    {
        // The arguments are evaluated before the body of `complete`, so the party's field enters
        // the filter ahead of the dates.
        complete(addBizObj<InvoiceAP>(), filter().exact<lookup::vendor>(tran::reference));
    }

private:
    bool confirmPayment(const Record& listed) override { return confirmInsurance(*this, listed); }
};

class ar_je_add : public trade_je_add {
public:
    ar_je_add() : trade_je_add({.caption = "A/R Manual Payment", .area = Area::AR}, receivables, DocType::JED)
    {
        // Added before `complete`, so that the tick box is the first column.
        grdSummary.check("Select", view::selectit).unsorted();
        complete(addBizObj<InvoiceAR>(), filter().exact<lookup::owner>(tran::reference));
        // Added after `complete`, which places it behind "Pay All". It passes just the ticked
        // rows, and so skips the `noneSelected` test.
        addRun("Pay All Selected", [this] { payAll(grdSummary.rows().where(view::selectit == true)); });
    }
};

const FormClass<ap_je_add> apForm{"ap_je_add"};
const FormClass<ar_je_add> arForm{"ar_je_add"};

}  // namespace
}  // namespace talvo
