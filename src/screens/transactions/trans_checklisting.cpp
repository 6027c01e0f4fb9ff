// The checks and other payments on the cash accounts, by kind.
#include "books/ledger/check_kinds.h"
#include "catalogue/tran.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Keeps the order of checkKinds(), because onGetReportCursor uses the position chosen here as an
// index into that same list.
Choices kindChoices()
{
    Choices choices;
    for (const CheckKind& kind : checkKinds()) choices.emplace_back(kind.code, kind.caption);
    return choices;
}

// A kind without direct deposit takes the plain layout. Among the others, whatever is neither
// owners nor vendors falls through to payroll.
QString detailLayoutOf(const CheckKind& kind)
{
    if (!kind.directDeposit) return "chklist.frx";
    if (kind.directDeposit == PayeeFile::Owners) return "chklist_dd.frx";
    return kind.directDeposit == PayeeFile::Vendors ? "chklist_ap_dd.frx" : "chklist_payroll_dd.frx";
}

// Fields made through filter() narrow the query by themselves; the check kind and the report type
// are made on page() and reach the report only through onGetReportCursor.
class trans_checklisting : public app_frm_data_print {
public:
    trans_checklisting() : app_frm_data_print({.caption = "Print - Check Listing", .layout = "chklist.frx"})
    {
        cmdMargin.hide();
        dates_.to.startsAt(DefaultDate::Today);
        // Limits both ends of the range to the cash accounts, 10000 to 19999.
        for (lookup::gl* account : {&accounts_.from, &accounts_.to}) account->between("10000", "19999");
    }

private:
    Cursor onGetReportCursor(ReportManager& manager) override
    {
        // With nothing chosen the index is negative, and max turns it into 0, the first kind.
        const CheckKind& kind = checkKinds().at(std::max(kind_.index(), 0));
        // A summary uses chklist.frx for every kind; only a detail report depends on the kind's
        // direct deposit.
        cReportName = reportType_.get_value() == "D" ? detailLayoutOf(kind) : "chklist.frx";
        // These values are for the layout to print. The rows are selected by the filter expression
        // passed below.
        manager.set("GLbeg", accounts_.from.value()).set("GLend", accounts_.to.value());
        manager.set("Bdate", dates_.from.get_valueAsChar()).set("Edate", dates_.to.get_valueAsChar());
        manager.set("CorD", cd_.value()).set("DorS", reportType_.value()).set("ChkTp", kind.code);
        manager.set("Stype", type_.value()).set("Snum", number_.value()).set("Unit", unit_.value());
        manager.set("ChkTpName", kind.caption);
        return getReport_CheckListing(session(), filter().createExpr(), kind);
    }

    lookup::company& company_ = filter().exact<lookup::company>(tran::comp);
    Range<date_calendar> dates_ = filter().range<date_calendar>("Tran Date", tran::trandt);
    Range<lookup::gl> accounts_ = filter().range<lookup::gl>("Cash Account", tran::glnum);
    txt& cd_ = filter().exact<txt1char>("Credit/Debit", tran::cd, "CD ");
    // Must directly follow cd_, since beside() places the note next to the field added last.
    QLabel& hint_ = page().beside().note("(C/D)");
    cbo& kind_ = page().add<cbo>("Check Type", kindChoices()).remembered();
    txt& type_ = filter().exact<txt1char>("Source Type", tran::typ, "COV E");
    txt& number_ = filter().exact<txt>("Source Number", tran::reference).upper();
    lookup::unit& unit_ = filter().exact<lookup::unit>("Unit Number", tran::lease);
    cbo& reportType_ = page().add<cbo>("Report Type", Choices{{"D", "Detail"}, {"S", "Summary"}});
};

const FormClass<trans_checklisting> form{"trans_checklisting"};

}  // namespace
}  // namespace talvo
