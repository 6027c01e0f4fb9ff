/*
 * Builds and edits the units' charts of accounts, where company, unit and account together make a
 * row's key. Additions and copies all go through addAccount, which passes over a key that is
 * taken, so repeating a copy adds nothing and leaves existing descriptions and balances alone. The
 * methods that add rows in a loop do it in one transaction, which must reach its commit.
 */
#include "books/masters/afe.h"

#include "books/masters/master_rows.h"
#include "catalogue/accounts.h"
#include "catalogue/unit.h"

namespace talvo {

b_AFE::b_AFE(DataSession& session)
    : bo(session, {.name = "AFE",
                   .table = afe::table,
                   .cPKey = {afe::comp, afe::afenumber, afe::afenum},
                   .cDefaultTag = afe::tag::afe,
                   .cDefaultOrder = {afe::comp, afe::afenumber, afe::afenum}})
{
}

// Two of the key's three columns are given, so any one account of the unit is enough for a match.
bool b_AFE::unitHasAFE(const QString& comp, const QString& unit) const
{
    return table().find(afe::tag::afe, {comp, unit}).has_value();
}

bool b_AFE::addAccount(const QString& comp, const QString& unit, const QString& glnum, const QString& description)
{
    if (isDuplicate({comp, unit, glnum})) return false;
    // Limit and balances start at zero, as a copy brings over no amounts from its source.
    Record row = table().blank().set(afe::afelim, 0);
    for (const Column<Decimal>& balance : afeBalances) row.set(balance, 0);
    table().append(
        row.set(afe::comp, comp).set(afe::afenumber, unit).set(afe::afenum, glnum).set(afe::afedesc, description));
    return true;
}

void b_AFE::addGLToAFE(const QString& comp, const QString& glnum, const QString& description)
{
    Transaction adding{session()};
    for (const Record& row : session().select(unit::table, unit::comp == comp))
        addAccount(comp, row[unit::number], glnum, description);
    adding.commit();
}

int b_AFE::editDescription(const QString& comp, const QString& glnum, const QString& description)
{
    return session().update(afe::table, afe::comp == comp && afe::afenum == glnum,
                            [&](Record& row) { row.set(afe::afedesc, description); });
}

int b_AFE::copySetOfAFEFromUnit(const QString& fromComp, const QString& fromUnit, const QString& toUnit,
                                const QString& toComp)
{
    Transaction copying{session()};
    int copied = 0;
    // If the source has 10 accounts and the target already has 3 of them, 7 are added and the
    // answer is 7.
    for (const Record& row : table().findAll(afe::tag::afe, {fromComp, fromUnit}))
        copied += addAccount(toComp, toUnit, row[afe::afenum], row[afe::afedesc]) ? 1 : 0;
    copying.commit();
    return copied;
}

int b_AFE::copySetOfAFEFromComp(const QString& fromComp, const QString& toUnit, const QString& toComp)
{
    Transaction copying{session()};
    int copied = 0;
    for (const Record& row : session().select(gl::table, gl::comp == fromComp, {gl::glnum})) {
        // Accounts of the company level are neither copied nor counted.
        if (account::isUnitLevel(row[gl::glnum]))
            copied += addAccount(toComp, toUnit, row[gl::glnum], row[gl::gldesc]) ? 1 : 0;
    }
    copying.commit();
    return copied;
}

bool b_AFE::copyGLFromCompanyToUnit(const QString& fromComp, const QString& toComp, const QString& toUnit)
{
    // The copy below opens and commits its own transaction within this one. The early return comes
    // before anything is written.
    Transaction copying{session()};
    if (unitHasAFE(toComp, toUnit)) return false;
    copySetOfAFEFromComp(fromComp, toUnit, toComp);
    copying.commit();
    return true;
}

int b_AFE::deleteAFEforUnit(const QString& unit, const QString& comp)
{
    return markDeleted(session(), afe::table, afe::comp == comp && afe::afenumber == unit, true);
}

int b_AFE::recallAFEforUnit(const QString& unit, const QString& comp)
{
    return markDeleted(session(), afe::table, afe::comp == comp && afe::afenumber == unit, false);
}

}  // namespace talvo
