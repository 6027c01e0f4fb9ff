// The posting register and the inquiry.
#include "books/mods/m_invoice_ar.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Defines two print forms that send the user's choices to InvoiceAR and return its cursor for the
// report. Fields added to filter() become part of the condition from createExpr, while those added
// to page() are read one by one and passed as arguments. Values set on the ReportManager go to the
// report under their names. The inquiry also switches its layout with the report type, and that
// layout decides the order of the rows.
class ar_report_register : public app_frm_data_print {
public:
    ar_report_register()
        : app_frm_data_print({.caption = "Print - A/R Posting Register", .area = Area::AR, .layout = "ArRegister.frx"})
    {
        dates_.to.remembered(false);
    }

private:
    Cursor onGetReportCursor(ReportManager& manager) override
    {
        // The choices are passed twice: here by name for the report, and below as the condition
        // that selects the rows.
        manager.set("BegOwn", owners_.from.value()).set("EndOwn", owners_.to.value());
        manager.set("BegCal", dates_.from.get_valueAsChar()).set("EndCal", dates_.to.get_valueAsChar());
        manager.set("InvNum", invoice_.value()).set("GlNum", account_.value()).set("Unit", unit_.value());
        manager.set("AppTyp", type_.get_type());
        return invoices_.getReport_Register(filter().createExpr());
    }

    InvoiceAR& invoices_ = addBizObj<InvoiceAR>();
    // Not read anywhere, but its initialiser is what adds the company to the filter; without this
    // member the condition would be lost.
    [[maybe_unused]] lookup::company& company_ = filter().exact<lookup::company>(tran::comp);
    // The filter's fields are created in the order of these members, so moving a member moves its
    // field.
    Range<lookup::owner> owners_ = filter().range<lookup::owner>("Owner", tran::reference);
    invoice_number& invoice_ = filter().matching<invoice_number>("Invoice", tran::docnum);
    lookup::gl& account_ = filter().exact<lookup::gl>("G/L Account", tran::glnum);
    lookup::unit& unit_ = filter().exact<lookup::unit>(tran::lease);
    Range<date_calendar> dates_ = filter().range<date_calendar>("Transaction Date", tran::trandt);
    invoice_type& type_ = filter().exact<invoice_type>(invoice_type::prompt, tran::doctype, invoice_type::Of::AR);
};

class ar_report_inquiry : public app_frm_data_print {
public:
    ar_report_inquiry()
        : app_frm_data_print({.caption = "Print - A/R Inquiry Report", .area = Area::AR, .layout = layouts[0]})
    {
        // No reference is kept to these three, since their values are needed only through
        // createExpr.
        filter().exact<lookup::company>(tran::comp);
        filter().range<lookup::owner>("Owner", tran::reference);
        filter().exact<lookup::unit>(tran::lease);
        ageDate_ = &page().add<date_calendar>("Date For Aging");
        endDate_ = &page().add<date_calendar>("Ending Transaction Date");
        type_ = &page().add<opt>("Report Type").options({"Detail", "Summary", "Summary (By Unit)", "Company Totals"});
        // The option counts from 1 and the array from 0: "Summary" is 2 and selects layouts[1],
        // "Arinq_s.frx".
        type_->onChange([this] { cReportName = layouts[type_->get_value() - 1]; });
        includeZero_ = &page().add<chk>("List Zero Balance Invoices").remembered();
    }

private:
    // Must stay in the order of the report type's options, with the detail layout first, because
    // onGetReportCursor recognises it by that position.
    static constexpr const char* layouts[]{"Arinq_d.frx", "Arinq_s.frx", "Arinq_u.frx", "Arinq_c.frx"};

    void onAfterFormCreated() override
    {
        // With no company set, the box is ticked whatever it held before; the user can still clear
        // it.
        if (cCompany.isEmpty()) includeZero_->set_value(true);
    }

    Cursor onGetReportCursor(ReportManager& manager) override
    {
        manager.set("AgeDate", ageDate_->value()).set("EndDate", endDate_->value());
        // Detail lists by invoice date; both summaries and the company totals need their rows by
        // unit.
        const InquiryOrder order = cReportName == layouts[0] ? InquiryOrder::ByInvoiceDate : InquiryOrder::ByUnit;
        return invoices_.getReport_Inquiry(filter().createExpr(), includeZero_->get_value(), ageDate_->get_value(),
                                           endDate_->get_value(), order);
    }

    InvoiceAR& invoices_ = addBizObj<InvoiceAR>();
    date_calendar* ageDate_;
    date_calendar* endDate_;
    opt* type_;
    chk* includeZero_;
};

const FormClass<ar_report_register> registerForm{"ar_report_register"};
const FormClass<ar_report_inquiry> inquiryForm{"ar_report_inquiry"};

}  // namespace
}  // namespace talvo
