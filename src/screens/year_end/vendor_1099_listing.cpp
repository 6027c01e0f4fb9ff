// Print - 1099 Transaction Listing: a tax year's payables postings of a company's vendors, to trace each 1099 total
// to its rows; or only the adjustments of those totals.
#include "books/mods/m_invoice_ap.h"
#include "ui/screen.h"

namespace talvo {
namespace {

class report_1099vendor_listing : public app_frm_data_print {
public:
    report_1099vendor_listing()
        : app_frm_data_print({.caption = "Print - 1099 Transaction Listing", .area = Area::AP, .layout = "ven1099list"})
    {
        taxYear_.set_value(QString::number(today().year()));
        page().note("*New*");
    }

private:
    // Company and vendor range come from filter(), while the year and the adjustment check sit on
    // page() and are worked in here by hand. BegVen and EndVen hand the chosen vendor range to the
    // layout.
    Cursor onGetReportCursor(ReportManager& variables) override
    {
        variables.set("BegVen", vendors_.from.value()).set("EndVen", vendors_.to.value());
        const int year = taxYear_.get_value().trimmed().toInt();
        const bool adjustments = adjustmentsOnly_.get_value();
        cReportName = adjustments ? "ven1099adjlist" : "ven1099list";
        // A tax year is the whole calendar year by transaction date: 2021 runs from 1 January to
        // 31 December 2021.
        const Condition inYear = within(tran::trandt, QDate(year, 1, 1), QDate(year, 12, 31));
        return invoices_.getTran_Listing_1099(filter().createExpr() && inYear, adjustments);
    }

    InvoiceAP& invoices_ = addBizObj<InvoiceAP>();
    txt& taxYear_ = page().remembered().add<txt>("Tax Year", 4).picture("9999");
    lookup::company& company_ = filter().exact<lookup::company>(tran::comp).optional();
    Range<lookup::vendor> vendors_ = filter().range<lookup::vendor>("Vendor", tran::reference);
    // Not remembered, unlike the year, so the form opens on the full listing even after a run for
    // adjustments.
    chk& adjustmentsOnly_ = page().add<chk>("Adjustment Report").remembered(false);
};

const FormClass<report_1099vendor_listing> form{"report_1099vendor_listing"};

}  // namespace
}  // namespace talvo
