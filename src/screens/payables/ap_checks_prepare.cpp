// The first step of a run of computer checks: choosing how much of each open invoice to pay. Nothing is posted.
#include "books/masters/vendor_withholding.h"
#include "books/mods/m_ap_check.h"
#include "books/mods/m_invoice_ap.h"
#include "screens/trade/item_dialog.h"
#include "ui/screen.h"
#include "ui/templates/invoice_list.h"

namespace talvo {
namespace {

/// Part of an invoice. A new amount is typed before deductions, and is then replaced by that of the check.
class ap_checks_payment : public item_dialog {
public:
    /// `invoice` is a row of the list.
    ap_checks_payment(bool editing, const Record& invoice)
        : item_dialog(editing ? "Edit Payment" : "Apply Payment", payables, invoice,
                      invoiceHeading(invoice, invoice[view::invbal]))
    {
        // A vendor that is not in the table yields a blank record instead of an error, so the two
        // tests below still have a payee to read.
        const Table vendors = session().table(vendor::table);
        const Record payee =
            vendors.find(vendor::tag::vendor, {cCompany, invoice[tran::reference]}).value_or(vendors.blank());
        // The withholding fields open only for a vendor liable to them: the federal one by a rate
        // other than zero, the state one by a flag of yes.
        federal_.enableIt(!payee[vendor::bwhdrate].isZero());
        state_.enableIt(payee[vendor::taxwhd] == flag::yes);
        // An edited payment shows the stored figures, which already have the deductions taken out.
        // It gets no change handler, so retyping its amount deducts nothing and leaves the other
        // three fields to the user.
        if (editing) {
            amount_.set_value(invoice[apcheck::ckamt]);
            discount_.set_value(invoice[apcheck::ckdsc]);
            federal_.set_value(invoice[apcheck::ckbwhdamt]);
            state_.set_value(invoice[apcheck::cktwhdamt]);
        } else {
            discount_.set_value(invoice[tran::dis_amt]);
            amount_.onChange([this] { takeDeductions(); });
        }
    }

    // The order is net, discount, federal, state. Both onOk and prepare unpack the result by
    // position, so a change of order here must be made there as well.
    PreparedAmounts amounts() const
    {
        return {amount_.get_value(), discount_.get_value(), federal_.get_value(), state_.get_value()};
    }

private:
    // Turns the typed gross into the amount of the check. Take a balance of 1000 with a discount
    // of 20, and 1000 typed: withholding is figured on 980, and if that gives 98 federal and no
    // state, the amount becomes 1000 - 20 - 98 = 882.
    void takeDeductions()
    {
        // Passing through the field again must not deduct twice.
        const Decimal gross = amount_.get_value();
        if (gross == net_) return;

        // The discount is earned only by paying the whole balance. With 600 typed against a
        // balance of 1000 it drops to zero and its field is closed, and typing 1000 later brings
        // it back.
        const bool paysAll = gross == oRecord[view::invbal];
        const Decimal discount = paysAll ? oRecord[tran::dis_amt] : Decimal();
        // Withholding is reckoned on what is left after the discount, so the discount must be
        // settled first.
        const VendorWithholding held =
            vendorWithholding(session(), cCompany, oRecord[tran::reference], gross - discount);
        // Set before the field is written, so that a change handler run by that write finds gross
        // equal to net_ and returns at once.
        net_ = gross - discount - held.federal - held.state;
        amount_.set_value(net_);
        discount_.enableIt(paysAll);
        discount_.set_value(discount);
        federal_.set_value(held.federal);
        state_.set_value(held.state);
        // At most one message appears. Withholding takes precedence, even when a discount was
        // deducted too.
        if (!held.federal.isZero() || !held.state.isZero())
            dialogs().inform("Check amount will be updated to reflect the withhold amounts.");
        else if (!discount.isZero())
            dialogs().inform("Check amount will be updated to reflect the Discount amount.");
    }

    bool onOk() override
    {
        const auto [net, discount, federal, state] = amounts();
        // The four parts together are what the payment takes off the invoice. In the example of
        // 882 + 20 + 98 + 0 they come to exactly 1000, which a balance of 1000 still allows; one
        // cent more is refused.
        if (net + discount + federal + state <= oRecord[view::invbal]) return true;
        dialogs().warn("The amount you entered, is more than you owe.");
        amount_.mySetFocus();
        return false;
    }

    cntcalculator& amount_ = fields().add<cntcalculator>("Amount");
    cntcalculator& discount_ = fields().add<cntcalculator>("Discount Amount");
    cntcalculator& federal_ = fields().add<cntcalculator>("Backup W/H Amount");
    cntcalculator& state_ = fields().add<cntcalculator>("State W/H Amount");
    // The last net that takeDeductions put into the amount field, by which it tells its own figure
    // from a newly typed gross.
    Decimal net_;
};

// Lists the open invoices and prepares payments for them. Paying and clearing both end in prepare,
// which writes through checks_ in one transaction and then patches the rows on show, so the list
// keeps its place without being read again.
class ap_checks_prepare : public invoice_list {
public:
    ap_checks_prepare()
        : invoice_list({.caption = "Prepare A/P Computer Checks", .area = Area::AP, .layout = "ApChkLst.frx"},
                       {.title = "1) Set Filter", .zeroBalance = false})
    {
        filter().exact<lookup::vendor>(tran::reference);
        filter().in(filterRight()).atMost<date_calendar>("Due Date", tran::due_date).startsAt(DefaultDate::Latest);
        addColumns();

        // The handlers behind these items dereference the grid's current row, so each item carries
        // a test that there are rows.
        const auto hasRows = [this] { return hasData(); };
        grdSummary.addMenuItem(
            "Pay Full", [this] { payCurrent(); }, hasRows);
        grdSummary.addMenuItem(
            "Pay Partial...", [this] { payPart(false); }, hasRows);
        grdSummary.addMenuItem({}, {});
        grdSummary.addMenuItem(
            "Edit...", [this] { payPart(true); }, hasRows);
        grdSummary.addMenuItem(
            "Clear Previously Prepared Check", [this] { clearCheck(); }, hasRows);

        addRowButton(payments_.beside(), "Pay Full", [this] { payCurrent(); });
        addRowButton(payments_, "Pay Partial", [this] { payPart(false); });
        addRowButton(payments_, "Pay Full , All Selected", [this] { payFull(rowsWhere(view::selectit == true)); });
        addRowButton(payments_, "Pay Full & Prepare All", [this] { prepareAll(); });
        addRowButton("Edit", [this] { payPart(true); }).tip("Edit selected posting from current Invoice");
        addRowButton("Clear", [this] { clearCheck(); }).tip("Clear Previously Prepared Check");
        addRowButton("Clear All", [this] { clearCheckAll(); }).tip("Clear Previously Prepared Check");
        addRowButton("View", [this] { request(ReportMode::View); });
        addRowButton("Print", [this] { request(ReportMode::Print); });
    }

private:
    using Rows = std::vector<Record*>;

    void addColumns()
    {
        grdSummary.check("Select", view::selectit).unsorted();
        grdSummary.column("Invoice", tran::docnum);
        grdSummary.column("Vendor #", tran::reference);
        grdSummary.column("Vendor Name", view::vname);
        grdSummary.column("Invoice Date", tran::inv_date);
        grdSummary.column("Due Date", tran::due_date);
        // A date no later than noDiscountDate means that there are no discount terms and is shown
        // as empty. Sorting still goes by the stored date, since the column is computed.
        grdSummary
            .column(
                "Dis. Date",
                [](const Record& row) { return row[tran::dis_date] > noDiscountDate ? row[tran::dis_date] : QDate(); })
            .sortBy({tran::dis_date});
        grdSummary.column("Dis. Amount", tran::dis_amt).blankZero();
        grdSummary.column("Invoice Balance", view::invbal).unsorted();
        grdSummary.column("Previous Amt", view::totckamt).unsorted();
        // Keeps the order the user picked, so that the next reading of the list and the printed
        // listing both follow it.
        grdSummary.onAfterSort = [this] { order_ = grdSummary.cCurrentOrder(); };
    }

    Cursor getRows(const Condition& where) override
    {
        return checks_.getViewSummary(invoices_.getViewDocuments(where, false), order_);
    }

    Cursor onGetReportCursor(ReportManager&) override
    {
        // Reads the list anew before reporting on it, so the listing is built from current rows
        // and not from those read when the window was last refreshed.
        getViews();
        return checks_.getReport_CheckListing(grdSummary.rows(), order_);
    }

    // The pointers lead into the grid's own rows, which lets prepare change them in place. Use
    // them before the list is read again, and do not keep them. An empty condition, as prepareAll
    // passes, asks for all rows.
    Rows rowsWhere(const Condition& wanted)
    {
        Rows rows;
        for (Record& row : grdSummary.rows()) {
            if (wanted.matches(row)) rows.push_back(&row);
        }
        return rows;
    }

    /// Has `store` write each row, all or none, and only then shows what it answered.
    void prepare(const Rows& rows, const std::function<PreparedAmounts(const Record&)>& store)
    {
        std::vector<PreparedAmounts> stored;
        // If a store fails with an exception, the commit is never reached and the loop that alters
        // the rows does not run, so the grid does not show amounts that were not written.
        Transaction preparing{session()};
        for (const Record* row : rows) stored.push_back(store(*row));
        preparing.commit();

        // The answers were collected in the order of the rows, so the two sequences are walked in
        // step.
        auto amounts = stored.begin();
        for (Record* row : rows) {
            const auto [net, discount, federal, state] = *amounts++;
            row->set(apcheck::ckamt, net).set(apcheck::ckdsc, discount).set(apcheck::ckbwhdamt, federal);
            // The previous amount counts the net and both withholdings but not the discount: 882 +
            // 98 + 0 shows as 980.
            row->set(apcheck::cktwhdamt, state).set(view::totckamt, net + federal + state);
        }
        grdSummary.rowsChanged();
    }

    /// A check would take it further below zero.
    bool isOverpaid(const Record& row) const
    {
        // A credit memo has a negative balance by nature and may be prepared. Only another invoice
        // below zero counts: -50 on an ordinary invoice is overpaid, -50 on a credit is not.
        return row[view::invbal] < 0 && !invoices_.isCreditInv(row[tran::docnum]);
    }

    // The discount date itself still qualifies: with a date of June 10, a payment dated June 10
    // takes the discount and one dated June 11 gets zero. Credits get none.
    Decimal discountOn(const Record& row) const
    {
        const bool applies =
            !invoices_.isCreditInv(row[tran::docnum]) && paymentDate_.get_value() <= row[tran::dis_date];
        return applies ? row[tran::dis_amt] : Decimal();
    }

    void payFull(Rows rows)
    {
        // Overpaid rows are dropped first, so the insurance question is not put for them. All
        // questions are settled before the transaction begins, and a row that is dropped is left
        // as it was.
        std::erase_if(rows, [this](const Record* row) { return isOverpaid(*row) || !confirmInsurance(*this, *row); });
        prepare(rows,
                [this](const Record& row) { return checks_.addPayFull(row, row[view::invbal], discountOn(row)); });
        // Must follow prepare, which writes the same field without the discount. A full payment
        // shows the whole balance as its previous amount.
        for (Record* row : rows) row->set(view::totckamt, (*row)[view::invbal]);
        grdSummary.rowsChanged();
    }

    void payCurrent()
    {
        // Says why nothing happens, since payFull would drop the row without a word.
        if (isOverpaid(*grdSummary.current())) return dialogs().warn("Nothing is owed on this invoice.");
        payFull({grdSummary.current()});
    }

    void prepareAll()
    {
        payFull(rowsWhere({}));
        dialogs().inform("All invoices have been prepared.");
        grdSummary.setCurrentRow(0);
    }

    // Serves both a new partial payment and the editing of a prepared one. Insurance is confirmed
    // only for a new one, and before the dialog opens, so a refusal costs no typing.
    void payPart(bool editing)
    {
        Record* invoice = grdSummary.current();
        if (!editing && !confirmInsurance(*this, *invoice)) return;
        ap_checks_payment dialog(editing, *invoice);
        if (!dialog.run()) return;
        // The dialog's figures are both stored and handed back for display. Capturing the dialog
        // by reference is sound because prepare calls the function before it returns.
        prepare({invoice}, [&](const Record& row) {
            checks_.addPay(row, dialog.amounts());
            return dialog.amounts();
        });
    }

    void clearRows(const Rows& rows)
    {
        prepare(rows, [this](const Record& row) {
            // The empty amounts handed back make prepare reset all the check columns of the row to
            // zero, in line with the cleared payment.
            checks_.clearPay(row);
            return PreparedAmounts{};
        });
    }

    void clearCheck()
    {
        if ((*grdSummary.current())[view::totckamt].isZero())
            return dialogs().inform("This check has not been previously prepared, cannot clear.");
        clearRows({grdSummary.current()});
    }

    void clearCheckAll()
    {
        // Tests for unequal to zero, not above it, so prepared credits with a negative amount are
        // cleared too.
        clearRows(rowsWhere(view::totckamt != 0));
        dialogs().inform("All previously prepared checks have been cleared.");
    }

    InvoiceAP& invoices_ = addBizObj<InvoiceAP>();
    ApCheck& checks_ = addBizObj<ApCheck>();
    Panel& payments_ = page().section("2) Make Payment(s)");
    // Read only by discountOn, to decide whether a full payment earns the discount. Partial
    // payments do not consult it.
    date_calendar& paymentDate_ = payments_.add<date_calendar>("Payment Date");
    std::vector<SortKey> order_{tran::due_date, tran::reference};
};

// Lists the stored payments themselves, not the invoices, and withdraws one or all of those
// listed. Both deletions go through withdraw.
class ap_checks_prepare_previous : public invoice_list {
public:
    ap_checks_prepare_previous()
        : invoice_list({.caption = "Previously Prepared A/P Computer Checks", .area = Area::AP}, {.zeroBalance = false})
    {
        filter().exact<lookup::vendor>(apcheck::ckvend);
        grdSummary.column("Company", apcheck::ckcomp);
        grdSummary.column("Vendor#", apcheck::ckvend);
        grdSummary.column("Vendor", view::name);
        grdSummary.column("Invoice", apcheck::ckinv);
        grdSummary.column("Amount", apcheck::ckamt);
        grdSummary.column("Dis. Amount", apcheck::ckdsc).unsorted();
        grdSummary.column("Backup W/H Amount", apcheck::ckbwhdamt).unsorted();
        grdSummary.column("State W/H Amount", apcheck::cktwhdamt).unsorted();
        addRowButton("Delete", [this] { deleteRecord(); }).tip("Clear Previously Prepared Check");
        addRowButton("Delete All", [this] {
            withdraw(grdSummary.rows(), "Are you sure you want to delete all the records?");
        }).tip("Clear Previously Prepared Check(s)");
    }

    void deleteRecord() override
    {
        // Narrows the list to the current row by its id, so that a single deletion takes the same
        // path as a deletion of all.
        withdraw(grdSummary.rows().where(apcheck::ck_id == (*grdSummary.current())[apcheck::ck_id]),
                 "Are you sure you want to delete this record?");
    }

private:
    Cursor getRows(const Condition& where) override
    {
        // The filter speaks of company and document number in the invoice table's fields. They are
        // renamed to those of the check table, while the vendor filter already uses the latter.
        return checks_.getViewDetail(where.renamed(tran::comp, apcheck::ckcomp).renamed(tran::docnum, apcheck::ckinv));
    }

    void withdraw(const Cursor& rows, const QString& question)
    {
        if (!confirmDeletion(question)) return;
        Transaction deleting{session()};
        // A payment is deleted by the invoice it belongs to, not by its own id. All deletions
        // stand or fall together, and the list is read again only after the commit.
        for (const Record& row : rows) checks_.deletePay(row[apcheck::ck_fk_inv]);
        deleting.commit();
        getViews();
    }

    ApCheck& checks_ = addBizObj<ApCheck>();
};

const FormClass<ap_checks_prepare> prepareForm{"ap_checks_prepare"};
const FormClass<ap_checks_prepare_previous> previousForm{"ap_checks_prepare_previous"};

}  // namespace
}  // namespace talvo
