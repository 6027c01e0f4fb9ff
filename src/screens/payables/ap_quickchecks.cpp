// Paying a vendor's invoice as it is entered. The check is for the total less what is withheld from the vendor.
#include "books/masters/vendor_withholding.h"
#include "books/mods/m_ap_quick_check.h"
#include "books/mods/m_vendors.h"
#include "output/old_print.h"
#include "screens/payables/ap_invoice_entry.h"
#include "screens/transactions/quick_check_entry.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

namespace talvo {
namespace {

class ap_quickchecks : public quick_check_entry {
public:
    ap_quickchecks() : quick_check_entry("AP Quick Checks")
    {
        addCashAccount();
        vendor_.onChange([this] { vendorChosen(); });
        // A blank number passes without a question here. For others the question about earlier use
        // comes before the refusal of credits.
        invoice_.onValid([this] {
            return isBlank(invoice_.get_value()) ||
                   (numberQuestion_.whenLeft(*this, checks_, number(), docnum()) && isNoCredit());
        });
        type_.onChange([this] {
            if (checks_.flagRentalService(cCompany, number(), type_.get_value()))
                dialogs().warn("Only R, S and O types apply for 1099s.");
        });
        leftButtons().button("Print", [this] { print(); }).enabledWhen([this] { return isComplete(); });
        // Starting a new check needs a line accepted before and no line under edit.
        leftButtons().button("New Check", [this] { newInvoice(); }).icon("document-new").enabledWhen([this] {
            return hasHadLines_ && !bItemEditMode;
        });
    }

private:
    QString number() const { return vendor_.get_validvalue(); }
    // The number as it is posted and compared: "1001 " with type R gives "1001R", and without a
    // type it gives "1001".
    QString docnum() const { return invoice_.get_value().trimmed() + type_.get_value(); }
    QString usualAccount() const override { return vendor_[vendor::gl]; }
    VendorWithholding withheldFrom(const Decimal& amount) const
    {
        return vendorWithholding(session(), cCompany, number(), amount);
    }

    // Withholding is worked out on the total of the lines. If 240.00 federal and 50.00 state are
    // held from 1000.00, the check is for 710.00.
    Decimal checkAmount() const override
    {
        const Decimal total = checks_.getInvoiceItemsBalance();
        const VendorWithholding held = withheldFrom(total);
        return total - held.federal - held.state;
    }

    // Takes what the base class has filled in and adds the vendor's side.
    QuickCheckPrint check() const override
    {
        QuickCheckPrint written = quick_check_entry::check();
        written.stock = stock();
        written.date = tranDate_.get_value();
        written.payeeType = source::vendor;
        written.payee.number = number();
        // The lines are changed in place, so the loop needs the reference. Withholding here is
        // worked out from the line's own amount, while checkAmount() starts from the total.
        for (QuickCheckPrint::Line& line : written.lines) {
            const VendorWithholding held = withheldFrom(line.amount);
            line.backupWithholding = held.federal;
            line.stateWithholding = held.state;
        }
        return written;
    }

    void onNewInvoice() override
    {
        // These fields belong to the check just finished. The dates are not among them and are not
        // cleared here.
        for (Control* field : std::initializer_list<Control*>{&vendor_, &vendorSource_, &invoice_, &type_})
            field->clear();
        quick_check_entry::onNewInvoice();
    }

    void onHeading(Heading& heading) override
    {
        // Assigns the whole heading, so a member left out falls back to its default. The due date
        // repeats the invoice date, as the invoice is paid on entry.
        heading = {.comp = cCompany,
                   .typ = source::vendor,
                   .reference = number(),
                   .docnum = docnum(),
                   .chknum = checkNumber_.get_value(),
                   .trandt = tranDate_.get_value(),
                   .inv_date = invoiceDate_.get_value(),
                   .due_date = invoiceDate_.get_value()};
        // The cash account travels through the business object and is not part of the heading.
        checks_.quickCheckCashGl = cashGl_->get_validvalue();
    }

    // A new line has to pass the same test of its amount as an edited one.
    bool onBeforeItemAdd() override { return quick_check_entry::onBeforeItemAdd() && onBeforeItemSave(); }

    bool onBeforeItemSave() override
    {
        if (line_.amount.get_value() <= 0) dialogs().inform("Amount must be greater than zero");
        // Once a positive amount has been accepted the flag stays set; a refused amount of zero or
        // less does not reset it.
        hasHadLines_ |= line_.amount.get_value() > 0;
        return line_.amount.get_value() > 0;
    }

    bool onBeforeSave() override
    {
        // The checks stop at the first refusal, so the posting is prepared after the user has
        // answered the earlier questions. The callback gives the share of one unit as text: a
        // check of 100.00 over 3 units gives "33.33".
        return confirmUnprinted("saving", "Saving") && isNoCredit() &&
               numberQuestion_.atSave(*this, checks_, number(), docnum()) &&
               postTo_.prepare(checks_, [this](int units) { return divide(checkAmount(), units, 2).toString(2); });
    }

    bool isNoCredit() const
    {
        // A number such as "1001C" is taken for a credit. The number field alone is tested, since
        // "C" is not among the letters offered for the type.
        if (!invoice_.get_value().trimmed().endsWith('C')) return true;
        dialogs().warn("Credit Invoice not allowed.");
        return false;
    }

    void vendorChosen()
    {
        // Emptied before a new account is proposed, so that nothing of the former vendor's remains
        // when the new one has no usual account.
        line_.account.clear();
        line_.description.clear();
        if (vendor_.row()) {
            const QString insurance = Vendors(session()).getInsuranceMessage(cCompany, number());
            if (!insurance.isEmpty()) dialogs().warn(insurance);
            confirmActiveVendor(vendor_);
        }
        proposeAccount();
        memo_.set_value(vendor_[vendor::acctnum]);
        // Without a vendor the payee is emptied, so that no lone spaces are left where the number
        // and name would stand.
        vendorSource_.set_value(vendor_.row() ? number() + "     " + vendor_.get_caption() : QString());
        // Withholding depends on the vendor, so with lines already entered the amount of the check
        // has to be shown anew.
        if (!checks_.isInvoiceEmpty()) showAmount();
    }

    void print()
    {
        if (!validateInput()) return;
        WindowPrinters printers(this, "Check");
        // The printers have to be declared first: the print job is built on them and is destroyed
        // before them.
        OldPrint oprint(session(), printers);
        // Assigned from the latest attempt, so one that does not end as Printed also takes back an
        // earlier success.
        bHasPrinted = apquickchk(oprint, check()) == QuickCheckResult::Printed;
    }

    // Added while the members are initialised, so the object exists before the constructor
    // connects the handlers that use it.
    ApQuickCheck& checks_ = addBizObj<ApQuickCheck>();
    InvoiceNumberQuestion numberQuestion_;
    lookup::vendor& vendor_ = left_.add<lookup::vendor>().required();
    txt& invoice_ = left_.add<invoice_number>().length(longestInvoiceNumber).required();
    txt& type_ = left_.add<txt1char>("Invoice Type", "RSO").optional();
    QLabel& hint_ = left_.beside().note("(R=Rental / S=Service / O=Other / Blank)");
    date_calendar& invoiceDate_ = right_.add<date_calendar>("Invoice Date").flagged();
    date_calendar& tranDate_ = right_.add<date_calendar>("Transaction Date").flagged();
    txt& vendorSource_ = payee_.add<txtlabel>("Pay to the Order of", 50);
    bool hasHadLines_ = false;
};

const FormClass<ap_quickchecks> form{"ap_quickchecks"};

}  // namespace
}  // namespace talvo
