/*
 * Turns a label request, or the totals of the last statement update, into a list of address rows,
 * one for each label to print. A request for the owners of units goes through their interests to
 * the owner rows; any other request has balances recalculated for the range and then filtered.
 * Each path fills a cursor with the same six columns, so the caller need not know where the
 * addresses came from. The table of label sheets stands apart from this.
 */
#include "books/upkeep/mailing_labels.h"

#include "books/mods/m_customers.h"
#include "books/mods/m_vendors.h"
#include "books/statements/stored_run.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/revtotal.h"
#include "catalogue/vendor.h"
#include "data/param_object.h"

#include <set>

namespace talvo {
namespace {

constexpr LabelSheet sheets[] = {
    {"4143", "15/16", "4", 2, 10, 0.9375, 4, 0.1875, 0.0625},
    {"4144", "15/16", "2-1/2", 3, 10, 0.9375, 2.5, 0.1875, 0.0625},
    // The width in the list would hold no address.
    {"4145", "15/16", "1", 1, 10, 0.9375, 3.5, 0, 0.0625},
    {"5095", "2-1/2", "3-3/8", 2, 4, 2.5, 3.375, 0.375, 0},
    {"5096", "2-3/4", "2-3/4", 3, 3, 2.75, 2.75, 0, 0.25},
    {"5097", "1-1/2", "4", 2, 6, 1.5, 4, 0.1875, 0},
    {"5160", "1", "2-5/8", 3, 10, 1, 2.625, 0.125, 0},
    {"5161", "1", "4", 2, 10, 1, 4, 0.1875, 0},
    {"5162", "1-1/3", "4", 2, 7, 4.0 / 3, 4, 0.1875, 0},
    {"5163", "2", "4", 2, 5, 2, 4, 0.1875, 0},
    {"5164", "3-1/3", "4", 2, 3, 10.0 / 3, 4, 0.1875, 0},
    {"5197", "1-1/2", "4", 2, 6, 1.5, 4, 0.1875, 0},
    {"5198", "1-2/3", "3-1/2", 2, 6, 5.0 / 3, 3.5, 0.5, 0},
    {"5266", "2/3", "3-7/16", 2, 15, 2.0 / 3, 3.4375, 0.5625, 0},
    {"5383", "2-1/6", "3-1/2", 2, 4, 13.0 / 6, 3.5, 0, 0},
    {"5384", "3", "4", 2, 3, 3, 4, 0, 0},
    {"5385", "2-1/6", "4", 2, 4, 13.0 / 6, 4, 0, 0},
};

Cursor noAddresses()
{
    return Cursor(Schema{cust::name, cust::add1, cust::add2, cust::city, cust::st, cust::zip});
}

void addOwner(Cursor& addresses, DataSession& session, const QString& comp, const QString& number)
{
    // An owner number without a row in the table gets no label, and nothing is reported.
    if (const auto owner = session.table(cust::table).find(cust::tag::cust, {comp, number})) addresses.append(*owner);
}

/// Owners, customers and vendors name their key and their balance alike.
Cursor parties(DataSession& session, const LabelRequest& request)
{
    ParamObject params = getParamObjectX(session);
    params.comp = request.comp;
    params.begReference = request.first;
    params.endReference = request.last;
    Condition wanted = equalIfGiven(cust::comp, request.comp) && within(cust::number, request.first, request.last);
    // This drops parties with a negative balance as well as those at zero.
    if (!request.includeZero) wanted &= cust::balance > 0;
    // Vendors leave here, so the type and inactive conditions below, which test columns of `cust`,
    // apply to owners and customers alone.
    if (request.type == source::vendor) return Vendors(session).calcBalances(params).where(wanted);

    wanted &= cust::code == request.type;
    if (!request.includeInactive) wanted &= cust::inactive == false;
    Customers owners(session);
    owners.needIncludeLtd = true;
    return owners.calcBalances(params).where(wanted);
}

Cursor ownersOfUnits(DataSession& session, const LabelRequest& request)
{
    Condition wanted = equalIfGiven(doi::comp, request.comp) && within(doi::lnumber, request.first, request.last);
    if (!request.ownerTypes.isEmpty()) {
        // Padding lets three single letters be taken whatever was given: "WR" yields "W", "R" and
        // a blank.
        const QString types = padRight(request.ownerTypes, 3);
        wanted &= oneOf(doi::owntype, {types.mid(0, 1), types.mid(1, 1), types.mid(2, 1)});
    }
    Cursor addresses = noAddresses();
    for (const Record& interest : session.select(doi::table, wanted, {doi::comp, doi::owner}))
        addOwner(addresses, session, interest[doi::comp], interest[doi::owner]);
    return addresses;
}

}  // namespace

Cursor labelAddresses(DataSession& session, const LabelRequest& request)
{
    if (request.type == unitOwners) return ownersOfUnits(session, request);
    Cursor addresses = noAddresses();
    addresses.appendAll(parties(session, request));
    // Extra copies are made only when both bounds are the same number and not empty.
    if (addresses.empty() || request.last.isEmpty() || request.first != request.last) return addresses;
    const Record only = addresses[0];
    // Counting starts at 1 because the first label is there already: `labelsOfOne` of 3 appends
    // two.
    for (int made = 1; made < request.labelsOfOne; ++made) addresses.append(only);
    return addresses;
}

Cursor lastUpdateAddresses(DataSession& session)
{
    std::set<std::pair<QString, QString>> owners;
    // The set keeps one entry for an owner with several totals, and orders the labels by company,
    // then number.
    session.table(lastUpdateTable).scan([&](const Record& total) {
        owners.emplace(total[revtotal::rcomp], total[revtotal::rowner]);
    });
    Cursor addresses = noAddresses();
    for (const auto& [comp, number] : owners) addOwner(addresses, session, comp, number);
    return addresses;
}

std::span<const LabelSheet> labelSheets()
{
    return sheets;
}

}  // namespace talvo
