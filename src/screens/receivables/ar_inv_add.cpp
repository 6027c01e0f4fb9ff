// Billing an owner or customer.
#include "books/mods/m_invoice_ar.h"
#include "catalogue/cust.h"
#include "screens/receivables/sales_line.h"
#include "ui/screen.h"
#include "ui/templates/invoice_add.h"

namespace talvo {
namespace {

// Takes the heading and lines of a new receivables invoice and passes them to the InvoiceAR
// object. The constructor wires the fields together: the invoice number controls the credit mark,
// the invoice date fills in the due date, and the two tax amounts renew the total. Lines are
// entered through line_, and the total is worked out again after each item action. onHeading
// collects the heading fields for the base class and sets the tax amounts on the InvoiceAR object
// directly.
class ar_inv_add : public invoice_add {
public:
    ar_inv_add() : invoice_add({.caption = "Add A/R Invoices", .area = Area::AR, .layout = "Ar_Daily.frx"})
    {
        dates_.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);  // The spare room is for the owner's name.
        extras_.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        creditFlag_.hide();
        // The mark starts hidden and is decided again at each change of the number, which is
        // trimmed just as onHeading trims it.
        invoice_.onChange([this] { creditFlag_.setVisible(invoices().isCreditInv(invoice_.get_value().trimmed())); });
        unit_.onChange([this] { confirmActiveUnit(unit_); });
        // Sets the due date from company, owner and invoice date, replacing a due date that was
        // typed earlier.
        invoiceDate_.onChange([this] {
            dueDate_.set_value(invoices().getDueDate(cCompany, owner_.get_validvalue(), invoiceDate_.get_value()));
        });
        for (txtnumeric* extra : {&salesTax_, &freight_}) extra->canBeNegative(false).onChange([this] { showTotal(); });
        line_.onAccountChosen = [this] {
            if (usesAccountNames(*this)) line_.description.set_value(line_.account.get_description());
            // Without a valid account there is no unit status to apply, and -1 is passed in its
            // place.
            line_.level.set_status(line_.account.row() ? unit_.get_status() : -1, unit_.get_validvalue());
        };
    }

private:
    InvoiceAR& invoices() const { return document<InvoiceAR>(); }
    void onFormLoadBizObj() override { addBizObj<InvoiceAR>().bUserAddedInvoice = true; }

    void onNewInvoice() override
    {
        salesTax_.clear();
        freight_.clear();
        company_.mySetFocus();
    }

    void onItemEdit(const Record& line) override
    {
        line_.prepareFor(line);
        // Uses the status stored on the line, not that of the unit now chosen, so that editing
        // starts from what the line holds.
        line_.level.set_status(line[tran::status], unit_.get_validvalue());
        invoice_add::onItemEdit(line);
    }

    void onResetInputItems() override { line_.clear(); }
    // Does not depend on which action it was, because showTotal reads the whole balance anew
    // instead of adjusting the old figure.
    void onItemActionComplete(ItemAction) override { showTotal(); }

    void onHeading(Heading& heading) override
    {
        const QString owner = owner_.get_validvalue();
        // The owner is looked up by company and number together; one that is not on file gives an
        // empty type.
        const auto onFile = session().table(cust::table).find(cust::table.name, {cCompany, owner});
        heading = {.comp = cCompany,
                   .typ = onFile ? (*onFile)[cust::code] : QString(),
                   .reference = owner,
                   .docnum = invoice_.get_value().trimmed(),
                   .lease = unit_.get_validvalue(),
                   .trandt = tranDate_.get_value(),
                   .inv_date = invoiceDate_.get_value(),
                   .due_date = dueDate_.get_value()};
        // The heading has no place for these two amounts here, so they travel on the business
        // object.
        invoices().nSTax = salesTax_.get_value();
        invoices().nFTax = freight_.get_value();
    }

    Cursor onGetReportCursor(ReportManager&) override { return invoices().getReport_InvoiceRegister(); }
    /// The register is headed by the company of its rows, which need not be the last one chosen.
    QString reportCompany() override { return {}; }

    void showTotal()
    {
        // Items of 100.00 with sales tax of 8.25 and freight of 5.00 show 113.25.
        total_.set_value(invoices().getInvoiceItemsBalance() + salesTax_.get_value() + freight_.get_value());
    }

    // These references are initialised in the order they are declared, so the row must come before
    // its columns and each column before its fields.
    Panel& headingRow_ = heading().section("Will be applied to each Posting").row();
    Panel& left_ = headingRow_.column();
    lookup::company& company_ = left_.add<lookup::company>().remembered();
    lookup::owner& owner_ = left_.add<lookup::owner>().required().remembered();
    txt& invoice_ = left_.add<invoice_number>().length(longestSalesNumber).required();
    QLabel& creditFlag_ = left_.beside().heading("(Credit)");
    lookup::unit& unit_ = left_.add<lookup::unit>().optional();
    Panel& dates_ = headingRow_.column();
    date_calendar& invoiceDate_ = dates_.add<date_calendar>("Invoice Date").flagged();
    date_calendar& dueDate_ = dates_.add<date_calendar>("Due Date");
    date_calendar& tranDate_ = dates_.add<date_calendar>("Transaction Date").flagged();
    Panel& extras_ = headingRow_.column();
    txtnumeric& salesTax_ = extras_.add<txtnumeric>("Sales Tax", "99999999.99");
    txtnumeric& freight_ = extras_.add<txtnumeric>("Freight Tax", "99999999.99");
    SalesLine line_{*this, "99999999.99"};
    txtnumeric& total_ = totals().amount("Invoice Total");
};

const FormClass<ar_inv_add> form{"ar_inv_add"};

}  // namespace
}  // namespace talvo
