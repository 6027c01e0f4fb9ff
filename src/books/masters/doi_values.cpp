// The running figures of the interests, and the reports that show them.
#include "books/masters/doi.h"

#include "base/dates.h"
#include "books/financials/ledger_pass.h"
#include "books/masters/master_rows.h"
#include "books/mods/m_customers.h"
#include "catalogue/accounts.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/unit.h"

#include <set>

namespace talvo {
namespace {

using account::firstExpenseGroup, account::lastExpenseGroup;

/// The `erb` of a history row that no statement update wrote.
const QString byHand = "X";

// The same columns that `Totals::writeTo` sets. They are stored, zeroed and copied by this list,
// so a new running figure belongs in both places. `orgpre` is not among them, because `balpre` is
// worked out from it.
Amounts jibColumns()
{
    Amounts columns{doi::balpre,    doi::grevrelytd, doi::taxrelytd, doi::totexpytd, doi::grssusltd, doi::netsusmon,
                    doi::netsusytd, doi::netsusltd,  doi::taxsusmon, doi::taxsusytd, doi::taxsusltd};
    columns.insert(columns.end(), doi::expytd.begin(), doi::expytd.end());
    return columns;
}

struct Period {
    QDate yearStart;
    QDate yearEnd;
    QDate monthStart;
    QDate monthEnd;
    QDate convdate;

    // Both ends belong to the period. A null date sorts before every valid one and so lies in no
    // year or month.
    bool inYear(QDate day) const { return day >= yearStart && day <= yearEnd; }
    bool inMonth(QDate day) const { return day >= monthStart && day <= monthEnd; }
};

struct Suspended {
    Decimal net;
    Decimal tax;

    // History rows carry tax with the opposite sign to the running figures: a row with `tax` -5
    // adds 5 here. `adjustValues` turns the sign the same way when it writes.
    void add(const Record& row)
    {
        net += row[jibhist::netrev];
        tax -= row[jibhist::tax];
    }
};

/// The tax of a suspense release was counted with its suspended row, unless that lay in the earlier edition.
bool countsItsTax(const Record& released, const Period& period)
{
    // For a release of tax, both parts must hold: `convdate` lies in the calculated year and
    // `minchkdate` is before it. A `minchkdate` equal to `convdate` does not count.
    return released[jibhist::minchktype] != lineKind::suspenseReleaseTax ||
           (period.inYear(period.convdate) && released[jibhist::minchkdate] < period.convdate);
}

struct Totals {
    Decimal prepayUsed;
    Decimal revenue;
    Decimal tax;
    std::array<Decimal, lastExpenseGroup - firstExpenseGroup + 1> expenses;
    Decimal grossSuspended;
    Suspended life;
    Suspended year;
    Suspended month;

    void add(const Record& row, const Period& period);
    void writeTo(Record& interest) const;
};

// Prepayment used and life-to-date suspense count whatever the row's date; the figures of the year
// and month depend on it. A held row of this year with `rev` 100, `netrev` 80 and `tax` -5 adds
// 100 to the gross, and 80 net and 5 tax to life and year, but of revenue only its `fedtax`.
void Totals::add(const Record& row, const Period& period)
{
    const QDate date = row[jibhist::upd_date];
    const bool inYear = period.inYear(date);
    const Suspense state = row[jibhist::suspense];
    prepayUsed += row[jibhist::prepay];
    if (state == Suspense::Held) {
        grossSuspended += row[jibhist::rev];
        life.add(row);
        if (inYear) year.add(row);
        if (period.inMonth(date)) month.add(row);
    } else if (state == Suspense::Released) {
        const QDate released = row[jibhist::rel_date];
        // The tax of released suspense belongs to the year of release, or to that of the row
        // itself if it has no release date. A row held last November and released this March
        // counts its tax now, although the test below then drops the rest of it.
        if (released.isValid() ? period.inYear(released) : inYear) tax -= row[jibhist::tax];
    }
    if (!inYear) return;

    // Expenses count for the year whatever the suspense state of the row.
    for (int group = firstExpenseGroup; group <= lastExpenseGroup; ++group)
        expenses[group - firstExpenseGroup] -= row[jibhist::exp[group]];
    // Of suspended revenue, only the backup withholding has been paid out.
    revenue += row[state == Suspense::None ? jibhist::rev : jibhist::fedtax];
    if (state == Suspense::None && countsItsTax(row, period)) tax -= row[jibhist::tax];
}

// Sets every running figure, also those at zero, so an interest without history rows ends with
// zeros and with `balpre` equal to `orgpre`.
void Totals::writeTo(Record& interest) const
{
    // Most figures are as they were, and comparing costs less than writing.
    const auto set = [&](const Column<Decimal>& column, const Decimal& amount) {
        if (interest[column] != amount) interest.set(column, amount);
    };
    Decimal allExpenses;
    for (int group = firstExpenseGroup; group <= lastExpenseGroup; ++group) {
        set(doi::expytd[group], expenses[group - firstExpenseGroup]);
        allExpenses += expenses[group - firstExpenseGroup];
    }
    set(doi::totexpytd, allExpenses);
    set(doi::balpre, interest[doi::orgpre] - prepayUsed);
    set(doi::grevrelytd, revenue);
    set(doi::taxrelytd, tax);
    set(doi::grssusltd, grossSuspended);
    set(doi::netsusltd, life.net);
    set(doi::taxsusltd, life.tax);
    set(doi::netsusytd, year.net);
    set(doi::taxsusytd, year.tax);
    set(doi::netsusmon, month.net);
    set(doi::taxsusmon, month.tax);
}

Record settingsOf(DataSession& session)
{
    // A missing settings row gives a blank one, so callers can read its fields without a test.
    const Table settings = session.table(install::table);
    return settings.first().value_or(settings.blank());
}

/// Gives each of `rows` the `columns` of the row of `source` that has its `key`.
void takeColumns(Cursor& rows, const Cursor& source, const std::vector<Column<QString>>& key, const Amounts& columns)
{
    const ChartIndex index(source, key, key);
    for (Record& row : rows) {
        const int found = index.find(row);
        // A row without a match keeps the values it has, which lets `getReport_FileMaint` fill one
        // list company by company.
        if (found < 0) continue;
        for (const Column<Decimal>& column : columns) row.set(column, source[found][column]);
    }
}

Condition hasFractions(int onlyDeck)
{
    // Starts from a condition that matches nothing, since each deck widens it with "or". With
    // `onlyDeck` 3 just that deck's three fractions are tested; with 0, those of all decks.
    Condition any = Condition::never();
    for (int deck = 1; deck <= deckCount; ++deck) {
        if (onlyDeck == 0 || deck == onlyDeck)
            any = any || doi::rev[deck] != 0 || doi::tax[deck] != 0 || doi::exp[deck] != 0;
    }
    return any;
}

}  // namespace

// Reads the history once and adds each row to the totals of its interest. `totals` runs parallel
// to `interests`, so the position that the index finds serves both, and `interests` must not be
// sorted or filtered before the totals are written. History rows that belong to no selected
// interest are passed over.
Cursor b_DOI::calcInterests(const ParamObject& params)
{
    const Period period{getBegYear(params.date), getEndYear(params.date), getBegMonth(params.date),
                        getEndMonth(params.date), settingsOf(session())[install::convdate]};
    const std::vector<Column<QString>> key{doi::comp, doi::owner, doi::lnumber};
    Cursor interests = session().select(doi::table, equalIfGiven(doi::comp, params.comp), {key.begin(), key.end()});
    const ChartIndex index(interests, key, key);
    std::vector<Totals> totals(interests.size());
    session().scan(jibhist::table, params.as(ParamKind::JibHist).buildWhere(), [&](const Record& row) {
        if (const int found = index.find(row); found >= 0) totals[found].add(row, period);
    });
    for (int row = 0; row < interests.size(); ++row) totals[row].writeTo(interests[row]);
    // Stores the results, so even a report that only calls for the figures writes to the table.
    storeBalances(session(), doi::table, interests, jibColumns());
    return interests;
}

JibValues b_DOI::calcJibValues(const ParamObject& params)
{
    JibValues values{.interests = calcInterests(params)};
    values.owners = needCalcMinCheckValues ? oCustomer->calcMinCheckValues(params)
                                           : session().select(cust::table, equalIfGiven(cust::comp, params.comp),
                                                              {cust::comp, cust::number});
    if (needCalcTaxValues) {
        // Set before the call, as `calcBalances` is a method of the same object.
        oCustomer->needIncludeLtd = false;
        // The rows of `calcBalances` take the place of the earlier ones, so those are kept aside
        // and their two withholding figures put back into the new rows.
        const Cursor held = std::exchange(values.owners, oCustomer->calcBalances(params));
        takeColumns(values.owners, held, {cust::comp, cust::number}, {cust::minwthytd, cust::minwthmon});
    }
    return values;
}

JibValues b_DOI::calcPrepay(const ParamObject& params)
{
    // Both flags belong to the object, so a later `calcJibValues` on it skips these owner
    // calculations too, unless a caller sets them again.
    needCalcMinCheckValues = needCalcTaxValues = false;
    return calcJibValues(params);
}

void b_DOI::zeroJibValues(const QString& comp)
{
    // `balpre` becomes zero as well, not `orgpre`; the next calculation works it out again from
    // the history.
    zeroStoredAmounts(session(), doi::table, doi::comp == comp, jibColumns());
}

// Writes up to two rows: one for prepayment, revenue, tax and expenses, and one for life-to-date
// suspense. Signs are turned where `Totals` subtracts: when `balpre` goes from 500 to 300 the rise
// is -200, the row gets a `prepay` of 200, and the next calculation takes that off. Changes to the
// suspense of the year or month alone write nothing, as those follow from the row's date.
void b_DOI::adjustValues(const HistoryEntry& entry, const Record& before, const Record& after)
{
    Table history = session().table(jibhist::table);
    Record heading = history.blank().set(jibhist::erb, byHand).set(jibhist::upd_date, entry.upd_date);
    heading.set(jibhist::comp, entry.comp).set(jibhist::owner, entry.owner).set(jibhist::lnumber, entry.lnumber);
    heading.set(jibhist::upd_code, entry.upd_code).set(jibhist::stamp, entry.stamp);

    bool differs = false;
    // Notes in `differs` whether any column changed, so it has to be called for each column of a
    // row before the flag is tested.
    const auto rise = [&](const Column<Decimal>& column) {
        differs |= after[column] != before[column];
        return after[column] - before[column];
    };

    Transaction adjusting{session()};
    Record paid = Record(heading).set(jibhist::suspense, entry.suspense).set(jibhist::prepay, -rise(doi::balpre));
    paid.set(jibhist::rev, rise(doi::grevrelytd)).set(jibhist::tax, -rise(doi::taxrelytd));
    for (int group = firstExpenseGroup; group <= lastExpenseGroup; ++group)
        paid.set(jibhist::exp[group], -rise(doi::expytd[group]));
    // Resets the flag along with the test, so that a change in the first row does not bring about
    // an empty second one.
    if (std::exchange(differs, false)) history.append(paid);

    // Always `Held`, whatever `entry.suspense` says, because only held rows count towards
    // suspense.
    Record held = Record(heading).set(jibhist::suspense, Suspense::Held).set(jibhist::rev, rise(doi::grssusltd));
    held.set(jibhist::netrev, rise(doi::netsusltd)).set(jibhist::tax, -rise(doi::taxsusltd));
    if (differs) history.append(held);
    adjusting.commit();
}

Cursor b_DOI::getReport_FileMaint(const Cursor& rows, const DoiListingOptions& options,
                                  const std::vector<SortKey>& order)
{
    // Filters before the calculation, so companies left without a row are not calculated at all.
    Cursor listed = options.bZeroP ? rows : rows.where(hasFractions(options.nStatus));
    std::set<QString> companies;
    for (const Record& row : listed) companies.insert(row[doi::comp]);
    for (const QString& comp : companies) {
        takeColumns(listed, calcJibValues({.comp = comp, .date = session().today()}).interests,
                    {doi::comp, doi::owner, doi::lnumber}, jibColumns());
    }

    // Each name brings its own leading comma, because the list is put directly after `c.fedid` in
    // the query.
    Sql deckNames{""};
    for (const auto* names : {&install::revdesc, &install::taxdesc, &install::expdesc}) {
        for (const Column<QString>& name : *names) deckNames = deckNames + Sql{", i.?", Sql::name(name)};
    }
    // Applied in the query, where the unit is joined, since `closed` is a column of the unit and
    // not of the interest. The left join to `install` keeps the listing when there is no settings
    // row.
    const Condition units = options.bInactive ? Condition() : unit::closed == 0;
    Cursor listing = session().query({R"(select t.*, h.compname, u.name as unitname, u.closed, u.status,
                                                c.name as custname, c.add1, c.add2, c.city, c.st, c.zip, c.ph, c.fedid ?
                                         from ? t
                                         join glmhed h on h.compnum = t.comp
                                         join unit u on u.comp = t.comp and u.number = t.lnumber
                                         join cust c on c.comp = t.comp and c.number = t.owner
                                         left join install i on i._recno = 1
                                         where ?)",
                                      deckNames, listed, units.on("u")});
    listing.sortBy(order);
    return listing;
}

Cursor b_DOI::getReport_Prepay(const ParamObject& params, bool includeZero)
{
    // Tested on the calculated rows, not in the table, where `balpre` may still be that of an
    // earlier calculation.
    const Condition wanted = doi::orgpre != 0 && (includeZero ? Condition() : doi::balpre != 0) && params.where;
    // The ranges are needed again here: rows outside them come back with their whole prepayment as
    // `balpre`, and would be listed as if nothing had been used.
    const Condition ranges = within(doi::owner, params.begReference, params.endReference) &&
                             within(doi::lnumber, params.begUnit, params.endUnit);
    const Cursor prepaid = calcInterests(params).where(wanted && ranges);
    return session().query({R"(select c.name, h.compname, d.lnumber, d.owner, d.begsusp, d.orgpre, d.balpre,
                                      u.name as uname
                               from ? d
                               join cust c on c.comp = d.comp and c.number = d.owner
                               join unit u on u.comp = d.comp and u.number = d.lnumber
                               join glmhed h on h.compnum = d.comp
                               order by d.owner, d.lnumber)",
                            prepaid});
}

Cursor b_DOI::getReport_JibHist(const ParamObject& params)
{
    // Rows of the same date follow in the order of their record numbers.
    return session().query({R"(select j.*, u.name as uname, h.compname
                               from jibhist j
                               join unit u on u.comp = j.comp and u.number = j.lnumber
                               join glmhed h on h.compnum = j.comp
                               where ? order by j.upd_date, j._recno)",
                            params.as(ParamKind::JibHist).buildWhere().on("j")});
}

}  // namespace talvo
