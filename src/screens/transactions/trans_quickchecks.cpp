// A check to anyone, posted straight to G/L accounts, and the refund of an owner's prepayments, which is one of them.
// A check is printed before it is saved, or afterwards with the others of its batch.
#include "books/ledger/prepay_refund.h"
#include "books/mods/m_quick_check.h"
#include "output/old_print.h"
#include "screens/transactions/quick_check_entry.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

namespace talvo {
namespace {

constexpr char payTo[] = "Pay to the Order of";

// The common part of both check forms. check() describes the check on the screen; print()
// remembers it in printed_, and onAfterSave() compares the two to decide whether the saved check
// joins batch_. Derived forms settle the source types, whether the payee is on file, and how the
// lines are posted.
class quick_check_batch : public quick_check_entry {
public:
    quick_check_batch(const QString& caption, const QString& sourceTypes, const QString& hint)
        : quick_check_entry(caption), sourceType_(left_.add<txt1char>("Source Type", sourceTypes))
    {
        left_.beside().note(hint);
        addCashAccount();
        // Both payee fields are required and share one label, although followType() shows only one
        // of them at a time.
        for (Control* field : std::initializer_list<Control*>{&onFile_, &notOnFile_}) field->bRequired = true;
        onFile_.displayName(QString("'%1'").arg(payTo));
        notOnFile_.displayName(QString("'%1'").arg(payTo));
        sourceType_.onChange([this] { followType(); });
        leftButtons().button("Print", [this] { print(); }).enabledWhen([this] { return isComplete(); });
        leftButtons().button("Print All QC", [this] { printAll(); }).icon("document-print").enabledWhen([this] {
            return !batch_.empty();
        });
        cmdClose.onClick([this] {
            if (confirmUnprinted("Closing", "Closing")) close();
        });
    }

    void save() override
    {
        // A save that leaves the form open sets the flag, and onBeforeSave() then does not ask
        // about an unprinted check. The flag has to be set before the base class starts saving.
        bNewSave_ |= !bSaveAndClose;
        quick_check_entry::save();
    }

protected:
    // A blank source type means a payee typed in by hand. The answer governs which fields are
    // shown, and where the heading and the printed check take the payee from.
    virtual bool isOnFile() const { return !isBlank(sourceType_.get_value()); }
    QString usualAccount() const override { return onFile_.party().gl; }

    void onHeading(Heading& heading) override
    {
        // One date serves as transaction, invoice and due date.
        const QDate day = date_.get_value();
        heading = {.comp = cCompany,
                   .typ = sourceType_.get_value(),
                   .reference = isOnFile() ? onFile_.get_validvalue() : notOnFile_.get_value(),
                   .chknum = checkNumber_.get_value(),
                   .trandt = day,
                   .inv_date = day,
                   .due_date = day};
        // The cash account is not part of the heading and is given to the business object
        // directly.
        checks_.quickCheckCashGl = cashGl_->get_validvalue();
    }

    QuickCheck& checks_ = addBizObj<QuickCheck>();
    txt& sourceType_;
    lookup::mastersource& onFile_ = payee_.add<lookup::mastersource>(payTo);
    edt& address_ = payee_.add<edt>("Address", 4).readOnly();

private:
    // Adds the date and payee to what the base class has collected. A payee on file is passed as a
    // key alone, one typed by hand as a name and three address lines with an empty key.
    QuickCheckPrint check() const override
    {
        QuickCheckPrint written = quick_check_entry::check();
        written.date = date_.get_value();
        written.payeeType = sourceType_.get_value();
        written.payee =
            isOnFile() ? Payee{onFile_.get_validvalue()}
                       : Payee{{}, notOnFile_.get_value(), add1_.get_value(), add2_.get_value(), add3_.get_value()};
        return written;
    }

    void onNewInvoice() override
    {
        sourceType_.clear();
        // An empty shownType_ equals no type, so followType() clears the payee fields even when
        // the new check has the same type as the last.
        shownType_.reset();
        followType();
        printed_.reset();
        quick_check_entry::onNewInvoice();
    }

    bool onBeforeSave() override
    {
        // The question about printing comes first; if it is declined, prepare() is not called.
        return (bNewSave_ || confirmUnprinted("saving", "Saving")) && postTo_.prepare(checks_);
    }

    void onAfterSave() override
    {
        // A check that was never printed joins the batch, because an empty printed_ differs from
        // any check. So does one that was changed after printing: printed for 100 and saved for
        // 120, it has to be printed again.
        if (printed_ != check()) batch_.push_back(check());
    }

    void followType()
    {
        // exchange() stores the new type and returns the one shown before. Choosing the same type
        // again ends here and keeps the payee already entered.
        if (std::exchange(shownType_, sourceType_.get_value()) == sourceType_.get_value()) return;
        onFile_.reset();
        onFile_.isNewSource(sourceType_.get_value());
        memo_.clear();
        for (Control* field : std::initializer_list<Control*>{&onFile_, &address_}) {
            field->clear();
            field->setVisible(isOnFile());
        }
        for (txt* field : {&notOnFile_, &add1_, &add2_, &add3_}) {
            field->clear();
            field->setVisible(!isOnFile());
        }
    }

    void print()
    {
        WindowPrinters printers(this, "Check");
        OldPrint oprint(session(), printers);
        QuickCheckPrint written = check();
        written.stock = stock();
        bHasPrinted = quickchk(oprint, written) == QuickCheckResult::Printed;
        // Takes a fresh check() and not `written`, which had its stock filled in for printing, so
        // that onAfterSave() compares two values made in the same way.
        if (bHasPrinted) printed_ = check();
    }

    void printAll()
    {
        WindowPrinters printers(this, "Checks");
        OldPrint oprint(session(), printers);
        bHasPrinted = printQuickChecks(oprint, stock(), batch_);
        refreshForm();
    }

    // Members are initialised in the order of declaration, so that order is also the order in
    // which the fields are added to the payee panel.
    txt& notOnFile_ = payee_.add<txt>(payTo).like(tran::reference);
    txt& add1_ = payee_.add<txt>("Address", 20);
    txt& add2_ = payee_.add<txt>("Address 2", 20);
    txt& add3_ = payee_.add<txt>("City, State, Zip", 20);
    date_calendar& date_ = figures_.add<date_calendar>("Date").required();
    std::optional<QString> shownType_;
    std::optional<QuickCheckPrint> printed_;  // The check on the screen, as it was when it was printed.
    std::vector<QuickCheckPrint> batch_;      // Posted, and yet to be printed.
    bool bNewSave_ = false;
};

class trans_quickchecks : public quick_check_batch {
public:
    trans_quickchecks() : quick_check_batch("Quick Checks", "COV E", "(V/O/C/E Blank= None)")
    {
        onFile_.onChange([this] { payeeChosen(); });
        line_.account.onChange([this] { confirmActiveAccount(line_.account); });
    }

private:
    void payeeChosen()
    {
        const QString type = sourceType_.get_value();
        // A change of vendor discards the account and description of the one before, and then has
        // an account proposed anew. Other types keep what was entered.
        if (type == source::vendor) {
            confirmActiveVendor(onFile_);
            line_.account.clear();
            line_.description.clear();
            proposeAccount();
        }
        if (!onFile_.row()) return address_.clear();
        const lookup::mastersource::Party payee = onFile_.party();
        // Employees have the city line ready in add3. For others it is put together: "Tulsa", "OK"
        // and "74103" give "Tulsa,OK 74103".
        const QString cityLine =
            type == source::employee ? payee.add3 : payee.city.trimmed() + ',' + payee.st + ' ' + payee.zip;
        address_.set_value(QStringList{payee.name, payee.add1, payee.add2, cityLine}.join('\n'));
        if (type != source::employee) memo_.set_value(payee.acctnum);
    }
};

// The amount is not typed but taken from the prepaid balance of the owner and unit, and posting
// goes through PrepayRefund instead of the usual way.
class trans_refund_prepay : public quick_check_batch {
public:
    trans_refund_prepay() : quick_check_batch("Refund Prepay", "CO", "(O/C)")
    {
        sourceType_.required();
        line_.amount.readOnly();
        line_.unit.onChange([this] { unitEntered(); });
        // A refund belongs to the units whose prepayments it pays out.
        postTo_.choice.hide();
        postTo_.masterUnit.hide();
    }

private:
    bool isOnFile() const override { return true; }
    bool onBeforeItemAdd() override { return quick_check_batch::onBeforeItemAdd() && mayRefund(itemsN.rows()); }
    bool onBeforeItemSave() override
    {
        // The line being edited is left out, or it would be counted among the other lines against
        // itself.
        return mayRefund(itemsN.rows().where(item::item_id != oItemInEdit[item::item_id]));
    }
    int post() override { return refund().post(checks_); }

    // Made anew at each use, so it has the company and owner that the form shows at that moment.
    PrepayRefund refund() const { return {oDoi_, cCompany, onFile_.get_validvalue()}; }
    QString unit() const { return line_.unit.get_validvalue(); }

    void unitEntered()
    {
        line_.amount.set_value(refund().balance(unit()).abs());
        // An empty unit is allowed and stands for all wells. The messages only inform; mayRefund()
        // decides when the line is added or saved.
        if (unit().isEmpty())
            dialogs().inform(
                "Since you have not selected any unit,all wells will be selected.Refund Prepay for all wells?");
        if (line_.amount.get_value().isZero())
            dialogs().inform("The Total Prepay Amount for the selected well(s) is ZERO.Please select another well or a "
                             "different owner");
    }

    bool mayRefund(const Cursor& otherLines)
    {
        if (const QString refusal = refund().refusal(unit(), otherLines); !refusal.isEmpty()) {
            dialogs().warn(refusal);
            return false;
        }
        // The unit's field may have been skipped.
        line_.amount.set_value(refund().balance(unit()));
        return true;
    }

    DOI& oDoi_ = addBizObj<DOI>();
};

const FormClass<trans_quickchecks> quickChecks{"trans_quickchecks"};
const FormClass<trans_refund_prepay> refundPrepay{"trans_refund_prepay"};

}  // namespace
}  // namespace talvo
