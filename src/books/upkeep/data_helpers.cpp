/*
 * Repairs data in place on request, after the user has confirmed a backup. The one repair here
 * sets a single column in the history rows of a given date and reports how many it changed.
 */
#include "books/upkeep/data_helpers.h"

#include "catalogue/jibhist.h"
#include "data/session.h"

namespace talvo {

bool helperAsk(Dialogs& dialogs)
{
    dialogs.warn("Make sure you have made a backup, before using data Helpers.");
    return dialogs.ask("I have made a backup and would like to run data Helper now.");
}

void fix6242(DataSession& session, const QDate& updDate, const QString& erb)
{
    if (!helperAsk(session.dialogs())) return;
    session.closeTables();
    // Declared outside the `try` so that the exclusive hold lasts through the update below.
    std::optional<Table> held;
    try {
        held = session.dataDirectory().open(jibhist::table.fileName(), Access::Exclusive);
    } catch (const TableError&) {
        session.dialogs().warn("Could not open JIBHIST for exclusive use.  Close all open Talvo forms and try again");
        return;
    }
    // Rows that already hold `erb` are left out, so the count reported is of real changes.
    const int changed = session.update(jibhist::table, jibhist::upd_date == updDate && jibhist::erb != erb,
                                       [&](Record& row) { row.set(jibhist::erb, erb); });
    session.dialogs().inform(QString::number(changed) + " records were changed.");
    session.dialogs().inform("Task completed.");
}

}  // namespace talvo
