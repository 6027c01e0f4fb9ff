// The listings of the JIB menu: the units' postings, the prepayments, and what is held under the minimum check.
#include "books/ledger/listings.h"
#include "books/mods/m_customers.h"
#include "books/mods/m_doi.h"
#include "screens/jib/interest_report.h"

namespace talvo {
namespace {

// Three print forms that each gather their choices, pick a layout and hand back the rows when the
// report asks for them in onGetReportCursor. The first and the last keep the layout in cReportName
// and set it twice over: once the form is created, so that it agrees with the check box as it then
// stands, and again on each change of that box. The prepayment form has one fixed layout and takes
// its ranges from the base class. The forms differ in how they narrow the rows: the first passes a
// filter expression, the others pass parameters.
class jib_reports_tranbyunit : public app_frm_data_print {
public:
    jib_reports_tranbyunit()
        : app_frm_data_print({.caption = "Print - Transaction By Unit", .area = Area::JIB, .layout = "TranUnitA.frx"})
    {
        // Dates and accounts are not carried over from the last use of the form; the accounts are
        // proposed anew instead.
        dates_.from.remembered(false);
        dates_.to.remembered(false);
        accounts_.from.anyType().remembered(false);
        accounts_.to.anyType().remembered(false);
        // The proposal is made only when both ends are empty. One filled end is enough to keep the
        // user's range when the company changes.
        company_.onChange([this] {
            if (accounts_.from.get_value().isEmpty() && accounts_.to.get_value().isEmpty()) proposeAccounts();
        });
        onePerPage_.onChange([this] { chooseLayout(); });
    }

private:
    void onAfterFormCreated() override
    {
        // A company may already be set when the form opens, so the accounts are proposed here
        // without waiting for a change.
        if (!cCompany.isEmpty()) proposeAccounts();
        chooseLayout();
    }

    /// From the first revenue account to the last billable expense.
    void proposeAccounts()
    {
        accounts_.from.set_value("30000");
        accounts_.to.set_value("75999");
    }

    void chooseLayout() { cReportName = onePerPage_.get_value() ? "TranUnitB.frx" : "TranUnitA.frx"; }

    Cursor onGetReportCursor(ReportManager& manager) override
    {
        // These values only tell the report which bounds were chosen. The rows are narrowed
        // separately, by the filter expression passed below.
        manager.set("Bunit", units_.from.value()).set("Eunit", units_.to.value());
        manager.set("GLbeg", accounts_.from.value()).set("GLend", accounts_.to.value());
        manager.set("Bdate", dates_.from.get_valueAsChar()).set("Edate", dates_.to.get_valueAsChar());
        return getReport_TranByUnit(session(), filter().createExpr());
    }

    lookup::company& company_ = filter().exact<lookup::company>(tran::comp);
    Range<date_calendar> dates_ = filter().range<date_calendar>("Transaction Date", tran::trandt);
    Range<lookup::gl> accounts_ = filter().range<lookup::gl>("G/L Number", tran::glnum);
    Range<lookup::unit> units_ = filter().range<lookup::unit>("Unit Number", tran::lease);
    chk& onePerPage_ = page().add<chk>("Print One Unit Per Page").remembered();
};

class jib_reports_prepay : public interest_report {
public:
    jib_reports_prepay() : interest_report("Print - Prepayment Report", "Prepay.frx") {}

private:
    Cursor onGetReportCursor(ReportManager&) override
    {
        // The check box goes to the query as an argument; no row is dropped here.
        return interests_.getReport_Prepay(ranges(), includeZero_.get_value());
    }

    DOI& interests_ = addBizObj<DOI>();
    chk& includeZero_ = page().add<chk>("Include Owners With Zero Prepay Balance").remembered();
};

class jib_reports_minchecksummary : public app_frm_data_print {
public:
    jib_reports_minchecksummary()
        : app_frm_data_print(
              {.caption = "Print - Minimum Check Withhold Summary", .area = Area::JIB, .layout = "MinCkSum.frx"})
    {
        coTot_.onChange([this] { chooseLayout(); });
    }

private:
    void onAfterFormCreated() override { chooseLayout(); }
    // Only the layout depends on the box. The query below is not told of it, so both layouts are
    // fed the same rows.
    void chooseLayout() { cReportName = coTot_.get_value() ? "MinCkCo.frx" : "MinCkSum.frx"; }

    Cursor onGetReportCursor(ReportManager&) override
    {
        // The form has no date field, so the summary is always asked for as of the day it is run.
        return owners_.getReport_MinCheckSummary({.kind = ParamKind::Cust,
                                                  .comp = company_.get_validvalue(),
                                                  .date = today(),
                                                  .begReference = range_.from.get_validvalue(),
                                                  .endReference = range_.to.get_validvalue()});
    }

    Customers& owners_ = addBizObj<Customers>();
    lookup::company& company_ = filter().exact<lookup::company>(cust::comp);
    Range<lookup::owner> range_ = filter().range<lookup::owner>("Owner", cust::number);
    chk& coTot_ = page().add<chk>("Company Totals Only").remembered();
};

// These are built at program start and tie each class to its name as a string. The classes sit in
// an unnamed namespace, so other files cannot name them directly.
const FormClass<jib_reports_tranbyunit> postings{"jib_reports_tranbyunit"};
const FormClass<jib_reports_prepay> prepayments{"jib_reports_prepay"};
const FormClass<jib_reports_minchecksummary> minimumChecks{"jib_reports_minchecksummary"};

}  // namespace
}  // namespace talvo
