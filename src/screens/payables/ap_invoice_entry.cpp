/*
 * Carries the work that the vendor invoice entry screens share, from choosing the vendor to
 * totalling the lines. A chosen vendor brings its usual account to the line and may raise
 * warnings; an unknown one sends the user to the "New Vendor" button, and takeNewVendor() later
 * puts the saved number into the field. Lines pass the account check before they are added, and
 * the total is read again from the document after a line action. A derived screen must call
 * addDiscountTerms() before a heading is built, because onHeading() reads the amount through a
 * pointer set there. The question about a repeated invoice number stands apart, so that other
 * screens can use it too.
 */
#include "screens/payables/ap_invoice_entry.h"

#include "books/mods/m_afe.h"
#include "books/mods/m_vendors.h"
#include "catalogue/accounts.h"
#include "catalogue/install.h"
#include "ui/screen.h"

namespace talvo {
namespace {

class vendor_or_new : public lookup::vendor {
public:
    vendor_or_new(frm& form, std::function<void()> onNotFound) : vendor(form), onNotFound_(std::move(onNotFound)) {}

protected:
    // The entry stays refused even when a new vendor is offered. An empty entry is refused without
    // the offer. The timer has this field as its context, so the queued call is dropped if the
    // field is destroyed first.
    bool fieldValid() override
    {
        if (vendor::fieldValid()) return true;
        // Once the refusal has run its course, which ends with the focus in this field.
        if (!isEmptyEntry()) QTimer::singleShot(0, this, onNotFound_);
        return false;
    }

private:
    std::function<void()> onNotFound_;
};

/// Any key that does not press the button goes back to the vendor's field.
class BackToField : public QObject {
public:
    // The field becomes the parent and deletes the filter, so the plain new in the constructor
    // needs no delete, and the filter does not outlive the field it refers to.
    explicit BackToField(Control& field) : QObject(&field), field_(field) {}

    // Returning true ends the handling of the key. Tab, for example, goes back to the vendor and
    // does not also move the focus on from the button; Return, Enter and Space pass through and
    // press it.
    bool eventFilter(QObject* /*button*/, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) return false;
        field_.mySetFocus();
        return true;
    }

private:
    Control& field_;
};

}  // namespace

bool confirmInvoiceNumber(const frm& form, InvoiceAP& invoices, const QString& vendor, const QString& docnum)
{
    // A set apinvchk turns the question off, and the duplicate lookup is then not run at all. The
    // company comes from the form, not from an argument.
    if (installSettings(form)[install::apinvchk] || !invoices.isDuplicateInvoice(form.cCompany, vendor, docnum))
        return true;
    // Just an explicit Yes accepts the number; whatever else the dialog returns counts as a
    // refusal.
    return form.dialogs().show({.text = "This Invoice Number has been used for this Vendor before.  "
                                        "Are you sure, you want to use it again?",
                                .icon = Icon::Warning,
                                .buttons = Buttons::YesNo,
                                .preferred = Answer::No}) == Answer::Yes;
}

bool InvoiceNumberQuestion::whenLeft(const frm& form, InvoiceAP& invoices, const QString& vendor, const QString& docnum)
{
    if (!confirmInvoiceNumber(form, invoices, vendor, docnum)) return false;
    // Stored after acceptance, so a refusal leaves the pair accepted earlier in place.
    accepted_ = {vendor, docnum};
    return true;
}

bool InvoiceNumberQuestion::atSave(const frm& form, InvoiceAP& invoices, const QString& vendor, const QString& docnum)
{
    // If "55" was accepted as the field was left and a letter has since made it "55R", the pairs
    // differ and the check runs again. An unchanged pair goes through without a second question.
    return accepted_ == std::pair{vendor, docnum} || whenLeft(form, invoices, vendor, docnum);
}

ap_invoice_entry::ap_invoice_entry(const FormOptions& options)
    : invoice_add(options), vendor_(left_.add<vendor_or_new>("Vendor", [this] { offerNewVendor(); }))
{
    // The fixed width keeps the right column from growing with the window.
    right_.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);  // The spare room is for the vendor's name.
    vendor_.required().remembered().onChange([this] { vendorChosen(); });
    newVendor_ =
        &left_.beside().button("New Vendor", [] { oTaskManager().loadForm("vendor", FormType::Modeless, {true}); });
    // Tab passes over the button; it gets the focus by a click or from offerNewVendor().
    newVendor_->setFocusPolicy(Qt::ClickFocus);
    newVendor_->installEventFilter(new BackToField(vendor_));

    line_.account.onChange([this] {
        line_.followAccount();
        confirmActiveAccount(line_.account);
    });
    line_.unit.onChange([this] {
        proposeStatus(line_.level, line_.unit);
        line_.checkUnit();
    });
}

void ap_invoice_entry::takeNewVendor(const QString& number)
{
    // The list is read again first, so that it holds the new vendor by the time the number is set.
    vendor_.requery();
    vendor_.set_value(number);
    vendor_.mySetFocus();
}

txt& ap_invoice_entry::addInvoiceType(const QString& letters, const QString& hint)
{
    txt& type = left_.add<txt1char>("Invoice Type", letters).optional();
    left_.beside().note(hint);
    // The lambda refers to the control itself, which the panel keeps, so it stays valid after this
    // method returns. The warning does not clear the letter.
    return type.onChange([this, &type] {
        if (invoices().flagRentalService(cCompany, vendor_.get_validvalue(), type.get_value()))
            dialogs().warn("Only R, S, A and O types apply for 1099s.");
    });
}

void ap_invoice_entry::addDiscountTerms()
{
    discountDays_ = &right_.add<txtnumeric>("Discount Days", "999").canBeNegative(false);
    discountAmount_ = &right_.add<txtnumeric>("Discount Amount", "99999999.99").canBeNegative(false);
    // The lambda keeps the last number of days between calls. Going from 0 to 10 clears the amount
    // and enables it; a further report of 10 leaves the amount alone; going back to 0 clears and
    // disables it.
    discountDays_->onChange([this, former = 0]() mutable {
        const int days = discountDays_->integer();
        if (std::exchange(former, days) != days || days == 0) discountAmount_->clear();
        discountAmount_->enableIt(days != 0);
    });
}

void ap_invoice_entry::onHeading(Heading& heading)
{
    // Replaces the whole heading, so members not named here fall back to their defaults. An
    // override has to call this first and add its own members afterwards.
    heading = {.comp = company_.get_validvalue(),
               .typ = source::vendor,
               .reference = vendor_.get_validvalue(),
               .dis_amt = discountAmount_->get_value()};
}

bool ap_invoice_entry::onBeforeItemAdd()
{
    return invoice_add::onBeforeItemAdd() && confirmAccountOfUnit();
}

void ap_invoice_entry::onItemEdit(const Record& line)
{
    line_.prepareFor(line);
    invoice_add::onItemEdit(line);
}

void ap_invoice_entry::onResetInputItems()
{
    // The inputs are cleared when apkeep equals flag::no; otherwise they stay filled for the next
    // line.
    if (installSettings(*this)[install::apkeep] == flag::no) line_.clear();
}

void ap_invoice_entry::onItemActionComplete(ItemAction /*action*/)
{
    totalInvoiceAmount_.set_value(invoices().getInvoiceItemsBalance());
}

void ap_invoice_entry::keyPressEvent(QKeyEvent* event)
{
    // The save shortcut presses the Save/New button, so it takes the same path as a click.
    event->matches(QKeySequence::Save) ? cmdSaveNew.click() : invoice_add::keyPressEvent(event);
}

// Drops the refused number and moves to the button, where Enter opens the vendor form and other
// keys lead back to the field.
void ap_invoice_entry::offerNewVendor()
{
    vendor_.clear();
    newVendor_->setFocus();
}

void ap_invoice_entry::vendorChosen()
{
    if (!vendor_.row()) return;
    // A vendor without a usual account leaves the line's account as it was.
    if (const QString usual = vendor_[vendor::gl]; !usual.isEmpty()) {
        line_.account.set_value(usual);
        line_.followAccount();
    }
    const QString insurance = Vendors(session()).getInsuranceMessage(cCompany, vendor_.get_validvalue());
    if (!insurance.isEmpty()) dialogs().warn(insurance);
    confirmActiveVendor(vendor_);
}

bool ap_invoice_entry::confirmAccountOfUnit()
{
    const QString glnum = line_.account.get_validvalue();
    const QString unit = line_.unit.get_validvalue();
    // The question arises when the account is at unit level, a unit is given and the pair is not
    // found for this company. isDuplicate() serves as the test for existence here, and it comes
    // last so that the other cases need no lookup.
    if (!account::isUnitLevel(glnum) || unit.isEmpty() || AFE(session()).isDuplicate({cCompany, unit, glnum}))
        return true;
    const QString question =
        "This GL account is not found in the Unit Chart of Accounts.  Go to File Maintenance, select Unit Chart of "
        "Accounts and add the new GL number there.  \n\nIf you are missing all of the GL numbers for this Unit, go to "
        "Tools, Data Tools, Quick Copy then select 'Copy GL Accounts from Unit to Unit'.\n\nDo you want to continue?";
    if (dialogs().show({question, Icon::Warning, Buttons::YesNo}) == Answer::Yes) return true;
    line_.account.mySetFocus();
    return false;
}

}  // namespace talvo
