// The dialogs that fill in one payment, one adjustment or the check of a run. Each answers the row and posts nothing.
#include "base/codes.h"
#include "books/mods/m_invoice_ap.h"
#include "books/mods/m_invoice_ar.h"
#include "catalogue/accounts.h"
#include "screens/trade/item_dialog.h"
#include "ui/screen.h"
#include "ui/templates/posting_fields.h"

namespace talvo {
namespace {

/// What the three have in common.
class posting_dialog : public item_dialog {
protected:
    // Derived constructors add their fields in the order in which they appear. `addPostingFields`
    // and `addDescription` are both required, because `onOk` uses their controls without a test;
    // the check number is optional.
    posting_dialog(const QString& caption, const TradeLedger& ledger, const Record& item, const QString& heading)
        : item_dialog(caption, ledger, item, heading), isPayable_(&ledger == &payables)
    {
    }

    void addPostingFields(const QString& accountPrompt)
    {
        date_ = &fields().add<date_calendar>("Transaction Date").flagged();
        account_ = &fields().add<lookup::gl>(accountPrompt);
    }

    /// The description is made from the number and `prefix`.
    void addCheckNumber(
        const QString& prompt, std::function<QString()> prefix = [] { return "CK#"; })
    {
        // The change handler writes to `description_`, so `addDescription` must have run before
        // the number can change.
        number_ = &fields().add<txt>(prompt).picture(checkNumberPicture);
        // The prefix is a function and not a text, so it is asked at the time of the change and
        // gives the payment method chosen by then.
        number_->onChange([this, prefix = std::move(prefix)] {
            // `std::exchange` stores the new number and gives back the old one, so on receivables
            // an unchanged number leaves a description typed by hand alone.
            const QString number = number_->get_value();
            // A vendor's payment may have changed its method, so there the same number counts too.
            if (std::exchange(described_, number) == number && !isPayable_) return;
            description_->set_value(prefix() + padCheckNum(number) + (isPayable_ ? " AP " : " AR ") +
                                    oRecord[tran::reference]);
        });
    }

    void addDescription() { description_ = &fields().add<txt>("Description", descriptionLength); }

    // For an existing entry, called once the fields have been added; it puts the stored values
    // over any defaults.
    void showItem()
    {
        date_->set_value(oRecord[tran::trandt]);
        account_->set_value(oRecord[tran::glnum]);
        description_->set_value(oRecord[tran::desc]);
        // `described_` is assigned before the field is set. If setting the field runs the change
        // handler, a receivables entry finds the same number there and keeps its stored
        // description.
        if (number_) number_->set_value(described_ = oRecord[tran::chknum]);
    }

    // Writes the inputs into `oRecord` and answers that record, so derived dialogs must set their
    // own columns before they call this. Columns without an input keep the values they came with.
    bool onOk() override
    {
        oRecord.set(tran::trandt, date_->get_value())
            .set(tran::glnum, account_->get_validvalue())
            .set(tran::desc, description_->get_value());
        // The adjustment dialogs have no number field and leave `chknum` as it was.
        if (number_) oRecord.set(tran::chknum, number_->get_value());
        vRetVal = oRecord;
        return true;
    }

    const bool isPayable_;
    lookup::gl* account_ = nullptr;
    txt* description_ = nullptr;

private:
    date_calendar* date_ = nullptr;
    txt* number_ = nullptr;
    // The number for which the description was last made.
    QString described_;
};

/// An amount for one invoice.
class application_dialog : public posting_dialog {
protected:
    // The amount is the first field, since its member initializer runs before this body.
    // `isCredit_` must be known before `addPostingFields`, as `sideWord` uses it for the account's
    // prompt.
    application_dialog(const QString& caption, const TradeLedger& ledger, const QString& action, const Record& item)
        : posting_dialog(caption, ledger, item, invoiceHeading(item, item[view::invbal])), isEditing_(action == "EDIT")
    {
        if (isPayable_)
            books_ = std::make_unique<InvoiceAP>(session());
        else
            books_ = std::make_unique<InvoiceAR>(session());
        isCredit_ = books_->isCreditInv(item[tran::docnum]);
        // When editing, this is the size of the stored amount, as `askApplication` removes the
        // sign.
        if (isEditing_) amount_.set_value(item[tran::gltranamt]);
        addPostingFields(sideWord(lowersBalance()) + " G/L Account");
    }

    // Just one type per ledger raises the balance, JEC on payables and JED on receivables.
    // `sideWord` builds on this: a payment on an ordinary payables invoice compares true with true
    // and gives "Credit", on receivables it gives "Debit", and a credit invoice turns each of them
    // round.
    bool lowersBalance() const { return oRecord[tran::doctype] != (isPayable_ ? DocType::JEC : DocType::JED); }
    /// The side on which the chosen account stands in an entry that lowers the balance, or else the other one.
    QString sideWord(bool lowering) const { return (isPayable_ == lowering) != isCredit_ ? "Credit" : "Debit"; }

    /// The unit starts as the item's. The status starts off.
    void addUnit()
    {
        unit_ = &fields().add<lookup::unit>().optional();
        unit_->set_value(oRecord[tran::lease]);
        level_ = &fields().add<status>();
        level_->isActive(false);
        // Needs `account_`, which the constructor has made through `addPostingFields`. The status
        // control is told of each newly chosen account.
        account_->onChange([this] { level_->set_gl(account_->get_validvalue()); });
    }

    // Needs the status control from `addUnit`; a receivables payment has none, so its caller tests
    // `level_` first.
    void showStatus()
    {
        level_->set_gl(oRecord[tran::glnum]);
        level_->set_status(oRecord[tran::status], oRecord[tran::lease]);
    }

    /// Says where the entry goes. `usual` tells what the chosen account is; `unitUse`, why a unit may be wanted.
    /// `kind` is the adjustment's: a discount's row of the control account and a JED's last row have words of their
    /// own.
    void addNotes(const QString& usual, const QString& unitUse, DocType kind = DocType::Payment)
    {
        const QString control = isPayable_ ? "21000 Accounts Payable." : "11300 Accounts Receivable.";
        QStringList sides{sideWord(lowersBalance()) + " GL is " + usual,
                          sideWord(!lowersBalance()) + (kind == DocType::Discount ? " GL " : " GL is ") + control};
        // The chosen account's line is built first and the control account's second; a raising
        // entry swaps them. On ordinary invoices payables therefore list the credit first and
        // receivables the debit, whichever way the balance moves.
        if (!lowersBalance()) sides.swapItemsAt(0, 1);
        // What a customer owes rises when a credit invoice is used up.
        const bool decreases = lowersBalance() != (isCredit_ && !isPayable_);
        const QString amount = kind == DocType::JED ? " Invoice Amount." : " Invoice amount.";

        Panel& notes = body().section("*Note");
        for (const QString& line : sides) notes.note(line);
        // A payment on a receivables credit invoice lowers the balance by type, but the credit
        // turns this round and the note says INCREASE. On a payables credit invoice it still says
        // DECREASE.
        notes.note((decreases ? "Will DECREASE" : "Will INCREASE") + amount);
        // The discount's note has always had two blanks before "A/P".
        const QString track = kind == DocType::Discount ? "track  A/P" : "track A/P";
        // An empty `unitUse` leaves the sentence ending in "by Unit."; a given one must start with
        // its own blank.
        if (isPayable_) notes.note("Unit Number needed only if you " + track + " by Unit" + unitUse + '.');
    }

    bool onOk() override
    {
        // When editing, the balance already contains the stored amount, so just the difference
        // counts. With 20 still open, raising a payment from 100 to 120 gives 20 and passes, while
        // 130 gives 30 and is refused. The balance is read anew and measured by its size, which
        // also serves one below zero.
        const Decimal more = amount_.get_value() - (isEditing_ ? oRecord[tran::gltranamt] : Decimal());
        if (lowersBalance() && more > books_->getInvoiceBal(oRecord[tran::inv_id]).abs())
            return refuseAmount("Invoice balance will be negative.  Cannot post transaction.");
        // Set after the test, because a refused amount stored here would be taken for the old one
        // at the next OK.
        oRecord.set(tran::gltranamt, amount_.get_value());
        if (unit_) oRecord.set(tran::lease, unit_->get_validvalue()).set(tran::status, level_->get_value());
        return posting_dialog::onOk();
    }

    // Answers false so that `onOk` can return the refusal in one statement.
    bool refuseAmount(const QString& why)
    {
        dialogs().warn(why);
        amount_.mySetFocus();
        return false;
    }

    const bool isEditing_;
    cntcalculator& amount_ = fields().add<cntcalculator>("Amount");
    // Both stay null in a dialog that does not call `addUnit`, and `onOk` then leaves unit and
    // status untouched.
    lookup::unit* unit_ = nullptr;
    status* level_ = nullptr;

private:
    // Used here for reading, to recognize a credit invoice and to get the current balance.
    std::unique_ptr<TradeInvoice> books_;
    bool isCredit_ = false;
};

template <const TradeLedger& ledger>
class je_makepayment : public application_dialog {
public:
    je_makepayment(const QString& action, const Record& item)
        : application_dialog("Apply Payment", ledger, action, item)
    {
        if (isPayable_) {
            const cbo* method = &fields().template add<cbo>(
                "Payment Method", Choices{{"CK#", "Check"}, {"CC#", "Credit Card"}, {"EFT#", "EFT"}});
            // The lambda keeps a pointer to the method's field and reads it when the number
            // changes.
            addCheckNumber("Reference Number", [method] { return method->get_value(); });
            addUnit();
        } else {
            addCheckNumber("Check Number");
        }
        addDescription();
        addNotes("CHECKING ACCOUNT.", {});
        if (isEditing_) showItem();
        if (isEditing_ && level_) showStatus();
    }

private:
    bool onOk() override
    {
        // Tested before the balance, since a negative amount would pass that test on a new
        // payment.
        if (amount_.get_value() <= 0) return refuseAmount("Value must be greater than zero.");
        return application_dialog::onOk();
    }
};

QString adjustmentWord(DocType type)
{
    if (type == DocType::JEC) return "JEC";
    if (type == DocType::JED) return "JED";
    if (type == DocType::Discount) return "Discount";
    // Reached by a payment or another type that is no adjustment. The caption is built from this
    // word, so such a row stops the dialog before its base is constructed.
    throw Error("Unhandled Doctype.");
}

template <const TradeLedger& ledger>
class je_makeje : public application_dialog {
public:
    je_makeje(const QString& action, const Record& item, const Decimal& discount)
        : application_dialog("Apply " + adjustmentWord(item[tran::doctype]), ledger, action, item)
    {
        const bool isDiscount = item[tran::doctype] == DocType::Discount;
        const QString word = isDiscount ? "DSC" : adjustmentWord(item[tran::doctype]);
        addUnit();
        addDescription();
        // A default such as "A/P, DSC Inv 1234"; when editing, `showItem` below replaces it with
        // the stored text.
        description_->set_value((isPayable_ ? "A/P, " : "A/R, ") + word + " Inv " + item[tran::docnum]);
        if (isDiscount) {
            addNotes(isPayable_ ? "44444 DISCOUNT INCOME." : "usually DISCOUNT INCOME.", {}, DocType::Discount);
            // A starting value for a new discount; an edited one gets its stored account back from
            // `showItem`.
            if (isPayable_) account_->set_value(account::discountIncome);
            // When editing, the amount has already been set by the base, and the proposal must not
            // replace it.
            if (!isEditing_) amount_.set_value(discount);
        } else {
            addNotes(isPayable_ ? "usually Expense Account." : "usually JIBOFFSET or SALES.",
                     " or to show " + word + " on Op Stmts", item[tran::doctype]);
            // Connected after `addUnit` has set the item's unit, so filling in that first value
            // does not propose a status.
            unit_->onChange([this] { proposeStatus(*level_, *unit_); });
            if (isEditing_) showStatus();
            // Without a unit on the item the status starts disabled.
            level_->enableIt(!isBlank(item[tran::lease]));
        }
        if (isEditing_) showItem();
    }
};

template <const TradeLedger& ledger>
class je_makepayment_all : public posting_dialog {
public:
    // The item is the run's first invoice and supplies the party and the company. `showItem` is
    // not called, so the fields do not take over that invoice's values, and the description is
    // made once a number is entered. The count and total serve the heading, as in "Total Invoices:
    // 3        Total Amount: 1,250.00".
    je_makepayment_all(const Record& item, int count, const Decimal& total)
        : posting_dialog("Pay All", ledger, item,
                         QString("Total Invoices: %1        Total Amount: %2").arg(count).arg(total.grouped()))
    {
        addPostingFields(lookup::gl::prompt);
        addCheckNumber("Check Number");
        addDescription();
    }
};

// The names must match the ledger's prefix plus the suffix used by `askApplication` and `payAll`,
// which find the dialogs by text. The types after the class follow the order of its constructor's
// parameters.
const FormClass<je_makepayment<payables>, QString, Record> apPayment{"ap_je_makepayment"};
const FormClass<je_makepayment<receivables>, QString, Record> arPayment{"ar_je_makepayment"};
const FormClass<je_makeje<payables>, QString, Record, Decimal> apAdjustment{"ap_je_makeje"};
const FormClass<je_makeje<receivables>, QString, Record, Decimal> arAdjustment{"ar_je_makeje"};
const FormClass<je_makepayment_all<payables>, Record, int, Decimal> apRun{"ap_je_makepayment_all"};
const FormClass<je_makepayment_all<receivables>, Record, int, Decimal> arRun{"ar_je_makepayment_all"};

}  // namespace
}  // namespace talvo
