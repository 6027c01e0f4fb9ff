// Pays an owner's open invoices with what is held under the owner's minimum check.
#include "books/mods/m_customers.h"
#include "catalogue/doi.h"
#include "catalogue/whdinfo.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Applies the amount held under an owner's minimum check to the open invoices, then previews up to
// two reports on it. The OK button validates, lets Customers do the posting, and goes on only if
// the outcome is Done; other outcomes become a warning here. Each preview leaves its layout and
// rows in members, from which the report engine fetches them through onGetReportCursor. The amount
// held comes back with the posting result and is shown on both reports.
QString refusalOf(Applied outcome)
{
    switch (outcome) {
    case Applied::NoInvoices: return "No A/R Invoices found.";
    case Applied::MoreThanOwed: return "Minimum Check Amount is Greater than A/R Balance.  Cannot continue.";
    case Applied::NothingToApply: return "Minimum Check W/H Amount is zero, nothing to apply.";
    default: return "Undefined error.";
    }
}

class jib_tools_applymin : public frm_data {
public:
    jib_tools_applymin()
        : frm_data({.caption = "Apply Minimum Check Withhold to A/R", .area = Area::JIB, .saveState = true})
    {
        addButton("OK", [this] { apply(); });
        addCloseButton();
    }

private:
    // The company and owner must have a record in both tables. The second lookup is skipped when
    // the first fails, so the user gets one warning at a time.
    bool onFormValid() override
    {
        const auto has = [this](const TableDef& table, const QString& tag, const QString& otherwise) {
            if (session().table(table).find(tag, {company_.get_validvalue(), owner_.get_validvalue()})) return true;
            dialogs().warn(otherwise);
            return false;
        };
        return has(whdinfo::table, whdinfo::tag::whdinfo,
                   "No records are found in WHDINFO file for specified condition.") &&
               has(doi::table, doi::tag::doi, "Missing Records in DOI file. Cannot update to the DOI file.");
    }

    void apply()
    {
        if (!validateInput()) return;
        const QString comp = company_.get_validvalue();
        const QString owner = owner_.get_validvalue();
        const MinCheckApplication done = customers_.applyMinCheckWhdToAR(comp, owner, date_.get_value());
        // Leaves before anything is previewed or emptied, so the entries stay as they were.
        if (done.outcome != Applied::Done) return dialogs().warn(refusalOf(done.outcome));
        dialogs().inform("Apply A/R is complete.");
        get_controlsState();

        // Must be set before the previews, which read it in onGetReportCursor.
        held_ = done.held;
        if (printUpdate_.get_value()) preview("MinChkAr.frx", done.curReport);
        if (printStatement_.get_value()) preview("MinChkOpstmt.frx", customers_.printOpStmtWhdAmt(comp, owner));
        // Both boxes start ticked but are cleared after a posting, so the next owner's reports
        // have to be asked for.
        printUpdate_.set_value(false);
        printStatement_.set_value(false);
        owner_.clear();
        company_.mySetFocus();
    }

    void preview(const QString& layout, Cursor rows)
    {
        // Layout and rows must be in place before reportIt, which comes back for the rows.
        cReportName = layout;
        rows_ = std::move(rows);
        reportIt(ReportMode::View);
    }

    Cursor onGetReportCursor(ReportManager& manager) override
    {
        manager.set("MinCheckWhld", held_).set("AppliedOn", date_.get_value());
        // The rows are moved out, so they serve one report; the next needs another call of
        // preview().
        return std::move(rows_);
    }

    Customers& customers_ = addBizObj<Customers>();
    Panel& page_ = body().pages().page("Apply For");
    lookup::company& company_ = page_.add<lookup::company>().remembered();
    lookup::owner& owner_ = page_.add<lookup::owner>().required().remembered();
    date_calendar& date_ = page_.add<date_calendar>("Transaction Date to Assign Update").flagged();
    chk& printUpdate_ = page_.add<chk>("Print Update", true);
    chk& printStatement_ = page_.add<chk>("Print O.P. Stmt for W/H Amount", true);
    Cursor rows_;
    Decimal held_;
};

const FormClass<jib_tools_applymin> form{"jib_tools_applymin"};

}  // namespace
}  // namespace talvo
