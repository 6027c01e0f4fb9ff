#include "books/masters/companys.h"

#include "catalogue/codes.h"
#include "catalogue/doi.h"
#include "catalogue/glmhed.h"

namespace talvo {

b_Companys::b_Companys(DataSession& session)
    : bo(session, {.name = "Companys",
                   .table = glmhed::table,
                   .cPKey = {glmhed::compnum},
                   .cDefaultTag = glmhed::tag::glmhed,
                   .cDefaultOrder = {glmhed::compnum}})
{
}

bool b_Companys::propertyCheck()
{
    if (!session().locate(glmhed::table, glmhed::unclaimday > 0)) return false;
    return getReport_PropertyCheck().find(glmhed::unclaimday > 0 && doi::begsusp != QDate()) != nullptr;
}

Cursor b_Companys::getReport_PropertyCheck()
{
    Cursor suspended = session().query({R"(select h.compnum, h.compname, h.unclaimday, d.lnumber, d.owner, d.begsusp,
                                                  d.comment1, d.comment2
                                           from doi d join glmhed h on h.compnum = d.comp
                                           where d.suspense = ? order by h.compnum, d.owner, d.lnumber)",
                                        flag::yes});
    // The first day of the suspense counts as one of its days.
    const QDate today = session().clock().date();
    suspended.removeIf(
        [&](const Record& row) { return row[doi::begsusp] > today.addDays(1 - row[glmhed::unclaimday]); });
    return suspended;
}

}  // namespace talvo
