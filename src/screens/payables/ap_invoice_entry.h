// What entering a vendor's invoice and entering a recurrent one have in common: the vendor, the discount terms and the
// lines. The screens add the rest of the heading.
#pragma once

#include "books/mods/m_invoice_ap.h"
#include "ui/templates/invoice_add.h"
#include "ui/templates/posting_fields.h"

namespace talvo {

/// Asks about a number that the vendor has had before, unless the installation does not want that.
bool confirmInvoiceNumber(const frm& form, InvoiceAP& invoices, const QString& vendor, const QString& docnum);

/// The question about a number used before is asked as the number is left, when the type letter that follows it is
/// usually not typed yet; so it is asked again at saving for a number, letter or vendor that has changed since.
class InvoiceNumberQuestion {
public:
    bool whenLeft(const frm& form, InvoiceAP& invoices, const QString& vendor, const QString& docnum);
    bool atSave(const frm& form, InvoiceAP& invoices, const QString& vendor, const QString& docnum);

private:
    std::pair<QString, QString> accepted_;  ///< The vendor and the number last accepted.
};

class ap_invoice_entry : public invoice_add {
public:
    explicit ap_invoice_entry(const FormOptions& options);

    /// For the vendor file, when it has saved the vendor that this screen's "New Vendor" asked for.
    void takeNewVendor(const QString& number);

protected:
    InvoiceAP& invoices() const { return document<InvoiceAP>(); }
    /// The letter that gives the invoice its 1099 box.
    txt& addInvoiceType(const QString& letters, const QString& hint);
    /// "Discount Days" and "Discount Amount".
    void addDiscountTerms();

    void onNewInvoice() override { company_.mySetFocus(); }
    void onHeading(Heading& heading) override;
    bool onBeforeItemAdd() override;
    void onItemEdit(const Record& line) override;
    void onResetInputItems() override;
    void onItemActionComplete(ItemAction action) override;
    void keyPressEvent(QKeyEvent* event) override;

    Panel& headingRow_ = heading().section("Will be applied to each Posting").row();
    Panel& left_ = headingRow_.column();
    Panel& right_ = headingRow_.column();
    lookup::company& company_ = left_.add<lookup::company>().remembered();
    lookup::vendor& vendor_;
    txtnumeric* discountDays_ = nullptr;
    txtnumeric* discountAmount_ = nullptr;
    ExpenseLine line_{*this};
    txtnumeric& totalInvoiceAmount_ = totals().amount("Invoice Total");

private:
    void offerNewVendor();
    void vendorChosen();
    bool confirmAccountOfUnit();

    cmd* newVendor_ = nullptr;
};

}  // namespace talvo
