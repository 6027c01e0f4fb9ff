/*
 * Posts bank charges and earned interest from a statement while an account is being reconciled.
 * The form has two like sections, each held in an Entry, and both buttons go through post with the
 * Bank method and messages of their own. The company and cash account come from the
 * StatementPeriod given to addChargesAndInterest and cannot be changed here.
 */
#include "books/mods/m_bank.h"
#include "screens/bank/reconciliation_steps.h"
#include "ui/screen.h"

namespace talvo {
namespace {

/// The fields of a charge or of an amount of interest.
struct Entry {
    // The members are initialized in the order of their declaration, which is also the order in
    // which the fields join the section.
    Entry(Panel& section, const QString& accountLabel, const QString& hint)
        : panel(section), gl(section.add<lookup::gl>(accountLabel).optional()), hint(section.note(hint)),
          date(section.add<date_calendar>("Date").flagged().required()), amount(section.add<txtnumeric>("Amount"))
    {
    }

    Panel& panel;
    lookup::gl& gl;
    QLabel& hint;
    date_calendar& date;
    txtnumeric& amount;
};

class bank_addcharge : public frm_data {
public:
    explicit bank_addcharge(StatementPeriod period)
        : frm_data({.caption = "Add Bank Charges & Earned Interest", .modal = true}), period_(std::move(period))
    {
        cCompany = period_.comp;
        charge_.panel.beside().button("Add Charge", [this] {
            if (post(charge_, &Bank::addCharge, "Invalid Charge amount.", "A Bank Charge G/L was not entered."))
                interest_.amount.mySetFocus();
        });
        interest_.panel.beside().button("Add Interest", [this] {
            if (post(interest_, &Bank::addInterest, "Invalid Interest amount.",
                     "An Earned Interest G/L was not entered."))
                close_.setFocus();
        });
        body().note("This routine updates both Bank file and the GL Transaction file.  Cash Account is Credited for "
                    "Bank Charges and Debited for Earned Interest.");
    }

private:
    // Returns true once the entry is handed to add, and the button then moves the focus on. The
    // amount is judged first, so with both fields empty the user hears about the amount; zero and
    // negative amounts are refused as well.
    bool post(Entry& entry, void (b_Bank::*add)(const BankItem&), const QString& noAmount, const QString& noAccount)
    {
        const bool hasAmount = entry.amount.get_value() > 0;
        if (!hasAmount || entry.gl.get_validvalue().isEmpty()) {
            dialogs().stop(hasAmount ? noAccount : noAmount);
            return false;
        }
        if (!entry.date.formValid()) return false;
        (bank_.*add)({period_.comp, period_.gl, entry.gl.get_validvalue(), entry.date.get_value(),
                      entry.amount.get_value(), entry.gl.get_description()});
        // The date stays, so several charges of one day can be entered in a row.
        entry.amount.reset();
        entry.gl.reset();
        return true;
    }

    StatementPeriod period_;
    Bank& bank_ = addBizObj<Bank>();
    Entry charge_{body().section("Enter any Bank Charges Shown on your Statement"),
                  "GL Number to Debit for Bank Charges", "(Usually a 76xxx Number)"};
    Entry interest_{body().section("Enter any Earned Interest Shown on your Statement"),
                    "GL Number to Credit for Earned Interest", "(Usually a 4xxxx Number)"};
    cmd& close_ = addCloseButton();
};

// The name must match the one that addChargesAndInterest passes to loadForm.
const FormClass<bank_addcharge, StatementPeriod> form{"bank_addcharge"};

}  // namespace

void addChargesAndInterest(const StatementPeriod& period)
{
    oTaskManager().loadForm("bank_addcharge", FormType::Modal, {period});
}

}  // namespace talvo
