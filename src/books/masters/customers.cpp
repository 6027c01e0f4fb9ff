/*
 * Recomputes what owners were billed and what tax was withheld from them out of the ledger lines,
 * lists their receivable balances, and copies or renumbers owners. The yearly figures start from
 * zero, take up the postings in one scan and are then stored, and the maintenance report refreshes
 * its rows through that same calculation. The receivable lists share one row filter, so they agree
 * on which lines count, and the two SQL ones also share the summing query.
 */
#include "books/masters/customers.h"

#include "base/dates.h"
#include "books/financials/ledger_pass.h"
#include "books/ledger/posting.h"
#include "books/ledger/trade_invoice.h"
#include "books/masters/master_rows.h"
#include "books/statements/jib_emailer.h"
#include "catalogue/accounts.h"
#include "catalogue/bank.h"
#include "catalogue/doihist.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/revtotal.h"
#include "catalogue/rtran.h"
#include "catalogue/scanned.h"
#include "catalogue/whdinfo.h"

#include <map>
#include <tuple>
#include <unordered_map>

namespace talvo {
namespace {

// The amounts that calcBalances rebuilds and zeroTax clears. One that is added to during the scan
// but missing here would start from its stored value and grow with each run.
const Amounts billedAndWithheld{cust::balance,    cust::ytdbalance, cust::bwhdamt,   cust::taxwhdamt,
                                cust::nonrtaxgwh, cust::pasthtaxwh, cust::nonrtaxnwh};

Condition namesOwner()
{
    // A line's reference is taken for an owner's number only when its type is one of these two.
    return oneOf(tran::typ, {source::owner, source::customer});
}

/// The accounts of the withheld taxes, each with the owner's total of it.
QHash<QString, const Column<Decimal>*> withholdingAccounts(DataSession& session)
{
    const Table table = session.table(install::table);
    // Without an install row a blank record stands in, so the reads below still work and the two
    // fixed accounts remain in the map.
    const Record settings = table.first().value_or(table.blank());
    // Where two taxes share an account, the later one here has it.
    QHash<QString, const Column<Decimal>*> accounts{{settings[install::nm_nr_gl], &cust::nonrtaxnwh},
                                                    {settings[install::ok_pt_gl], &cust::pasthtaxwh},
                                                    {settings[install::ok_nr_gl], &cust::nonrtaxgwh},
                                                    {account::stateWithholding, &cust::taxwhdamt},
                                                    {account::federalWithholding, &cust::bwhdamt}};
    accounts.remove("");
    return accounts;
}

/// The A/R rows in the ranges, summed by document and unit, with the latest dates of the lines among them.
Condition receivableRows(const ParamObject& params)
{
    // Used by the SQL lists and by the unordered scan alike, so a change here moves them together.
    return isLive() && tran::tran_code == TranCode::AR && tran::fromytd != flag::yes && tran::is_offset == false &&
           params.as(ParamKind::Tran).buildWhere();
}

Sql balancesByUnit(const ParamObject& params)
{
    const Condition rows = receivableRows(params);
    // Debits count as negative: a credit line of 100 and a debit line of 60 leave 40 owed. The two
    // dates are taken from lines of doctype 0 only, so a group without such a line has null dates,
    // which getArBalances depends on.
    return {R"(select sum(case when cd = 'D' then -gltranamt else gltranamt end) as invbal,
                      inv_id, docnum, comp, reference, lease,
                      max(case when doctype = 0 then inv_date end) as line_date,
                      max(case when doctype = 0 then trandt end) as line_trandt
               from tran where ? group by inv_id, docnum, comp, reference, lease)",
            rows};
}

const std::vector<Field> balanceColumns{view::invbal, tran::inv_id,    tran::docnum,
                                        tran::comp,   tran::reference, tran::lease};

}  // namespace

b_Customers::b_Customers(DataSession& session)
    : bo(session, {.name = "Customer",
                   .table = cust::table,
                   .cPKey = {cust::comp, cust::number},
                   .cDefaultTag = cust::tag::cust,
                   .cDefaultOrder = {cust::comp, cust::number}})
{
}

bool b_Customers::doesCompHaveOwners(const QString& comp) const
{
    // Only the company half of the key is passed, so a single owner under that company is enough.
    return isDuplicate({comp});
}

bool b_Customers::copySetOfOwners(const QString& fromComp, const QString& toComp)
{
    return copyToCompany(session(), cust::table, fromComp, toComp,
                         {cust::ytdbalance, cust::minckamt, cust::minwthmon, cust::minwthytd, cust::bwhdrate,
                          cust::bwhdamt, cust::taxwhdamt});
}

void b_Customers::keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo)
{
    // These payments do not say whose number they carry.
    const Condition paidFromHeldMoney =
        oneOf(tran::tran_code1, {SubCode::PaidFromMinimumCheck, SubCode::PaidFromSuspense});
    // Each entry names a table with its company and number columns and, where the number column
    // can hold other parties too, the condition under which it is an owner's. A table that stores
    // owner numbers but is not listed keeps the old number after the change. The uses that depend
    // on the session are appended below.
    std::vector<NumberUse> uses{{tran::table, tran::comp, tran::reference, namesOwner() || paidFromHeldMoney},
                                {rtran::table, tran::comp, tran::reference, namesOwner()},
                                {bank::table, bank::comp, bank::reference, namesOwner()},
                                {doi::table, doi::comp, doi::owner},
                                {doihist::table, doi::comp, doi::owner},
                                {revtotal::table, revtotal::rcomp, revtotal::rowner},
                                {revstub::table, revstub::scomp, revstub::sowner},
                                {whdinfo::table, whdinfo::scomp, whdinfo::sowner},
                                {jibhist::table, jibhist::comp, jibhist::owner},
                                scannedUse(scanned::kind::owner)};
    std::ranges::copy(convertedRegisterUses(session(), tran::reference, namesOwner()), std::back_inserter(uses));
    std::ranges::copy(lastUpdateUses(session(), revtotal::rowner), std::back_inserter(uses));
    renumber(session(), {cust::table, cust::comp, cust::number}, uses, comp, oldNo, newNo, "Working...",
             renumberedEmailFiles(session(), comp, oldNo, newNo));
}

Cursor b_Customers::calcBalances(const ParamObject& params, bool isFileMaint)
{
    Cursor owners = session().select(cust::table, equalIfGiven(cust::comp, params.comp), properties().cDefaultOrder);
    // The index turns a posting's company and party number into a position in `owners`, and
    // `chosen` runs parallel to it. The rows must therefore keep their order and count until the
    // scan is over.
    const ChartIndex index(owners, {cust::comp, cust::number}, {tran::comp, partyNumber});
    // The choice is made before the amounts are zeroed, so a condition on a stored balance still
    // sees the old value.
    const std::vector<bool> chosen = whichMeet(owners, isFileMaint ? params.where : Condition());
    for (Record& owner : owners) zeroAmounts(owner, billedAndWithheld);

    const auto accounts = withholdingAccounts(session());
    const QDate first = getBegYear(params.date);
    const QDate last = getEndYear(params.date);
    // For file maintenance the owners come from `params.where` alone and the ranges are dropped;
    // otherwise the ranges limit which postings are read.
    ParamObject read = isFileMaint ? ParamObject() : params.as(ParamKind::Tran);
    const bool allDates = needIncludeLtd && !isFileMaint;
    read.begDate = allDates ? QDate(1, 1, 1) : first;
    read.endDate = allDates ? QDate() : last;
    // The same test is repeated for each posting inside the scan, and the two must change
    // together. A posting that passes this filter but is not recognised there as billed is looked
    // up among the tax accounts, where a miss would give a null column pointer.
    const Condition billed = tran::tran_code == TranCode::AR && tran::doctype <= DocType::Freight;
    const Condition withheld = oneOf(tran::glnum, {accounts.keyBegin(), accounts.keyEnd()});
    const Condition postings =
        namesOwner() && tran::is_offset == false && isLive() && (billed || withheld) && read.buildWhere();

    session().scan(tran::table, postings, [&](const Record& posting) {
        const int row = index.find(posting);
        // The scan can meet postings of owners that were not loaded or not chosen; they are
        // ignored, and those owners keep their zeros.
        if (row < 0 || !chosen[row]) return;
        const Decimal amount = signedAmount(posting);
        const bool isBilled = posting[tran::tran_code] == TranCode::AR && posting[tran::doctype] <= DocType::Freight;
        if (isBilled) owners[row].add(cust::balance, amount);
        // The balance takes everything that was read, the other figures only the year. With all
        // dates read for 2023, billed amounts of 500 from 2022 and 200 from 2023 give a balance of
        // 700 and a yearly figure of 200. A billed line on a tax account counts as billed, not as
        // tax.
        if (const QDate date = posting[tran::trandt]; date >= first && date <= last)
            owners[row].add(isBilled ? cust::ytdbalance : *accounts[posting[tran::glnum]], amount);
    });
    storeBalances(session(), cust::table, owners, billedAndWithheld);
    return owners;
}

void b_Customers::zeroTax(const QString& comp)
{
    // Clears the billed balances as well as the taxes, and for every company when `comp` is blank.
    zeroStoredAmounts(session(), cust::table, equalIfGiven(cust::comp, comp), billedAndWithheld);
}

Cursor b_Customers::getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order)
{
    ParamObject params = getParamObjectX(session());
    params.where = cSaveWhere;
    needIncludeLtd = true;
    const std::vector<ListedFigure> figures{{cust::nonrtaxgwh, "ok_nonres"}, {cust::nonrtaxnwh, "nm_nonres"},
                                            {cust::pasthtaxwh, "ok_pass"},   {cust::taxwhdamt, "sttax"},
                                            {cust::bwhdamt, "fedtax"},       {cust::ytdbalance, "ytdbal"}};
    // Running this report also writes to the table, because calcBalances stores what it works out,
    // including zeros for owners that the saved condition does not choose.
    return withCountries(session(), withFreshFigures(session(), rows, calcBalances(params, true), figures, order));
}

Cursor b_Customers::get_Tax_Report(const ParamObject& params, const QString& glnum)
{
    // Narrower than namesOwner: lines of type customer are not counted here.
    const Condition withheld = tran::comp == params.comp && tran::typ == source::owner && tran::glnum == glnum &&
                               tran::tran_code > TranCode::None && tran::inv_id >= 0 &&
                               within(tran::reference, params.begReference, params.endReference) &&
                               within(tran::trandt, params.begDate, params.endDate);
    // Lines are summed before the join, so the address columns need no grouping. The inner join
    // drops references that have no owner row, while an owner whose lines cancel out is still
    // listed with 0.
    return session().query(Sql{R"(select t.gltranamt, c.comp, c.number, c.name, c.add1, c.add2, c.city, c.st, c.zip,
                                         c.fedid, c.foreign1, c.province1, c.coucode1, c.postcode1
                                  from (select comp, reference,
                                               sum(case when cd = 'D' then -gltranamt else gltranamt end) as gltranamt
                                        from tran where ? group by comp, reference) t
                                  join cust c on c.comp = t.comp and c.number = t.reference
                                  order by c.number)",
                               withheld}
                               .typed({tran::gltranamt}));
}

Cursor b_Customers::getArBalances(const ParamObject& params)
{
    std::vector<Field> columns = balanceColumns;
    columns.insert(columns.end(), {tran::inv_date, view::max_trandt});
    // The window spreads a document's latest dates over all its units. If unit A has the invoice
    // line of 5 March and unit B only a payment, B is dated 5 March too. A document without any
    // line of doctype 0 keeps a null date and drops out whole. That test needs the outer select,
    // since a window's result cannot be used in the where clause of its own level.
    return session().query(Sql{R"(select * from (select invbal, inv_id, docnum, comp, reference, lease,
                                                        max(line_date) over document as inv_date,
                                                        max(line_trandt) over document as max_trandt
                                                 from (?) window document as (partition by inv_id))
                                  where max_trandt is not null
                                  order by comp, reference, max_trandt, docnum, inv_id, lease)",
                               balancesByUnit(params)}
                               .typed(columns));
}

std::vector<ArBalance> b_Customers::getArBalancesUnordered(const ParamObject& params)
{
    // A document counts once it has an invoice line; its rows are summed by number, owner and unit.
    struct Document {
        bool hasInvoiceLine = false;
        std::map<std::tuple<QString, QString, QString, QString>, Decimal> byUnit;
    };
    std::unordered_map<int, Document> documents;
    // An invoice line may turn up after the other lines of its document, so everything is
    // collected first and documents without one are dropped only after the scan.
    session().scan(tran::table, receivableRows(params), [&](const Record& row) {
        Document& document = documents[row[tran::inv_id]];
        document.hasInvoiceLine |= row[tran::doctype] == DocType::Invoice;
        const Decimal amount = row[tran::gltranamt];
        // Number and company split the sums as the SQL grouping does, although ArBalance does not
        // carry them. The same owner and unit can therefore appear several times in the answer,
        // once per document.
        document.byUnit[{row[tran::docnum], row[tran::comp], row[tran::reference], row[tran::lease]}] +=
            row[tran::cd] == side::debit ? -amount : amount;
    });
    std::vector<ArBalance> balances;
    for (const auto& [invId, document] : documents) {
        if (!document.hasInvoiceLine) continue;
        for (const auto& [key, balance] : document.byUnit)
            balances.push_back({.reference = std::get<2>(key), .lease = std::get<3>(key), .invbal = balance});
    }
    return balances;
}

Cursor b_Customers::getArBalOpStmtWhdAmt(const ParamObject& params)
{
    // Takes the grouped sums as they are. There is no window and no date test, so nothing drops a
    // document that lacks a line of doctype 0.
    return session().query(
        Sql{"select invbal, inv_id, docnum, comp, reference, lease from (?)", balancesByUnit(params)}.typed(
            balanceColumns));
}

}  // namespace talvo
