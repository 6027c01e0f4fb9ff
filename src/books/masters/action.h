// Critical actions: the tickler of what must be done about each lease, and by when.
#pragma once

#include "data/bo.h"

namespace talvo {

class b_Action : public bo {
public:
    explicit b_Action(DataSession& session);

    /// The maintenance form's `rows` with their company's name, the soonest first.
    Cursor getReport_ActionListing(const Cursor& rows);

    /// Whether an action of any company falls due from today to a week from today.
    bool checkForAction();
    /// Those actions.
    Cursor getReport_TodaysAction();

private:
    Condition dueThisWeek() const;
};

}  // namespace talvo
