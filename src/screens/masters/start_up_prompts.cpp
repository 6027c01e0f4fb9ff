// The reminders that the program shows as it starts. Each declines to open when it has nothing to say.
#include "base/clock.h"
#include "books/mods/m_action.h"
#include "books/mods/m_companys.h"
#include "ui/screen.h"

namespace talvo {
namespace {

/// Offers a report, and closes once it has been viewed or printed.
class ReportOffer : public frm_data {
protected:
    // The derived prompt supplies the wording and the layout, and the rows through
    // onGetReportCursor(). Cancel leaves without a report.
    ReportOffer(const QString& caption, const QString& layout, const QString& question)
        : frm_data({.caption = caption, .layout = layout, .modal = true})
    {
        body().note(question);
        addDataButton(DataButton::View);
        addDataButton(DataButton::Print);
        addCloseButton("Cancel");
    }

    void onAfterReportIt() override { close(); }
};

// The day part changes at 12 and at 18: 11:59 is still Morning, 12:00 and 17:59 are Afternoon,
// 18:00 is Evening, and the hours after midnight count as Morning. At 13:05:09 on a Tuesday it
// gives "Good Afternoon.  It's 13:05:09 on Tuesday."
QString greeting(const QDateTime& now)
{
    const int hour = now.time().hour();
    return QString("Good %1.  It's %2 on %3.")
        .arg(hour < 12   ? "Morning"
             : hour < 18 ? "Afternoon"
                         : "Evening",
             now.toString("HH:mm:ss"), now.toString("dddd"));
}

class critical_action : public ReportOffer {
public:
    // The greeting is put together once, as the form is built, so the time in it does not move on
    // while the prompt stays open.
    critical_action()
        : ReportOffer("Critical Action", "Cri_Rept.frx",
                      greeting(oApp().clock().now()) + "  Management Action is required within the next 7 days."
                                                       "  Would you like a report of the Required Action?")
    {
    }

private:
    // A false answer keeps the prompt from opening. The report rows are fetched separately, and
    // only when a report is asked for.
    bool onInit() override { return actions_.checkForAction(); }
    Cursor onGetReportCursor(ReportManager&) override { return actions_.getReport_TodaysAction(); }

    Action& actions_ = addBizObj<Action>();
};

class property_check : public ReportOffer {
public:
    property_check()
        : ReportOffer("DOI Owners with Unclaimed Property", "Property_Check.frx",
                      "There are DOI owners with unclaimed property.  Would you like a report of those owners?")
    {
    }

private:
    // Decides whether the prompt opens at all, in the same way as checkForAction() does for the
    // other reminder.
    bool onInit() override { return companies_.propertyCheck(); }
    Cursor onGetReportCursor(ReportManager&) override { return companies_.getReport_PropertyCheck(); }

    Companys& companies_ = addBizObj<Companys>();
};

const FormClass<critical_action> criticalAction{"critical_action"};
const FormClass<property_check> propertyCheck{"property_check"};

}  // namespace
}  // namespace talvo
