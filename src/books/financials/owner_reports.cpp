/*
 * Builds the owners' report by splitting each distributed posting among the owners who shared in
 * it. Names, titles and past interests are loaded first, so that the single scan of the ledger
 * needs only lookups in memory. A posting that passes the filter gets its category, then its
 * sharers, then one row for each sharer; without a titled category or a sharer it gives no row.
 */
#include "books/financials/owner_reports.h"

#include "base/dates.h"
#include "books/financials/past_interests.h"
#include "books/ledger/posting.h"
#include "books/ledger/trade_invoice.h"
#include "books/statements/shares.h"
#include "catalogue/accounts.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/gl.h"
#include "catalogue/unit.h"

namespace talvo {
namespace {

using namespace ownerReport;

// Revenue and production taxes must be tested first, since whatever is left is handed to
// `expenseGroup`. A result that `categoryTitles` does not list drops the posting from the report.
int categoryOf(const QString& glnum)
{
    if (account::isRevenue(glnum)) return revenueCategory;
    return account::isProductionTax(glnum) ? taxCategory : account::expenseGroup(glnum);
}

std::map<QString, QString> namesBy(const Cursor& rows, const Column<QString>& key, const Column<QString>& name)
{
    std::map<QString, QString> names;
    // `emplace` leaves an existing entry alone, so of rows with the same key the first gives the
    // name.
    for (const Record& row : rows) names.emplace(row[key], row[name]);
    return names;
}

}  // namespace

std::map<int, QString> categoryTitles(DataSession& session, const QString& comp)
{
    std::map<int, QString> titles;
    for (const int group : {revenueCategory, taxCategory, 71, 72, 73, 74, 75}) {
        // A category takes its title from the account at its thousand: group 71 looks for account
        // 71000. Without that account `categoryTitle` is given no description.
        const auto first = session.locate(gl::table, gl::comp == comp && gl::glnum == QString::number(group * 1000));
        titles[group] = categoryTitle(group, first ? std::optional((*first)[gl::gldesc]) : std::nullopt);
    }
    return titles;
}

Cursor getReport_OwnerShares(DataSession& session, const ParamObject& params)
{
    const StatusScope status(session.progress(), {}, "Getting data...");
    const PastInterests interests(session, params);
    const std::map<int, QString> titles = categoryTitles(session, params.comp);
    auto owners = namesBy(session.select(cust::table, cust::comp == params.comp), cust::number, cust::name);
    auto units = namesBy(session.select(unit::table, unit::comp == params.comp), unit::number, unit::name);
    auto accounts = namesBy(session.select(gl::table, gl::comp == params.comp), gl::glnum, gl::gldesc);

    ParamObject postings = params;
    // The references here are owners, and `interests` has already applied them; left in, they
    // would be taken for the postings' own references.
    postings.begReference = postings.endReference = {};
    // The status picks the deck column in `PastInterests::sharersOf`, so it must lie between 1 and
    // `deckCount`.
    const Condition distributed =
        !Condition::deleted() && tran::tran_id > 0 && tran::opupd > 0 && tran::status >= 1 && tran::status <= deckCount;

    Cursor rows(Schema{tran::comp, doi::owner, cust::name, tran::lease, view::uname, category, footer, tran::glnum,
                       gl::gldesc, tran::trandt, period, tran::docnum, tran::desc, tran::produnits, gross, interest,
                       tran::gltranamt});
    session.scan(tran::table, distributed && postings.buildWhere(), [&](const Record& posting) {
        const int group = categoryOf(posting[tran::glnum]);
        if (!titles.contains(group)) return;
        const auto sharers = interests.sharersOf(posting);
        if (sharers.empty()) return;
        Record line = Record(rows.schema()).assign(posting);
        // A code that is not on file gets an empty name from the map, and the row is still made.
        line.set(view::uname, units[posting[tran::lease]]).set(gl::gldesc, accounts[posting[tran::glnum]]);
        line.set(category, group).set(footer, titles.at(group));
        line.set(period, getBegMonth(posting[tran::trandt])).set(gross, signedAmount(posting));
        for (const auto& [owner, fraction] : sharers) {
            Record& row = rows.append(line).set(doi::owner, owner).set(cust::name, owners[owner]);
            row.set(interest, fraction).set(tran::gltranamt, shareOf(line[gross], fraction));
        }
    });
    return std::move(rows.sortBy({doi::owner, tran::lease, tran::glnum, tran::trandt}));
}

}  // namespace talvo
