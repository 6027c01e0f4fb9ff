// Entering a vendor's invoice or credit memo.
#include "screens/payables/ap_invoice_entry.h"

#include "screens/trade/application_dialogs.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Adds the invoice number, dates, notes and discount percentage to the common entry form, and
// hooks into its steps: heading, check before saving, posting, and a discount entry after saving.
class ap_inv_add : public ap_invoice_entry {
public:
    /// `scan`, the index row of a scanned invoice, gives the company, the vendor and the number.
    explicit ap_inv_add(Record scan)
        : ap_invoice_entry({.caption = "Add A/P Invoices", .area = Area::AP, .layout = "Ap_Daily.frx"}),
          scan_(std::move(scan))
    {
        creditFlag_.hide();
        invoice_
            .onValid([this] {
                // A blank number passes here so that the user can leave the field. The question
                // about a number needs the vendor, which is therefore to be chosen first.
                return isBlank(invoice_.get_value()) ||
                       numberQuestion_.whenLeft(*this, invoices(), vendor_.get_validvalue(), docnum());
            })
            .onChange([this] {
                // The flag is judged only while no type letter is chosen, when docnum is the bare
                // number.
                if (type_.get_value().isEmpty()) creditFlag_.setVisible(invoices().isCreditInv(docnum()));
            });
        invoiceDate_.onChange([this] {
            dueDate_.set_value(invoices().getDueDate(cCompany, vendor_.get_validvalue(), invoiceDate_.get_value()));
        });
        addDiscountTerms();
        discountPercent_ = &right_.add<txtnumeric>("Discount Percentage", "99").canBeNegative(false);
        discountPercent_->onChange([this] { percentEntered(); });
        right_.beside().note("%");
        postTo_.choice.onChange([this] { line_.follow(postTo_); });
    }

private:
    void onFormLoadBizObj() override { addBizObj<InvoiceAP>(); }

    void onAfterFormCreated() override
    {
        ap_invoice_entry::onAfterFormCreated();
        // Without a scanned invoice the record lacks this field and the form starts empty. The
        // number is filled in last because its check reads the vendor.
        if (!scan_.has(tran::docnum)) return;
        company_.set_value(scan_[tran::comp].trimmed());
        vendor_.set_value(scan_[tran::reference].trimmed());
        invoice_.set_value(scan_[tran::docnum].trimmed());
    }

    void onNewInvoice() override
    {
        invoice_.clear();
        creditFlag_.hide();
        ap_invoice_entry::onNewInvoice();
    }

    void onHeading(Heading& heading) override
    {
        ap_invoice_entry::onHeading(heading);
        const int days = discountDays_->integer();
        heading.docnum = docnum();
        heading.notes = notes_.get_value();
        heading.inv_date = invoiceDate_.get_value();
        heading.due_date = dueDate_.get_value();
        heading.trandt = tranDate_.get_value();
        // Zero days stands for no discount terms and stores the marker date. Otherwise the days
        // count from the invoice date set above: 10 days from March 1 gives March 11.
        heading.dis_date = days == 0 ? noDiscountDate : heading.inv_date.addDays(days);
    }

    bool onBeforeSave() override
    {
        // The number is checked again here, since the vendor or the type may have changed after
        // the field was left.
        if (!numberQuestion_.atSave(*this, invoices(), vendor_.get_validvalue(), docnum())) {
            invoice_.mySetFocus();
            return false;
        }
        return postTo_.prepare(invoices());
    }
    int post() override { return invoices().addInvoiceToBalance(); }

    /// A percentage is a discount that is taken at once.
    void onAfterSave() override
    {
        // Runs after saving because the discount entry refers to the id of the posted invoice. A
        // total of 1250.00 at 2 percent proposes 25.00, rounded to two places. Declining the
        // dialog adds no entry, and the invoice stays posted.
        const Decimal percent = discountPercent_->get_value();
        if (percent.isZero()) return;
        const Decimal total = totalInvoiceAmount_.get_value();
        Record discount = invoices().newInvoiceJE(postedInvId, DocType::Discount);
        discount.set(tran::lease, line_.unit.get_validvalue());
        if (const auto entered = askApplication(payables, "ADD", discount, total, divide(total * percent, 100, 2)))
            invoices().addInvoiceJE(*entered);
    }

    Cursor onGetReportCursor(ReportManager&) override { return invoices().getReport_InvoiceRegister(); }
    /// The register is headed by the company of its rows, which need not be the last one chosen.
    QString reportCompany() override { return {}; }

    // The type letter becomes part of the number: 4711 with type R is stored as 4711R. Every check
    // and the heading use this form.
    QString docnum() const { return invoice_.get_value().trimmed() + type_.get_value(); }

    /// A percentage stands in place of the terms. Passing over an empty one leaves them as they were typed.
    void percentEntered()
    {
        // With 2 entered, days and amount are emptied and closed, so the invoice is not given both
        // kinds of discount. With zero they are opened again and not cleared.
        const bool given = discountPercent_->get_value() > 0;
        for (txtnumeric* term : {discountDays_, discountAmount_}) {
            if (given) term->clear();
            term->enableIt(!given);
        }
    }

    const Record scan_;
    InvoiceNumberQuestion numberQuestion_;
    txt& invoice_ = left_.add<invoice_number>().length(longestInvoiceNumber).required();
    QLabel& creditFlag_ = left_.beside().heading("(Credit)");
    txt& type_ = addInvoiceType("RSAO", "(R=Rental / S=Service / A=Attorney / O=Other / Blank)");
    txt& notes_ = left_.add<txt>("Notes").like(tran::notes).upper();
    PostTo postTo_{left_};
    date_calendar& invoiceDate_ = right_.add<date_calendar>("Invoice Date").flagged();
    date_calendar& dueDate_ = right_.add<date_calendar>("Due Date");
    date_calendar& tranDate_ = right_.add<date_calendar>("Transaction Date").flagged();
    // A pointer set in the constructor, because the field is added after the discount terms,
    // whereas the members with initialisers are added before the constructor's body runs.
    txtnumeric* discountPercent_ = nullptr;
};

const FormClass<ap_inv_add, Record> form{"ap_inv_add"};

}  // namespace
}  // namespace talvo
