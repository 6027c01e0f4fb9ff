// Changing one vendor's invoice, posted or recurrent.
#include "books/mods/m_invoice_apr.h"
#include "screens/trade/trade_inv_edit_edit.h"
#include "ui/screen.h"
#include "ui/templates/posting_fields.h"

namespace talvo {
namespace {

// Handles the expense line for both kinds of invoice. The derived classes add the business object
// and the heading fields.
class ap_lines_edit : public trade_inv_edit_edit {
public:
    explicit ap_lines_edit(const Record& row)
        : trade_inv_edit_edit({.caption = "Edit A/P Invoice", .area = Area::AP}, payables, row)
    {
        line_.account.onChange([this] { accountChosen(); });
        line_.unit.onChange([this] {
            // A line being edited keeps its own level when the unit changes; a proposal is made
            // just for a line being added. The unit is checked in both cases.
            if (!bItemEditMode) proposeStatus(line_.level, line_.unit);
            line_.checkUnit();
        });
    }

private:
    void onItemEdit(const Record& line) override
    {
        line_.prepareFor(line);
        line_.level.enableIt(true);
        trade_inv_edit_edit::onItemEdit(line);
        // Remembers the account that the line came with, so that accountChosen() can tell a real
        // change from a mere pass through the field.
        describedAccount_ = line[tran::glnum];
    }

    void onResetInputItems() override
    {
        line_.clear();
        // With nothing remembered, the first account chosen for the next line counts as a change
        // and brings its description along.
        describedAccount_.clear();
    }

    // Runs when the account field reports a change. The exchange compares the remembered account
    // with the present one and stores the present one in the same step. On a line with account
    // 5010, confirming 5010 leaves a typed description alone; choosing 5020 replaces it, and 5020
    // is what the next call compares with.
    void accountChosen()
    {
        line_.level.set_gl(line_.account.get_validvalue());
        confirmActiveAccount(line_.account);
        // An edit begins in this field, and merely passing over it must not cost the line its description.
        if (std::exchange(describedAccount_, line_.account.get_validvalue()) != line_.account.get_validvalue())
            line_.description.set_value(descriptionFor(line_.account.get_description()));
    }

    ExpenseLine line_{*this, "9999999.99"};
    QString describedAccount_;
};

class ap_inv_edit_edit : public ap_lines_edit {
public:
    using ap_lines_edit::ap_lines_edit;

private:
    void onFormLoadBizObj() override { addBizObj<InvoiceAP>(); }
    // The question about renumbering comes first, and a refusal there skips the field's own check.
    bool formValid() override { return mayRenumber(invoice_.get_value()) && invoice_.formValid(); }

    // The number field is given its length before its value, so that a stored number longer than
    // longestInvoiceNumber still fits. A shorter one leaves the length at longestInvoiceNumber.
    void showHeading(const Heading& heading) override
    {
        // A number of the greatest length has its letter besides.
        invoice_.length(std::max<int>(longestInvoiceNumber, heading.docnum.size())).set_value(heading.docnum);
        notes_.set_value(heading.notes);
        invoiceDate_.set_value(heading.inv_date);
        tranDate_.set_value(heading.trandt);
        dueDate_.set_value(heading.due_date);
        discountDate_.set_value(heading.dis_date);
        discountAmount_.set_value(heading.dis_amt);
    }

    // Writes back the same seven members that showHeading() displays. The two must stay in step: a
    // field that is shown but not written here would lose the user's change.
    void onHeading(Heading& heading) override
    {
        // Blanks around the number are dropped so that they do not become part of it.
        heading.docnum = invoice_.get_value().trimmed();
        heading.notes = notes_.get_value();
        heading.inv_date = invoiceDate_.get_value();
        heading.trandt = tranDate_.get_value();
        heading.due_date = dueDate_.get_value();
        heading.dis_date = discountDate_.get_value();
        heading.dis_amt = discountAmount_.get_value();
    }

    // Members are initialised in the order of their declaration, so a panel has to stand above the
    // fields that are added to it.
    Panel& left_ = details().column();
    txt& invoice_ = left_.add<invoice_number>().required();
    txt& notes_ = left_.add<txt>("Notes").like(tran::notes).upper();
    date_calendar& invoiceDate_ = left_.add<date_calendar>("Invoice Date");
    date_calendar& tranDate_ = left_.add<date_calendar>("Transaction Date");
    Panel& right_ = details().column();
    date_calendar& dueDate_ = right_.add<date_calendar>("Due Date");
    date_calendar& discountDate_ = right_.add<date_calendar>("Discount Date").optional();
    txtnumeric& discountAmount_ = right_.add<txtnumeric>("Discount Amount", "99999999.99");
};

class ap_recurrent_inv_edit_edit : public ap_lines_edit {
public:
    using ap_lines_edit::ap_lines_edit;

private:
    void onFormLoadBizObj() override { addBizObj<InvoiceAPR>(); }

    void showHeading(const Heading& heading) override
    {
        // An entry without discount days is shown as 0. Since onHeading() writes the field's
        // integer back, saving such an entry turns the absent value into 0.
        discountDays_.set_value(heading.dis_days.value_or(0));
        discountAmount_.set_value(heading.dis_amt);
    }

    // Sets two members and leaves the others as they were passed in, unlike the entry screens,
    // which assign the whole heading.
    void onHeading(Heading& heading) override
    {
        heading.dis_days = discountDays_.integer();
        heading.dis_amt = discountAmount_.get_value();
    }

    Panel& terms_ = details().column();
    txtnumeric& discountDays_ = terms_.add<txtnumeric>("Discount Days", "999").canBeNegative(false);
    txtnumeric& discountAmount_ = terms_.add<txtnumeric>("Discount Amount", "99999999.99");
};

const FormClass<ap_inv_edit_edit, Record> posted{"ap_inv_edit_edit"};
// ap_recurrent_inv_edit gives this same name as a string to its list, so a change of name has to
// be made in both places.
const FormClass<ap_recurrent_inv_edit_edit, Record> recurrent{"ap_recurrent_inv_edit_edit"};

}  // namespace
}  // namespace talvo
