// Finding, changing and deleting invoices to owners and customers, and what was applied to them.
#include "books/mods/m_invoice_ar.h"
#include "screens/receivables/sales_line.h"
#include "screens/trade/trade_inv_edit.h"
#include "screens/trade/trade_inv_edit_edit.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Provides a list of receivables invoices and a dialog, built from one row's Record, that changes
// a single invoice. Each screen adds its own InvoiceAR object and passes the same receivables
// description to its base class. In the dialog, showHeading fills the fields from a Heading and
// onHeading writes them back, while line_ handles the item being edited.
class ar_inv_edit : public trade_inv_edit {
public:
    ar_inv_edit() : trade_inv_edit({.caption = "A/R Invoice Edit", .area = Area::AR}, receivables)
    {
        grdSummary.column("Amount", view::invtot);
        grdSummary.column("Balance", view::invbal);
        // Company is the second key, so invoices with the same date keep a definite order among
        // companies.
        grdSummary.column("Tran Date", tran::trandt).thenBy({tran::comp});
        grdSummary.column("Due Date", tran::due_date).thenBy({tran::comp});
    }

private:
    void onFormLoadBizObj() override { addBizObj<InvoiceAR>(); }
};

class ar_inv_edit_edit : public trade_inv_edit_edit {
public:
    explicit ar_inv_edit_edit(const Record& row)
        : trade_inv_edit_edit({.caption = "Edit A/R Invoice", .area = Area::AR}, receivables, row)
    {
        // The description follows the chosen account, and the level can be used only while that
        // account has a row.
        line_.onAccountChosen = [this] {
            line_.description.set_value(line_.account.get_description());
            line_.level.isActive(line_.account.row() != nullptr);
        };
    }

private:
    void onFormLoadBizObj() override { addBizObj<InvoiceAR>(); }
    // The number is checked first; if it may not be changed, validateInput is not run.
    bool formValid() override { return mayRenumber(invoice_.get_value()) && validateInput(); }
    void onResetInputItems() override { line_.clear(); }

    void onItemEdit(const Record& line) override
    {
        line_.prepareFor(line);
        trade_inv_edit_edit::onItemEdit(line);
    }

    void showHeading(const Heading& heading) override
    {
        // The limit is raised before the value is set, so a stored number longer than the usual
        // limit still fits: with a limit of 10 and a number of 14 characters, the field takes 14.
        invoice_.length(std::max<int>(longestSalesNumber, heading.docnum.size())).set_value(heading.docnum);
        invoiceDate_.set_value(heading.inv_date);
        tranDate_.set_value(heading.trandt);
        dueDate_.set_value(heading.due_date);
        line_.clear();
    }

    void onHeading(Heading& heading) override
    {
        // Writes back the same four values that showHeading displays; whatever else the heading
        // carries is left as it came.
        heading.docnum = invoice_.get_value().trimmed();
        heading.inv_date = invoiceDate_.get_value();
        heading.trandt = tranDate_.get_value();
        heading.due_date = dueDate_.get_value();
    }

    Panel& left_ = details().column();
    txt& invoice_ = left_.add<invoice_number>().required();
    date_calendar& invoiceDate_ = left_.add<date_calendar>("Invoice Date");
    Panel& right_ = details().column();
    date_calendar& tranDate_ = right_.add<date_calendar>("Transaction Date");
    date_calendar& dueDate_ = right_.add<date_calendar>("Due Date").optional();
    SalesLine line_{*this, "9999999.99"};
};

const FormClass<ar_inv_edit> list{"ar_inv_edit"};
const FormClass<ar_inv_edit_edit, Record> dialog{"ar_inv_edit_edit"};

}  // namespace
}  // namespace talvo
