// The critical action file.
#include "books/mods/m_action.h"
#include "catalogue/action.h"
#include "ui/templates/file_maint.h"

namespace talvo {
namespace {

// Keeps the dated actions due on prospects and leases. Most of the form is built around the next
// date: it is a filter range and the tie-breaker for nearly every list column.
class cri : public file_maint {
public:
    cri() : file_maint({.caption = "Critical Action File", .layout = "Cri_Rept.frx"})
    {
        filter().prefix<txt>("Prospect #", action::pnum).upper();
        filter().prefix<txt>("Lease #", action::lnum).upper();
        nextFilterColumn().prefix<txt>("Action Code", action::type).upper();
        const auto due = filter().range<date_calendar>("Beg. Critical Date", "End. Critical Date", action::nextdate);
        // Either end may be left empty, so the list can be limited from one side or not by date at
        // all.
        due.from.optional();
        due.to.optional();

        // sortBy gives the whole order, company and then next date, while thenBy below adds to the
        // column's own.
        list().column("Company", action::comp).sortBy({action::comp, action::nextdate});
        list().column("Prospect", action::pnum).thenBy({action::nextdate});
        list().column("Lease", action::lnum).thenBy({action::nextdate});
        list().column("Type", action::type).thenBy({action::nextdate});
        list().column("Frequency", action::freq).thenBy({action::nextdate});
        list().column("Remarks", action::remarks).thenBy({action::nextdate}).stretch();
        list().column("Next Date", action::nextdate).thenBy({action::comp});

        page().add<lookup::company>("*Company", action::comp).key();
        page().add<txt>("Prospect #", action::pnum).upper().editFirst();
        page().add<txt>("Lease #", action::lnum).upper();
        page().add<txt>("Action Code", action::type);
        // Negative frequencies are refused at entry.
        page().add<txtnumeric>("Frequency", action::freq).canBeNegative(false);
        page().add<date_calendar>("Action Date", action::nextdate);
        page().add<txt>("Remarks", action::remarks);

        // The report is made from the rows passed in, so it needs no selection of its own.
        report([this](const Cursor& rows) { return actions_.getReport_ActionListing(rows); });
    }

private:
    Action& actions_ = addBizObj<Action>();
};

const FormClass<cri> form{"cri"};

}  // namespace
}  // namespace talvo
