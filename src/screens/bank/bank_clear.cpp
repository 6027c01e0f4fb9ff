// Ticking off the withdrawals or the deposits that the bank's statement shows. Each tick is saved at once.
#include "base/dates.h"
#include "books/mods/m_bank.h"
#include "screens/bank/bank_fields.h"
#include "screens/bank/reconciliation_steps.h"
#include "ui/templates/invoice_list.h"

namespace talvo {
namespace {

// Lists one side of the cash account and keeps the proof against the statement beside it. cd_
// fixes the side: credit for withdrawals, debit for deposits. The cleared totals are read from the
// bank file when the list is loaded, and setCleared then adjusts them row by row without reading
// them again.
class bank_clear : public invoice_list {
protected:
    // The base class is built before period_ is set, so the caption has to use the parameter.
    bank_clear(const StatementPeriod& period, const Decimal& endBalance, QString cd, const QString& what)
        : invoice_list({.caption = period.gl + what + dateText(period.endDate), .modal = true},
                       {.title = "Clear For", .invoicePrompt = "", .zeroBalance = false}),
          period_(period), cd_(std::move(cd))
    {
        company.remembered(false).initially(period.comp).readOnly();
        addRegisterColumns(grdSummary);
        grdSummary.onActivate = [this] { clearCurrent(); };
        statement_.set_value(endBalance);
        addRowButton("Clear Current", [this] { clearCurrent(); }).icon("dialog-ok");
        addRowButton("Clear Range", [this] { clearRange(); }).icon("edit-select-all");
    }

    virtual bool confirmRange() { return true; }

    Cursor getRows(const Condition& where) override
    {
        // Voided checks never appear, and neither do rows with a b_id of zero or less, which is
        // how the register tells dropped items.
        return bank_.getViewDetail(where && bank::comp == period_.comp && bank::glnum == period_.gl &&
                                   bank::cd == cd_ && bank::chktype != checkState::voided && bank::b_id > 0 &&
                                   !Condition::deleted());
    }

    const StatementPeriod period_;

private:
    void onAfterGetViews(bool /*hasData*/) override
    {
        // Both sides are read although the list shows one of them, because the balance needs the
        // two.
        withdrawals_.set_value(bank_.getClearedAmount(side::credit, period_));
        deposits_.set_value(bank_.getClearedAmount(side::debit, period_));
        showTotals();
    }

    void showTotals()
    {
        // The count covers the rows in the list, while the amounts were read for the statement
        // period, so a narrower filter lowers the count alone.
        count_.set_value(grdSummary.rows().where(bank::chktype == checkState::cleared).size());
        // With deposits of 1,500.00 and withdrawals of 400.00 the balance is 1,100.00; against a
        // statement of 1,000.00 the difference is 100.00. It is zero when the two agree.
        balance_.set_value(deposits_.get_value() - withdrawals_.get_value());
        difference_.set_value(balance_.get_value() - statement_.get_value());
    }

    /// Stores the rows' new state, and only then shows it.
    void setCleared(const std::vector<Record*>& rows, bool cleared)
    {
        // The pointers lead into the grid's own rows, so the list must not be loaded again before
        // the second loop is done. Rows that bank_.clear does not find are left out, and keep both
        // their mark and their share of the total.
        std::vector<Record*> found;
        Transaction clearing{session()};
        for (Record* row : rows) {
            if (bank_.clear((*row)[bank::b_id], cleared)) found.push_back(row);
        }
        // An exception in the loop above leaves before this point, with the grid and the totals
        // still as they were.
        clearing.commit();

        const bool areChecks = cd_ == side::credit;
        txtnumeric& total = areChecks ? withdrawals_ : deposits_;
        for (Record* row : found) {
            // Taking a tick away has to restore the mark that the row's side uses: outstanding for
            // a check, deposit for a deposit.
            row->set(bank::chktype, cleared     ? checkState::cleared
                                    : areChecks ? checkState::outstanding
                                                : checkState::deposit);
            // Clearing a check of 120.00 takes withdrawals from 500.00 to 620.00, and undoing it
            // brings them back to 500.00.
            total.set_value(total.get_value() + (*row)[bank::gltranamt] * (cleared ? 1 : -1));
        }
        grdSummary.rowsChanged();
        showTotals();
        if (found.size() < rows.size()) dialogs().show({"not found"});
        grdSummary.setFocus();
    }

    void clearCurrent()
    {
        // Works as a switch: a cleared row is opened again, any other is cleared. Nothing happens
        // without a current row.
        if (Record* row = grdSummary.current()) setCleared({row}, (*row)[bank::chktype] != checkState::cleared);
    }

    void clearRange()
    {
        if (!confirmRange()) return;
        // Rows already cleared are left out, as setCleared would add their amounts to the total a
        // second time.
        std::vector<Record*> uncleared;
        for (Record& row : grdSummary.rows()) {
            if (row[bank::chktype] != checkState::cleared) uncleared.push_back(&row);
        }
        setCleared(uncleared, true);
    }

    const QString cd_;
    Bank& bank_ = addBizObj<Bank>();
    Panel& totals_ = page().totals();
    Panel& cleared_ = totals_.column();
    txtnumeric& count_ = cleared_.amount("Number of Items Cleared", "999999");
    txtnumeric& withdrawals_ = cleared_.amount("Cleared Withdrawal Amount");
    txtnumeric& deposits_ = cleared_.amount("Cleared Deposit Amount");
    Panel& proof_ = totals_.column();
    txtnumeric& balance_ = proof_.amount("Cleared Balance");
    txtnumeric& statement_ = proof_.amount("Statement Balance");
    txtnumeric& difference_ = proof_.amount("Difference Amount");
};

// Limits the list to the statement's dates and to a range of check numbers, which is applied after
// the query.
class bank_clear_withdrawal : public bank_clear {
public:
    bank_clear_withdrawal(const StatementPeriod& period, const Decimal& endBalance)
        : bank_clear(period, endBalance, side::credit, " WITHDRAWAL INFORMATION as of ")
    {
    }

private:
    Cursor getRows(const Condition& where) override
    {
        Cursor rows = bank_clear::getRows(where && bank::trandt >= period_.begDate && bank::trandt <= period_.endDate);
        // Check numbers are stored with and without their leading zeros.
        rows.removeIf([this](const Record& row) {
            // Compared as numbers, "00123" and "123" are the same check. Text that is not a number
            // becomes 0, and so drops out as soon as the range starts at 1 or higher. An empty
            // start also counts as 0, and an empty end sets no upper limit.
            const qint64 number = row[bank::chknum].toLongLong();
            return number < first_.get_value().toLongLong() ||
                   (!last_.get_value().isEmpty() && number > last_.get_value().toLongLong());
        });
        return rows;
    }

    txt& first_ = filterRight().add<txt>("Check Number Range", 10).upper().remembered();
    txt& last_ = filterRight().beside().add<txt>("to", 10).upper().remembered();
};

class bank_clear_deposits : public bank_clear {
public:
    bank_clear_deposits(const StatementPeriod& period, const Decimal& endBalance)
        : bank_clear(period, endBalance, side::debit, " DEPOSIT INFORMATION as of ")
    {
    }

private:
    // Deposits have no fixed period in getRows, so the user is shown the filter's dates before the
    // whole list is cleared.
    bool confirmRange() override
    {
        return dialogs().ask("Clear from " + dates_.from.get_valueAsChar() + " to " + dates_.to.get_valueAsChar() +
                             "?");
    }

    Range<date_calendar> dates_ = filter().in(filterRight()).range<date_calendar>("Date Range", "to", bank::trandt);
};

// The types listed here must agree with the constructor and with the values that clearWithdrawals
// passes to loadForm.
const FormClass<bank_clear_withdrawal, StatementPeriod, Decimal> withdrawals{"bank_clear_withdrawal"};
const FormClass<bank_clear_deposits, StatementPeriod, Decimal> deposits{"bank_clear_deposits"};

}  // namespace

void clearWithdrawals(const StatementPeriod& period, const Decimal& endBalance)
{
    oTaskManager().loadForm("bank_clear_withdrawal", FormType::Modal, {period, endBalance});
}

void clearDeposits(const StatementPeriod& period, const Decimal& endBalance)
{
    oTaskManager().loadForm("bank_clear_deposits", FormType::Modal, {period, endBalance});
}

}  // namespace talvo
