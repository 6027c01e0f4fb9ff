// Changing one G/L document, quick check or revenue check, or one recurrent entry.
#include "books/mods/m_invoice_rec.h"
#include "catalogue/accounts.h"
#include "screens/transactions/journal_fields.h"
#include "ui/screen.h"
#include "ui/templates/invoice_edit.h"

namespace talvo {
namespace {

// The template calls the overridden hooks. Those that call invoice_edit's version add to its step,
// so that call has to stay.
class trans_inv_edit_edit : public invoice_edit {
public:
    explicit trans_inv_edit_edit(const Record& row, const QString& caption = "Edit G/L Transaction")
        : invoice_edit({.caption = caption}, row)
    {
        line_.onAccount = [this](const QString& glnum) {
            if (account::isRevenue(glnum)) line_.cd.set_value(side::credit);
            // Account numbers are compared as text: "71500" lies within the bounds, and so does
            // the shorter "7200", while "76001" does not. An account that meets neither test
            // leaves the side as it was.
            if (account::isProductionTax(glnum) || (glnum >= "71000" && glnum <= "76000"))
                line_.cd.set_value(side::debit);
            line_.description.set_value(descriptionFor(line_.account.get_description()));
        };
        line_.price.onChange([this] { line_.take(extendSale(line_.sale())); });
    }

protected:
    JournalHeading head_{heading()};

private:
    void onFormLoadBizObj() override { addBizObj<Invoice>(); }
    void showHeading(const Heading& heading) override { head_.show(heading); }
    void onHeading(Heading& heading) override
    {
        // Copied before copyTo overwrites the heading, because the test below compares the typed
        // heading with the loaded one. With a changed type, an empty reference stands.
        const Heading loaded = heading;
        head_.copyTo(heading);
        // A source that has left its file shows as none, and is not to be lost for that.
        if (heading.typ == loaded.typ && heading.reference.isEmpty() && !bDidEnterSource_)
            heading.reference = loaded.reference;
    }
    void onAfterChange(Control& field) override
    {
        // The flag stays set once it is true, so a source that was typed and then emptied counts
        // as entered.
        bDidEnterSource_ |= &field == &head_.source.onFile || &field == &head_.source.freeText;
    }
    bool formValid() override { return head_.company.formValid() && (head_.date.isHidden() || head_.date.formValid()); }
    bool onBeforeItemAdd() override { return invoice_edit::onBeforeItemAdd() && line_.confirmSide(); }
    bool onBeforeItemSave() override { return line_.confirmSide(); }

    void onItemEdit(const Record& line) override
    {
        line_.prepareFor(line);
        // A Btu field opens only when the line already has a figure in it: with a factor of 1.05
        // and a volume of 0, only the factor can be changed.
        line_.btuFactor.enableIt(!line[tran::btu_factor].isZero());
        line_.btuVolume.enableIt(!line[tran::btu_volume].isZero());
        invoice_edit::onItemEdit(line);
    }

    /// An emptied account or unit leaves the line its own.
    void onItemSave(Record& line) override
    {
        // Keeps the values from before the base class saves the input. The status is put back
        // together with the unit, so that the two still match.
        const Record former = line;
        invoice_edit::onItemSave(line);
        if (line[tran::glnum].isEmpty()) line.set(tran::glnum, former[tran::glnum]);
        if (line[tran::lease].isEmpty())
            line.set(tran::lease, former[tran::lease]).set(tran::status, former[tran::status]);
    }

    void onResetInputItems() override
    {
        line_.clear();
        line_.btuFactor.enableIt(false);
        line_.btuVolume.enableIt(false);
    }

    void onItemActionComplete(ItemAction action) override
    {
        invoice_edit::onItemActionComplete(action);
        const Sides sums = addLines({}, *this);
        // The difference is zero for a document in balance. Credits of 150 against debits of 200
        // give -50.
        totals_.show(sums, sums.credits - sums.debits);
    }

    void onInvoiceChanged() override
    {
        dialogs().warn("Invoice has changed");
        release();
    }

    // Built from head_.source, so head_ has to be declared before it.
    JournalLine line_{*this, head_.source, JournalLine::Btu::With};
    JournalTotals totals_{totals()};
    bool bDidEnterSource_ = false;
};

class trans_recurrent_inv_edit_edit : public trans_inv_edit_edit {
public:
    trans_recurrent_inv_edit_edit(const Record& row, bool isUnitOrder)
        : trans_inv_edit_edit(row, "Edit Recurrent G/L Transaction"), isUnitOrder_(isUnitOrder)
    {
        head_.date.hide();
    }

private:
    void onFormLoadBizObj() override { addBizObj<InvoiceREC>().isUnitOrder = isUnitOrder_; }

    const bool isUnitOrder_;
};

const FormClass<trans_inv_edit_edit, Record> posted{"trans_inv_edit_edit"};
// The recurrent list opens the form by this name and passes the entry and the unit order, in the
// order of these type arguments.
const FormClass<trans_recurrent_inv_edit_edit, Record, bool> recurrent{"trans_recurrent_inv_edit_edit"};

}  // namespace
}  // namespace talvo
