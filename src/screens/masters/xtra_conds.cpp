/*
 * Lays out the pages of extra choices for the master reports and turns what is chosen into report
 * variables and a layout name. A box made with option() carries the name of its variable, while a
 * choice added straight to the page is passed on by an override of setVariables() or read through
 * a function of its own. Those overrides call the base class first and then add their own values.
 * The layout normally goes with the chosen order, and layoutName() is overridden where another
 * choice decides it. The unit and DOI pages also lock controls that the current choices rule out.
 */
#include "screens/masters/xtra_conds.h"

#include "catalogue/afe.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"

namespace talvo {
namespace {

// Options are numbered from 1, and this is the first one that addPrintType() lists.
constexpr int allDetail = 1;

// Full detail has to stay first, because the callers compare the value with allDetail.
opt& addPrintType(Panel& page, const QString& shortForm)
{
    return page.add<opt>("").options({"Print All Detailed Information", shortForm});
}

// The blank at the end of the permitted characters is what lets the user clear the status and so
// ask for all of them.
txt& addStatus(Panel& page)
{
    Panel& line = page.row();
    txt& status = line.add<txt1char>("Print Status", "12345678 ");
    line.note("(1 - 8 Blank for all)");
    return status;
}

}  // namespace

afe_xtra_cond::afe_xtra_cond() : xtra_cond("Unit Chart of Accounts Report")
{
    option("Show Zero Balance Accounts", "bPrtZero");
    // Display Order names no fields, which leaves the rows in the order of the list on the screen,
    // and it has a layout of its own.
    reportOrder({{"AFE Number Order", {afe::comp, afe::afenumber, afe::afenum}, "afe_rept.frx"},
                 {"AFE Description Order", {afe::comp, afe::afenumber, afe::afedesc}, "afe_rept.frx"},
                 {"Display Order", {}, "afe_other.frx"}});
}

gl_xtra_cond::gl_xtra_cond() : xtra_cond("GL Chart of Accounts Report")
{
    option("Show Zero Balance Accounts", "bPrtZero");
    // Kept as a control and not made with option(), because its variable has the opposite sense.
    glOnly_ = &page().add<chk>("Show GL Number and Description Only");
    reportOrder({{"G/L Number Order", {gl::comp, gl::glnum}, "gl__rept.frx"},
                 {"G/L Description Order", {gl::gldesc}, "gl__other.frx"},
                 {"Display Order", {}, "gl__other.frx"}});
}

void gl_xtra_cond::setVariables(ReportManager& manager) const
{
    xtra_cond::setVariables(manager);
    // Turned round: a tick for number and description only means that amounts are not printed.
    manager.set("bPrtAmts", !glOnly_->get_value());
}

// The last parameter is the stem of the layout names: "abc" gives abc_rept.frx, abc_other.frx and
// abc_rept_list.frx. It is moved into layouts_, so the body must use the member and not the
// emptied parameter.
party_xtra_cond::party_xtra_cond(const QString& noun, const QString& plural, QString layouts)
    : xtra_cond(noun + " Report"), printType_(addPrintType(page(), "Print Only Company, Name and Number")),
      layouts_(std::move(layouts))
{
    option("Print Secondary Address", "bSecAdd");
    option("Print Inactive " + plural, "bPrtInact");
    reportOrder({{noun + " Number Order", {cust::comp, cust::number}, layouts_ + "_rept.frx"},
                 {noun + " Name Order", {cust::comp, cust::name}, layouts_ + "_rept.frx"},
                 {"Display Order", {}, layouts_ + "_other.frx"}});
}

void party_xtra_cond::setVariables(ReportManager& manager) const
{
    xtra_cond::setVariables(manager);
    manager.set("bPrintAll", printType_.get_value() == allDetail);
}

QString party_xtra_cond::layoutName() const
{
    // The short form has one layout for all orders, so the layout that goes with the chosen order
    // counts only for full detail.
    return printType_.get_value() == allDetail ? xtra_cond::layoutName() : layouts_ + "_rept_list.frx";
}

emp_xtra_cond::emp_xtra_cond() : xtra_cond("Employee Report")
{
    // The settings table may have no row, and its heading may be blank; either way the label falls
    // back to "Print Emp Comment". A heading of "Shift" gives "Print Shift".
    const std::optional<Record> settings = session().table(install::table).first();
    const QString heading = settings ? (*settings)[install::hedemp].trimmed() : QString();
    printComment_ = &option("Print " + (heading.isEmpty() ? "Emp Comment" : heading), "bPrtCom");
    quarter_ = &page().add<employee_qtr>("Quarter/Year").remembered(false);
    // Not remembered from the last run, so the year starts at the current one each time.
    year_ = &page().beside().add<spn>("", 1900, 2099).initially(today().year()).remembered(false);
    reportOrder({{"Employee Number Order", {emp::enumb, emp::ename}, {}},
                 {"Employee Name Order", {emp::ename, emp::enumb}, {}},
                 {"Display Order", {}, {}}});
}

void emp_xtra_cond::setVariables(ReportManager& manager) const
{
    xtra_cond::setVariables(manager);
    manager.set("Qtr", quarter()).set("Year", year());
}

unit_xtra_cond::unit_xtra_cond()
    : xtra_cond("Unit Report"), printType_(addPrintType(page(), "Print Only Unit Name and Number")),
      production_(page().add<chk>("List Production for Each Month"))
{
    option("Print Inactive Units", "bPrtInact");
    // The same routine sets the box when the form is created and after each change of print type.
    printType_.onChange([this] { onAfterFormCreated(); });
}

void unit_xtra_cond::onAfterFormCreated()
{
    production_.enableIt(printType_.get_value() == allDetail);
}

void unit_xtra_cond::setVariables(ReportManager& manager) const
{
    xtra_cond::setVariables(manager);
    const bool all = printType_.get_value() == allDetail;
    // The production box is only disabled for the short form and may still be ticked, so its value
    // counts only together with full detail.
    manager.set("bPrintAll", all).set("bPrtMonth", all && production_.get_value());
}

// C++ initialises members in the order the class declares them, not in the order of this list. As
// these initialisers add controls to the page, reordering the members in the header would reorder
// the page.
doi_xtra_cond::doi_xtra_cond()
    : xtra_cond("DOI Report"), status_(addStatus(page())),
      detail_(page().add<opt>("").options({"Print All Detail Information", "Print Percentage only",
                                           "Print Bottom Line Total Only", "Print Owner Information"})),
      shortList_(page().add<chk>(R"(Print Only Name\Address\Percentage\Type)")),
      percentages_{&option("Print Revenue Percentage", "bRev"), &option("Print Tax Percentage", "bTax"),
                   &option("Print Expense Percentage", "bExp")},
      comments_(option("Print Comments", "bComments")),
      zeroInterests_(option("Print Owners with Zero Percentage", "bZeroP")),
      inactive_(option(R"(Print Inactive Wells (based on "Close Unit" in Unit file))", "bInactive"))
{
    option("Print Released YTD Total ", "PRYtdTot");
    order_ = &reportOrder({{"Owner Number Order", {doi::comp, doi::owner, doi::lnumber}, {}},
                           {"Unit Number Order", {doi::comp, doi::lnumber, doi::owner}, {}}});
}

void doi_xtra_cond::onAfterChange(Control&)
{
    // Done before interlock(), which then works from the corrected state. Otherwise a tick left
    // from Owner Information would remain while its box is locked.
    if (detail_.get_value() != OwnerInformation) shortList_.set_value(false);
    interlock();
}

void doi_xtra_cond::interlock()
{
    const bool shortList = isShortList();
    shortList_.enableIt(detail_.get_value() == OwnerInformation);
    // The order is moved to Unit Number before the owner order is disabled, so that the selection
    // never rests on a disabled option.
    if (shortList) order_->set_value(int{UnitOrder});
    order_->enableOption(OwnerOrder, !shortList);
    for (chk* box : {&comments_, &zeroInterests_, &inactive_}) {
        if (shortList) box->set_value(false);
        box->enableIt(!shortList);
    }
    // The short list and the bottom line total both need all three percentages, so these are
    // ticked and locked. When the lock is lifted they stay ticked: the earlier choices are not
    // kept.
    const bool allPercentages = shortList || detail_.get_value() == BottomLine;
    for (chk* box : percentages_) {
        if (allPercentages) box->set_value(true);
        box->enableIt(!allPercentages);
    }
}

void doi_xtra_cond::setVariables(ReportManager& manager) const
{
    xtra_cond::setVariables(manager);
    manager.set("nStatus", status()).set("nDetail", detail_.get_value());
}

QString doi_xtra_cond::layoutName() const
{
    if (isShortList()) return "DOI_Rept5b.frx";
    // Detail 3 in unit order gives DOI_Rept3b.frx, and in owner order DOI_Rept3.frx. The short
    // list has its one layout and returns before this.
    return QString("DOI_Rept%1%2.frx").arg(detail_.get_value()).arg(order_->get_value() == UnitOrder ? "b" : "");
}

land_xtra_cond::land_xtra_cond() : xtra_cond("Land Report")
{
    Panel& sides = page().row();
    Panel& parts = sides.section("Select all that apply");
    option(parts, "List Location", "bLstLoc");
    option(parts, "List Terms", "bLstTrm");
    option(parts, "List Interests", "bLstInt");
    option(parts, "List Comments", "bLstCom");
    option(parts, "List Recording", "bLstRec");
    option(parts, "List Rental", "bLstRen");
    option(parts, "List Acreage", "bLstAcr");
    onePerPage_ = &parts.add<chk>("One Per Page");

    Panel& range = sides.section("Dates");
    const auto date = [&](const char* label, DefaultDate start) {
        return &range.add<date_calendar>(label, start).optional();
    };
    // The position in this list is the meaning of each date: rental from and to, then expiration
    // from and to. dates() hands them on by index, so a change of order here must be made there
    // and in LandListingDates too.
    dates_ = {date("Beg. Rental Date", DefaultDate::None), date("End Rental Date", DefaultDate::Latest),
              date("Beg. Expiration Date", DefaultDate::None), date("End Expiration Date", DefaultDate::Latest)};
}

QString land_xtra_cond::layoutName() const
{
    return onePerPage_->get_value() ? "Lan_Rept1.frx" : "Lan_Rept2.frx";
}

LandListingDates land_xtra_cond::dates() const
{
    return {dates_[0]->get_value(), dates_[1]->get_value(), dates_[2]->get_value(), dates_[3]->get_value()};
}

}  // namespace talvo
