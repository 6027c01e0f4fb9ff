/*
 * Builds the ledger reports for checks, units and master units, reading the tables without
 * changing them. Each report joins a fixed condition with the caller's `where`, puts it into a
 * query made of shared SQL pieces, and returns the rows as a cursor. The pieces depend on each
 * other through their table aliases: `t` is the posting, and h, g and u come from namesJoined(),
 * which must be present wherever namedPosting() is used. Some amounts are finished in C++ after
 * the query, as are the padding and sorting of check numbers.
 */
#include "books/ledger/listings.h"

#include "base/codes.h"
#include "books/ledger/posting.h"
#include "catalogue/accounts.h"
#include "catalogue/doi.h"

#include <algorithm>

namespace talvo {
namespace {

// Accounts that start with 76. They are kept out of the reports by unit and appear only in
// adminExpenses(), when the caller asks for this group.
constexpr int adminGroup = 76;

/// Entered by hand or by a check run, as against posted by payroll or by a statement update.
Condition enteredForAUnit()
{
    return tran::tran_code >= TranCode::AP && tran::tran_code <= TranCode::QuickCheck && tran::lease != "";
}

// Matches accounts by their first digits, so group 71 takes in every number that begins with 71.
// An empty list, or one with only the admin group, matches nothing.
Condition inExpenseGroups(const std::vector<int>& groups)
{
    Condition any = Condition::never();
    for (const int group : groups) {
        if (group != adminGroup) any = any || startsWith(tran::glnum, QString::number(group));
    }
    return any;
}

// A credit of 40 becomes -40, and any other side stays positive. The brackets let a query put a
// minus in front of the whole expression.
Sql debitsPositive()
{
    return "(case when t.cd = 'C' then -t.gltranamt else t.gltranamt end)";
}

/// The joins, and below the columns, that name a posting's company, account and unit.
Sql namesJoined()
{
    // Only the company is required. A posting with an unknown account or unit stays in the report,
    // and namedPosting() calls it 'Not found'.
    return R"(join glmhed h on h.compnum = t.comp
              left join gl g on g.comp = t.comp and g.glnum = t.glnum
              left join unit u on u.comp = t.comp and u.number = t.lease)";
}

Sql namedPosting()
{
    return R"(t.comp, t.glnum, t."desc", t.trandt, t.docnum, t.lease, t.cd, t.produnits, t.uprice, t.status, t.prod,
              t.tran_id, t.reference, t.ctime, h.compname, coalesce(g.gldesc, 'Not found') as glname, u.masunit,
              u.number, coalesce(u.name, 'Not found') as uname, u.status as ustatus, u.comment1, u.comment2)";
}

// The aliases e, v and c are those of the joins in getReport_CheckListing(). Any file other than
// employees and vendors gets the customer columns.
Sql bankDetailsOf(PayeeFile file)
{
    switch (file) {
    case PayeeFile::Employees: return "e.eacctyp, e.eaccnum, e.abarounum, e.directdep";
    case PayeeFile::Vendors: return "v.venacctyp, v.venaccnum, v.abarounum, v.directdep";
    default: return "c.cusacctyp, c.cusaccnum, c.abarounum, c.directdep";
    }
}

Cursor unitExpenses(DataSession& session, const Condition& where, const MasterUnitParams& params)
{
    const Condition rows = enteredForAUnit() && tran::is_offset == false && inExpenseGroups(params.groups) && where;
    return session.query(
        Sql{"select ?, ? as gltranamt from tran t ? where ? order by t.comp, u.masunit, t.lease, t.glnum",
            namedPosting(), debitsPositive(), namesJoined(), rows.on("t")}
            .typed({tran::gltranamt}));
}

// Adds to each expense the total of its unit and of its master unit. With 300 on one unit and 200
// on another of the same master unit, their rows show 300 and 200, and both show 500 for the
// master unit.
Cursor withLifeTotals(DataSession& session, const Cursor& expenses, const MasterUnitParams& params)
{
    // The caller's `where` is left out on purpose of the totals: they reach back to the first
    // posting and end at endDate, whatever period the report shows.
    const Condition rows = enteredForAUnit() && inExpenseGroups(params.groups) && tran::comp == params.comp &&
                           tran::trandt <= params.endDate;
    const Cursor byUnit = session.query({R"(select t.comp, t.lease, u.masunit, sum(?) as total from tran t
                                            left join unit u on u.comp = t.comp and u.number = t.lease
                                            where ? group by t.comp, t.lease)",
                                         debitsPositive(), rows.on("t")});
    // The master unit's total is summed from `byUnit`, which is why that cursor is passed twice.
    // Sorting by _recno keeps the order of `expenses`.
    return session.query({R"(select e.*, u.total as unitltd, m.total as masunitltd from ? e
                             left join ? u on u.comp = e.comp and u.lease = e.lease
                             left join (select comp, masunit, sum(total) as total from ? group by comp, masunit) m
                                    on m.comp = e.comp and m.masunit = e.masunit
                             order by e._recno)",
                          expenses, byUnit, byUnit});
}

// Turns revenue postings into one owner's part of them. A row with opupd still at zero, which no
// statement update has counted, is left out, as is a unit for which the owner has no doi row.
Cursor ownersRevenue(DataSession& session, const Condition& where, const QString& owner)
{
    const Condition distributed =
        enteredForAUnit() && tran::is_offset == false && startsWith(tran::glnum, "3") && tran::opupd != 0 && where;
    Cursor rows = session.query({R"(select ?, t.gltranamt, d.owner, d.lnumber, d.grevrelytd, d.taxrelytd, d.exp71ytd,
                                           d.exp72ytd, d.exp73ytd, d.exp74ytd, d.exp75ytd, d.grssusltd, d.owntype,
                                           d.suspense, d.rev1, d.rev2, d.rev3, d.rev4, d.rev5, d.rev6, d.rev7, d.rev8,
                                           c.name, c.add1, c.add2, c.city, c.st, c.zip, c.taxwhd, c.nonrsttaxg,
                                           c.nonrsttaxn, c.pasthsttax
                                    from tran t ?
                                    join doi d on d.comp = t.comp and d.owner = ? and d.lnumber = t.lease
                                    join cust c on c.comp = d.comp and c.number = d.owner
                                    where ? order by t.comp, t.lease, t.trandt, t.glnum)",
                                 namedPosting(), namesJoined(), owner, distributed.on("t")});
    for (Record& row : rows) {
        const int deck = row[tran::status];
        // The status of the posting chooses which of the owner's fractions rev1 to rev8 applies. A
        // status outside that range gives an amount of zero, but the row stays.
        const Decimal fraction = deck >= 1 && deck <= deckCount ? row[doi::rev[deck]] : 0;
        // Credits come out negative, as in debitsPositive(): a credit of 1000 at a fraction of
        // 0.125 gives -125.00. Each row is rounded by itself, so a sum of rows can differ by cents
        // from the fraction of the sum.
        row.set(tran::gltranamt, (-signedAmount(row) * fraction).round(2));
    }
    return rows;
}

Cursor adminExpenses(DataSession& session, const Condition& where, const MasterUnitParams& params)
{
    // Accounts starting with 77 are always included, those with 76 only on request, and 76325
    // never. No unit is required, unlike in the other reports.
    Condition accounts = startsWith(tran::glnum, "77");
    if (std::ranges::count(params.groups, adminGroup) > 0) accounts = accounts || startsWith(tran::glnum, "76");
    const Condition rows = tran::tran_code > TranCode::None && accounts && tran::glnum != "76325" && where;
    // Grouped by the name of the account, not its number, so accounts of a company that share a
    // name are added together.
    return session.query(Sql{R"(select coalesce(g.gldesc, 'Not found') as glname, h.compname, sum(?) as gltranamt
                                from tran t ? where ? group by 1, 2 order by 1, 2)",
                             debitsPositive(), namesJoined(), rows.on("t")}
                             .typed({tran::gltranamt}));
}

}  // namespace

Cursor getReport_CheckListing(DataSession& session, const Condition& where, PayeeFile bankDetails)
{
    const Condition checks = tran::chknum != "" && tran::tran_code > TranCode::None && tran::is_offset == false &&
                             tran::glnum <= account::lastCash && where;
    // The payee's type `typ` decides which of the three files can match, so a row finds its name
    // in one of them at most, or gets an empty name. Bank details come from one chosen file and
    // stay null for other payees. The test on g.glnum drops checks whose account is not in gl.
    Cursor rows = session.query({R"(select t.comp, t.chknum, t.reference, t.glnum, t.trandt, t.docnum, t.lease, t.cd,
                                           t.gltranamt, t."desc", t.typ, h.compname, g.gldesc, u.name as uname,
                                           coalesce(v.name, c.name, e.ename, '') as name, ?
                                    from tran t ?
                                    left join vendor v on t.typ = 'V' and v.comp = t.comp and v.number = t.reference
                                    left join cust c on t.typ in ('O', 'C') and c.comp = t.comp and c.number = t.reference
                                    left join emp e on t.typ = 'E' and e.comp = t.comp and e.enumb = t.reference
                                    where ? and g.glnum is not null)",
                                 bankDetailsOf(bankDetails), namesJoined(), checks.on("t")});
    // Padding has to come before the sort, because check numbers are text: unpadded, "99" would
    // follow "100".
    for (Record& row : rows) row.set(tran::chknum, padCheckNum(row[tran::chknum]));
    rows.sortBy({tran::comp, tran::glnum, tran::chknum, tran::trandt});
    return rows;
}

Cursor getReport_TranByUnit(DataSession& session, const Condition& where)
{
    const Condition charged = enteredForAUnit() && tran::is_offset == false && !startsWith(tran::glnum, "4") &&
                              !startsWith(tran::glnum, "6") && where;
    // The sign is turned round here: a credit of 40 shows as 40 and a debit as -40.
    Cursor rows = session.query(Sql{R"(select ?, -? as gltranamt, v.number as vnumber, v.name as vname from tran t ?
                                       left join vendor v on t.typ = 'V' and v.comp = t.comp and v.number = t.reference
                                       where ? order by t.comp, t.lease, t.glnum)",
                                    namedPosting(), debitsPositive(), namesJoined(), charged.on("t")}
                                    .typed({tran::gltranamt}));
    const auto lacksDeck = [](const Record& row) {
        return row[tran::status] == 0 && account::isUnitLevel(row[tran::glnum]);
    };
    // One message serves the whole list, however many rows lack a status. The rows are returned
    // all the same, so that the user can find them in the report.
    if (std::ranges::any_of(rows, lacksDeck)) {
        session.dialogs().inform(
            "Transactions with a Status of '0' cannot be processed. Only DOI status levels 1-8 for a Unit are used for "
            "Operating Statements for G/L numbers 3xxxx, 5xxxx, 71xxx-75xxx.  Please check this report to correct the "
            "status for each transaction.");
    }
    return rows;
}

Cursor getReport_TranByMasterUnit(DataSession& session, const Condition& where, const MasterUnitParams& params,
                                  MasterUnitReport report)
{
    // Revenue and Admin have queries of their own, and Revenue uses only the owner from `params`.
    // The other reports start from the same unit expenses.
    if (report == MasterUnitReport::Revenue) return ownersRevenue(session, where, params.owner);
    if (report == MasterUnitReport::Admin) return adminExpenses(session, where, params);

    Cursor expenses = unitExpenses(session, where, params);
    if (report == MasterUnitReport::Maintenance) return expenses;
    if (report == MasterUnitReport::Development) return withLifeTotals(session, expenses, params);
    // Any report not handled above gets sums instead of single postings. As `cd` is among the
    // grouping columns, debits and credits stay on separate rows. The numbers in "group by" and
    // "order by" refer to column positions and must follow any change to the list.
    return session.query(Sql{R"(select masunit, number, compname, cd, glnum, glname, "desc", sum(gltranamt) as gltranamt
                                from ? group by 1, 2, 3, 4, 5, 6, 7 order by 1, 2, 3, 4, 5, 6, 7)",
                             expenses}
                             .typed({tran::gltranamt}));
}

}  // namespace talvo
