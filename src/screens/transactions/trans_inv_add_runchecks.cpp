// Entering a purchaser's run check: revenue lines, gas priced by its heat, and the taxes on each.
#include "screens/transactions/trans_inv_add.h"

#include "ui/screen.h"

namespace talvo {
namespace {

// Asks for one tax at a time on a stored revenue line. extendTax turns base and rate into a
// description and an amount, both still open to correction. The dialog adds nothing itself: the
// run check screen adds the line and has fill() supply its values.
class trans_runtax : public frm_dialog {
public:
    explicit trans_runtax(const Record& revenue) : frm_dialog({.caption = "Compute Tax"}), revenue_(revenue)
    {
        bClosable = false;
        cCompany = revenue[tran::comp];
        cmdOk.caption("Save");
        cmdCancel.caption("Close");
        about_.note("Company - " + cCompany);
        about_.note("G/L - " + revenue[tran::glnum] + ' ' + revenue[item::gldesc]);
        about_.note("Unit - " + revenue[tran::lease] + ' ' + revenue[item::leasedesc]);
        about_.heading("$ " + revenue[tran::gltranamt].toString(2));
        level_.set_value(revenue[tran::status]);
        // Worked out when the base changes; the rate stands above it in the dialog and is read at
        // that moment.
        base_.onChange([this] {
            const Extension tax = extendTax(revenue_, base_.get_value(), rate_.get_value());
            description_.set_value(tax.desc);
            amount_.set_value(tax.amount);
        });
    }

    /// The fields keep the last tax, less its amount.
    bool askTax()
    {
        amount_.clear();
        account_.mySetFocus();
        return run();
    }

    // Unit, production date and product type come from the revenue, so the tax stays tied to the
    // same production. Account, side, status, description and amount are the dialog's own.
    void fill(Record& line) const
    {
        line.set(tran::glnum, account_.get_validvalue()).set(tran::cd, cd_.get_value());
        line.set(tran::desc, description_.get_value()).set(tran::status, level_.get_value());
        line.set(tran::gltranamt, amount_.get_value()).set(tran::lease, revenue_[tran::lease]);
        line.set(tran::proddt, revenue_[tran::proddt]).set(tran::prod, revenue_[tran::prod]);
    }

private:
    // Runs while the members are still being initialized, so tax_ has to stay declared ahead of
    // the fields made here.
    txt& addLetter(const QString& label, const QString& letters, const QString& first, const QString& hint)
    {
        txt& field = tax_.add<txt1char>(label, letters).initially(first).required();
        tax_.beside().note(hint);
        return field;
    }

    const Record revenue_;
    Panel& about_ = body().section("Revenue");
    Panel& tax_ = body().section("Tax");
    lookup::gl& account_ = tax_.add<lookup::gl>("Tax G/L Account").between("50000", "59999");
    QLabel& hint_ = tax_.note("(normally a 5xxxx GL number)");
    txt& cd_ = addLetter("C/D", "CD", side::debit, "(C/D)");
    status& level_ = tax_.add<status>();
    txtnumeric& rate_ = tax_.add<txtnumeric>("Tax Rate", "9.99999999").canBeNegative(false);
    txt& base_ = addLetter("Tax Based On", "GVM", taxBase::gross, "(Gross/Volume/MMBTU)");
    txt& description_ = tax_.add<txt>("Description", 30);
    cntcalculator& amount_ = tax_.add<cntcalculator>("Amount", "9999999.99");
};

// Adds heat and taxes to the general entry screen. Answering Y to "Compute Tax" stores the revenue
// line first, then opens the tax dialog on it, and each tax becomes a further line of the same
// document.
class trans_inv_add_runchecks : public trans_inv_add {
public:
    trans_inv_add_runchecks()
        : trans_inv_add({.caption = "Run Checks Entry", .layout = "Tran_Day.frx"}, JournalLine::Btu::With)
    {
        line_.prodType.onChange([this] {
            enableForLine();
            // Any product but gas loses its heat, or sale() would still pass on an MMBTU volume
            // left from before.
            if (line_.prodType.get_value() == product::gas) return;
            line_.btuFactor.clear();
            line_.btuVolume.clear();
        });
        taxYN_.onChange([this] {
            if (taxYN_.get_value() == flag::yes) computeTax();
        });
    }

private:
    void glChange(const QString& glnum) override
    {
        // The base goes first to propose side and description; the fields of this screen then
        // follow the account.
        trans_inv_add::glChange(glnum);
        enableForLine();
    }

    // The sale is extended whole, without the sharing among units that the base applies.
    Extension priced() override { return extendSale(line_.sale()); }
    void onAfterItemEdit(const Record&) override { enableForLine(); }
    // While addingTax_ is set, the line being stored takes its values from the dialog; otherwise
    // from the inputs.
    void onItemSave(Record& line) override { addingTax_ ? addingTax_->fill(line) : trans_inv_add::onItemSave(line); }

    void enableForLine()
    {
        // Revenue from gas opens the BTU fields and the tax question; revenue from oil opens the
        // question alone.
        const bool isGas = line_.isRevenue() && line_.prodType.get_value() == product::gas;
        line_.btuFactor.enableIt(isGas);
        line_.btuVolume.enableIt(isGas);
        taxYN_.enableIt(line_.isRevenue());
    }

    /// Adds or saves the line in the inputs. Nothing when it is refused.
    std::optional<Record> storeLine()
    {
        // With three lines in the document, an add must lead to four and an edit must leave three.
        const int expected = document().itemCount() + (bItemEditMode ? 0 : 1);
        bItemEditMode ? itemSave() : itemAdd();
        // A refusal shows in one of two ways: the screen is still in edit mode, or the count is
        // not the expected one.
        if (bItemEditMode || document().itemCount() != expected) return std::nullopt;
        // Read back from the document by the id of the current grid row, with the company added
        // because the dialog shows it.
        return document().getInvoiceItem((*itemsN.current())[item::item_id]).set(tran::comp, cCompany);
    }

    void computeTax()
    {
        const std::optional<Record> revenue = storeLine();
        if (!revenue) return;
        // One dialog serves the whole loop, which is how a second tax starts from the fields of
        // the first.
        trans_runtax dialog(*revenue);
        while (dialog.askTax()) {
            // Puts the pointer back to null at the end of each turn, even on break or an
            // exception. Left set, it would have the next ordinary line filled from a dialog that
            // no longer exists.
            const QScopedValueRollback<const trans_runtax*> adding(addingTax_, &dialog);
            // Reaches onItemSave, where the dialog fills the new line.
            itemAdd();
            if (!dialogs().ask("Would you like to Add another tax?")) break;
        }
        // Not on to "Add Line", where one more Enter would add the revenue twice.
        QTimer::singleShot(0, this, [this] { line_.account.mySetFocus(); });
    }

    txt& taxYN_ = line_.lastColumn().add<txt1char>("Compute Tax", "YN").initially(flag::yes);
    const trans_runtax* addingTax_ = nullptr;
};

const FormClass<trans_inv_add_runchecks> form{"trans_inv_add_runchecks"};

}  // namespace
}  // namespace talvo
