// The requests for the posting register, the cash requirements and the aged inquiry.
#include "books/mods/m_invoice_ap.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Holds the business object and the company and vendor filters that the three reports share. A
// derived report adds its own conditions and overrides onGetReportCursor(), which hands values to
// the layout and returns the rows.
class ap_report : public app_frm_data_print {
protected:
    ap_report(const QString& title, const QString& layout)
        : app_frm_data_print({.caption = "Print - A/P " + title, .area = Area::AP, .layout = layout})
    {
    }

    // Base members are initialised before those of a derived class, so the company and vendor
    // conditions are added ahead of the report's own.
    InvoiceAP& invoices_ = addBizObj<InvoiceAP>();
    lookup::company& company_ = filter().exact<lookup::company>(tran::comp);
    Range<lookup::vendor> vendors_ = filter().range<lookup::vendor>("Vendor", tran::reference);
};

class ap_report_register : public ap_report {
public:
    // The end of the date range is not carried over to the next use, so an old date does not
    // quietly cut off newer postings.
    ap_report_register() : ap_report("Posting Register", "ApRegister.frx") { dates_.to.remembered(false); }

private:
    Cursor onGetReportCursor(ReportManager& variables) override
    {
        // Chosen anew at each run, so clearing the box brings back the plain layout after a run
        // with notes.
        cReportName = withNotes_.get_value() ? "ApRegister_notes.frx" : "ApRegister.frx";
        // These variables tell the layout what was asked for; the rows themselves are selected by
        // the filter expression below. A new condition therefore needs its field in the filter
        // and, if it is to be printed, a variable here.
        variables.set("BegVen", vendors_.from.value())
            .set("EndVen", vendors_.to.value())
            .set("Invoice", invoice_.value())
            .set("GL", account_.value())
            .set("Unit", unit_.value())
            .set("Notes", notes_.value())
            .set("AppTyp", type_.get_type())
            .set("BegDate", dates_.from.get_valueAsChar())
            .set("EndDate", dates_.to.get_valueAsChar());
        return invoices_.getReport_Register(filter().createExpr());
    }

    invoice_number& invoice_ = filter().matching<invoice_number>("Invoice", tran::docnum);
    lookup::gl& account_ = filter().exact<lookup::gl>("G/L Account", tran::glnum).optional();
    lookup::unit& unit_ = filter().exact<lookup::unit>(tran::lease);
    Range<date_calendar> dates_ = filter().range<date_calendar>("Transaction Date", tran::trandt);
    invoice_type& type_ = filter().exact<invoice_type>(tran::doctype);
    txt& notes_ = filter().matching<txt>("Notes", tran::notes).upper();
    chk& withNotes_ = page().add<chk>("Include Notes on the Report").remembered();
};

class ap_report_cashreq : public ap_report {
public:
    ap_report_cashreq() : ap_report("Cash Requirements", "ApCashReg.frx") {}

private:
    Cursor onGetReportCursor(ReportManager& variables) override
    {
        variables.set("DueDate", due_.value());
        return invoices_.getReport_CashReq(filter().createExpr());
    }

    // The date itself is included: with 31 March, an invoice due that day is listed and one due on
    // 1 April is not.
    date_calendar& due_ = filter().atMost<date_calendar>("Due Date For Invoices", tran::due_date).remembered(false);
};

class ap_report_inquiry_oe : public ap_report {
public:
    ap_report_inquiry_oe() : ap_report("Inquiry Report *", "Apinq_d.frx") {}

private:
    Cursor onGetReportCursor(ReportManager& variables) override
    {
        constexpr const char* layouts[]{"Apinq_d.frx", "Apinq_s.frx", "Apinq_c.frx"};
        // The option's value counts from 1 and the array from 0, so "Detail" (1) takes the first
        // layout and "Company Totals" (3) the last. The value must lie between 1 and 3 to stay
        // within the array.
        cReportName = layouts[type_.get_value() - 1];
        variables.set("AgeDate", ageDate_.value()).set("EndDate", endDate_.value());
        // The unit, the zero balances and the two dates are not part of the filter expression, so
        // they have to be passed separately.
        return invoices_.getReport_Inquiry_FilterUnitLikeOE(filter().createExpr(), includeZero_.get_value(),
                                                            ageDate_.get_value(), unit_.get_validvalue(),
                                                            endDate_.get_value());
    }

    // The unit sits on the page and not in the filter, so the filter's text does not mention it
    // and it is added by hand.
    QString reportConditions() override
    {
        QStringList conditions{filter().conditionsText()};
        if (!unit_.get_validvalue().isEmpty()) conditions << "Unit: " + unit_.get_validvalue();
        // Removes the empty text of a filter without conditions, which would otherwise leave a
        // leading separator. With unit 12 alone the result is "Unit: 12" and not "; Unit: 12".
        conditions.removeAll({});
        return conditions.join("; ");
    }

    lookup::unit& unit_ = page().add<lookup::unit>().optional().remembered();
    date_calendar& ageDate_ = page().add<date_calendar>("Date For Aging");
    date_calendar& endDate_ = page().add<date_calendar>("Ending Transaction Date");
    // The order of these options must match that of the layouts in onGetReportCursor(), which
    // picks by position.
    opt& type_ = page().add<opt>("Report Type").options({"Detail", "Summary", "Company Totals"});
    chk& includeZero_ = page().add<chk>("List Zero Balance Invoices").remembered();
};

const FormClass<ap_report_register> registerForm{"ap_report_register"};
const FormClass<ap_report_cashreq> cashForm{"ap_report_cashreq"};
const FormClass<ap_report_inquiry_oe> inquiryForm{"ap_report_inquiry_oe"};

}  // namespace
}  // namespace talvo
