// The texts and headings of A/R invoices and past-due notices.
#include "catalogue/codes.h"
#include "screens/file/settings_dialog.h"

namespace talvo {
namespace {

/// A paper to a customer, with or without the company's heading.
class customer_paper : public settings_dialog {
protected:
    // `letters` keeps two flags in one text, the address first and the phone second. No field is
    // bound to them, so they are taken apart here and joined again in onSave.
    customer_paper(const QString& caption, const Column<QString>& letters, const Column<int>& position)
        : settings_dialog(caption), letters_(letters)
    {
        heading_.add<opt>("Heading Position", position).options({"Left", "Center", "Right"}, Qt::Horizontal).optional();
        address_.initially(oRecord[letters].startsWith(flag::yes)).onChange([this] { followAddress(); });
        phone_.initially(oRecord[letters].mid(1) == flag::yes);
        // Gives the phone box its starting state from the stored address flag, without waiting for
        // a click.
        followAddress();
    }

private:
    void followAddress() { phone_.enableIt(address_.get_value()); }
    void onSave() override
    {
        // A phone tick counts only together with the address: with the address off and the phone
        // still ticked, both flags are stored as no.
        oRecord.set(letters_, flag::of(address_.get_value()) + flag::of(address_.get_value() && phone_.get_value()));
    }

    Column<QString> letters_;
    // The order of these members matters: `heading_` has to exist before the two boxes are added
    // to it, and all three are made before the constructor's body adds the position.
    Panel& heading_ = body().section("Heading");
    chk& address_ = heading_.add<chk>("Print company name and address at the top");
    chk& phone_ = heading_.add<chk>("Print company phone and fax with the address");
};

class set_ar_invoice : public customer_paper {
public:
    set_ar_invoice() : customer_paper("A/R Invoice/Statement Setup", install::arhead, install::optinvpos)
    {
        Panel& comments = body().section("Comments at the Bottom of Every Invoice");
        int line = 0;
        // The labels count from 1 through the columns of `arcom`, so the order there is the order
        // on the form.
        for (const Column<QString>& text : install::arcom) comments.add<txt>(QString("Line %1").arg(++line), text);
        Panel& invoices = body().section("Invoices");
        invoices.add<opt>("Order of Lines", install::invrecord)
            .options({"Print Invoice records in amount order", "Print Invoice records in input order"});
        invoices.add<txt>("Email Subject Line", install::aremsubj);
    }
};

class set_ar_pastdue : public customer_paper {
public:
    set_ar_pastdue() : customer_paper("A/R Past Due Setup", install::pasthead, install::pastduepos)
    {
        Panel& reminder = body().section("Reminder");
        int line = 0;
        for (const Column<QString>& text : install::arpast)
            reminder.add<txt>(QString("Line %1").arg(++line), text)
                .setMinimumWidth(fontMetrics().averageCharWidth() * 105);
    }
};

const FormClass<set_ar_invoice> invoiceForm{"set_ar_invoice"};
const FormClass<set_ar_pastdue> pastDueForm{"set_ar_pastdue"};

}  // namespace
}  // namespace talvo
