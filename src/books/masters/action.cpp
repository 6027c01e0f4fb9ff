/*
 * Finds the actions due within a week and puts company names on a listing. The yes-or-no check and
 * the report share one condition, so they agree on what is due.
 */
#include "books/masters/action.h"

#include "catalogue/action.h"

namespace talvo {

b_Action::b_Action(DataSession& session)
    : bo(session, {.name = "Action",
                   .table = action::table,
                   .cPKey = {action::c_id},
                   .cDefaultOrder = {action::c_id},
                   .bAutoGeneratePK = true})
{
}

Cursor b_Action::getReport_ActionListing(const Cursor& rows)
{
    // The inner join drops an action whose company has no row in glmhed.
    return session().query(
        {"select a.*, h.compname from ? a join glmhed h on h.compnum = a.comp order by a.nextdate", rows});
}

bool b_Action::checkForAction()
{
    return session().locate(action::table, dueThisWeek()).has_value();
}

Cursor b_Action::getReport_TodaysAction()
{
    return session().select(action::table, dueThisWeek(), {action::nextdate});
}

Condition b_Action::dueThisWeek() const
{
    // The calendar decides what is due, not the working date.
    const QDate today = session().clock().date();
    // On the 3rd this runs to the 10th; overdue actions fall outside it.
    return within(action::nextdate, today, today.addDays(7));
}

}  // namespace talvo
