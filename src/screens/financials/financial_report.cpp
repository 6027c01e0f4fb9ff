/*
 * Builds the shared request page for reports on one company and a period. A derived constructor
 * adds the date fields and layouts it needs; the pointers to those it leaves out stay null, and
 * the methods here test for that. onBeforeReportIt checks the fields and settles cReportName,
 * while onGetReportCursor sets the period variables and leaves the rows to the derived gather.
 */
#include "screens/financials/financial_report.h"

#include "base/dates.h"
#include "books/masters/on_file.h"

namespace talvo {
namespace {

QString inWords(QDate date)
{
    return QLocale::c().toString(date, u"MMMM d, yyyy");
}

}  // namespace

void financial_report::addPeriod()
{
    begDate_ = &page().add<date_calendar>("Beginning Date").initially(getBegMonth(today()));
    addEndingDate();
}

void financial_report::addEndingDate()
{
    endDate_ = &page().add<date_calendar>("Ending Date").initially(getEndMonth(today()));
}

opt& financial_report::addLayouts(const std::vector<std::pair<QString, QString>>& layouts)
{
    QStringList captions;
    for (const auto& [caption, layout] : layouts) {
        captions << caption;
        layouts_ << layout + ".frx";
    }
    // The first layout stands until onBeforeReportIt puts the chosen one in its place, so the list
    // must not be empty.
    cReportName = layouts_.first();
    layoutChoice_ = &page().add<opt>("Report Type").options(captions).remembered();
    return *layoutChoice_;
}

ParamObject financial_report::params() const
{
    ParamObject params = getParamObjectX(session());
    params.comp = company_.get_validvalue();
    if (begDate_) params.begDate = begDate_->get_value();
    if (endDate_) params.endDate = endDate_->get_value();
    return params;
}

bool financial_report::refuse(Control& field, const QString& reason)
{
    dialogs().warn(reason);
    field.mySetFocus();
    return false;
}

bool financial_report::onBeforeReportIt()
{
    if (company_.get_validvalue().isEmpty()) return refuse(company_, "Choose a company.");
    for (date_calendar* date : {begDate_, endDate_}) {
        if (date && !date->get_value().isValid())
            return refuse(*date, "Enter the " + date->cDisplayName().toLower() + ".");
    }
    // Both dates are valid by here. A form with a beginning date must have an ending date too,
    // which addPeriod ensures.
    if (begDate_ && begDate_->get_value() > endDate_->get_value())
        return refuse(*begDate_, "The beginning date cannot be later than the ending date.");
    // The choice counts from 1, so the second caption prints layouts_[1].
    if (layoutChoice_) cReportName = layouts_[layoutChoice_->get_value() - 1];
    return true;
}

QString financial_report::reportCompany()
{
    return company_.get_validvalue() == allCompanies ? "All Companies" : app_frm_data_print::reportCompany();
}

void financial_report::tellPeriod(ReportManager& variables) const
{
    const ParamObject asked = params();
    variables.set("Bdate", dateText(asked.begDate)).set("Edate", dateText(asked.endDate));
    // Gives "January 1, 2024 to January 31, 2024", or "As of January 31, 2024" without a beginning
    // date.
    variables.set("Period", (begDate_ ? inWords(asked.begDate) + " to " : "As of ") + inWords(asked.endDate));
}

Cursor financial_report::onGetReportCursor(ReportManager& variables)
{
    tellPeriod(variables);
    return gather(variables);
}

}  // namespace talvo
