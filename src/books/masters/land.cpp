/*
 * Sets up the land records and lists those whose rental and expiration dates lie within given
 * bounds.
 */
#include "books/masters/land.h"

#include "catalogue/land.h"

namespace talvo {

b_Land::b_Land(DataSession& session)
    : bo(session, {.name = "Land",
                   .table = land::table,
                   .cPKey = {land::comp, land::pnum, land::lnum},
                   .cDefaultOrder = {land::comp, land::pnum}})
{
}

Cursor b_Land::getReport_FileMaint(const Cursor& rows, const LandListingDates& dates)
{
    // Both ends are included. An empty lower bound lets in leases without a date, while an empty
    // upper bound lets in only those.
    const Condition chosen = land::rentdate >= dates.dBegRent && land::rentdate <= dates.dEndRent &&
                             land::expdate >= dates.dBegExp && land::expdate <= dates.dEndExp;
    return session().query(
        {"select l.*, h.compname from ? l join glmhed h on h.compnum = l.comp where ?", rows, chosen.on("l")});
}

}  // namespace talvo
