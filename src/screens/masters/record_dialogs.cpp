// The small windows that the owner and interest screens open for the record on display.
#include "base/dates.h"
#include "base/progress.h"
#include "books/mods/m_customers.h"
#include "books/mods/m_doi.h"
#include "ui/screen.h"

namespace talvo {
namespace {

/// Previews one report as soon as it shows, and closes.
class instant_report : public frm_data {
protected:
    // Derived reports pass in only their layout. The form is modal, so the screen that opened it
    // waits while the report is gathered and shown.
    explicit instant_report(const QString& layout)
        : frm_data({.caption = "Working...", .layout = layout, .modal = true})
    {
    }

    virtual Cursor gather() = 0;

private:
    // Started here and not in the constructor: gather() is pure virtual in this class, and while
    // this constructor runs the members that the derived gather() reads are not yet built.
    void onAfterFormCreated() override { reportIt(ReportMode::View); }
    void onAfterReportIt() override { close(); }

    Cursor onGetReportCursor(ReportManager&) override
    {
        // The note changes only after gather() has returned. If it throws, the text stays at
        // "Gathering data...".
        Cursor rows = gather();
        state_.setText("Done.");
        return rows;
    }

    QLabel& state_ = body().note("Gathering data...");
};

class cust_minchk : public instant_report {
public:
    explicit cust_minchk(ParamObject owner) : instant_report("MinCkSum.frx"), owner_(std::move(owner)) {}

private:
    Cursor gather() override { return owners_.getReport_MinCheckSummary(owner_); }

    ParamObject owner_;
    Customers& owners_ = addBizObj<Customers>();
};

class doi_jibreport : public instant_report {
public:
    explicit doi_jibreport(Record interest) : instant_report("JibHist.frx"), interest_(std::move(interest)) {}

private:
    Cursor gather() override
    {
        // Narrows the history to one owner in one unit by giving each range the same start and
        // end: owner 1001 becomes 1001 to 1001. The period is the year around params.date, which
        // getParamObjectX supplies and nothing here sets.
        ParamObject params = getParamObjectX(session(), ParamKind::JibHist);
        params.comp = interest_[doi::comp];
        params.begReference = params.endReference = interest_[doi::owner];
        params.begUnit = params.endUnit = interest_[doi::lnumber];
        params.begDate = getBegYear(params.date);
        params.endDate = getEndYear(params.date);
        return interests_.getReport_JibHist(params);
    }

    Record interest_;
    DOI& interests_ = addBizObj<DOI>();
};

// Works on two copies of the owner's figures: shown_ keeps them as loaded, while oRecord takes the
// typing. onOk() hands over both, so the adjustment can be worked out from their difference.
class cust_adjust_minchk : public frm_dialog {
public:
    explicit cust_adjust_minchk(ParamObject owner)
        : frm_dialog({.caption = "Adjust Owner Minimum Check Amount"}), owner_(std::move(owner))
    {
        Panel& panel = body().section("LTD Minimum Check Amount");
        panel.note("Make adjustments...");
        panel.add<txtnumeric>("Minimum Check W/H LTD", cust::minwthytd, "99999999.99");
        // Bound to no field of the record, unlike the amount above, so its control is kept for
        // onOk() to read the date from.
        date_ = &panel.add<date_calendar>("Adjustment Date").required();
        cmdOk.caption("Save Adjustment(s)");
    }

private:
    bool onInit() override
    {
        const StatusScope status(oApp().progress(), {}, "Gathering data...");
        // Only begReference counts here, whatever range the parameters hold. An owner without a
        // row raises an error before anything is shown.
        const Cursor found = owners_->calcMinCheckValues(owner_).where(cust::number == owner_.begReference);
        if (found.empty()) throw Error("Owner " + owner_.begReference + " is not on file.");
        // Both copies must start out equal, and be filled before refreshForm() puts the record on
        // the screen.
        oRecord = shown_ = *found.begin();
        refreshForm();
        return true;
    }

    bool onFormValid() override
    {
        if (oRecord[cust::minwthytd] >= 0) return true;
        dialogs().warn("Minimum Check value must be greater than zero.");
        return false;
    }

    bool onOk() override
    {
        owners_->adjustMinCheck(date_->get_value(), shown_, oRecord);
        dialogs().inform("Adjustments have been made...");
        return true;
    }

    ParamObject owner_;
    Child<Customers> owners_{session()};
    Record shown_;
    date_calendar* date_;
};

// The types after each class are its constructor's parameters, so whoever opens a form by its name
// must pass that kind of value.
const FormClass<cust_minchk, ParamObject> minimumCheckReport{"cust_minchk"};
const FormClass<cust_adjust_minchk, ParamObject> minimumCheckAdjustment{"cust_adjust_minchk"};
const FormClass<doi_jibreport, Record> historyReport{"doi_jibreport"};

}  // namespace
}  // namespace talvo
