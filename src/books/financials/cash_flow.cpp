/*
 * Derives the cash flow of a period from the movements of the chart's accounts. One scan splits
 * the postings of each account into those before the period and those in it, credits positive. Net
 * income comes first, then depreciation is added back, then the coded accounts follow group by
 * group. The movement of the cash accounts is worked out separately, and what the rows leave
 * unexplained becomes the last row.
 */
#include "books/financials/cash_flow.h"

#include "books/financials/ledger_pass.h"
#include "books/ledger/posting.h"
#include "catalogue/accounts.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"

namespace talvo {
namespace {

using namespace cashFlow;

enum Activity { Operating = 1, Investing, Financing, Unclassified };

/// The accounts of a range that have one code.
struct Group {
    const char* code;
    const char* first;
    const char* last;
    Activity activity = Operating;
    const char* heading = "";

    // Code and number must both match, and the bounds are compared as text, both included. Account
    // 11250 is "other cash" with code "1" but cash itself with code "4".
    Condition accounts() const { return gl::cashcode == code && gl::glnum >= first && gl::glnum <= last; }
};

constexpr Group cash{"4", "10000", "11199"};
constexpr Group depreciation{"X", "76350", "99999"};
// Ranges that share a code must not overlap, or an account would be listed twice. A coded account
// outside its code's ranges, such as 21000 with code "3", ends up in the unclassified row.
constexpr Group changes[]{{"1", "10000", "11299", Operating, "Change in other cash accounts"},
                          {"1", "11300", "11399", Operating, "Change in receivables"},
                          {"1", "11400", "19999", Operating, "Change in other assets"},
                          {"1", "20000", "29999", Operating, "Change in liabilities"},
                          {"2", "10000", "12999", Investing, "Investments"},
                          {"2", "13000", "19999", Investing, "Property and equipment"},
                          {"3", "22000", "24999", Financing, "Loans"},
                          {"3", "25000", "29899", Financing, "Equity"}};

constexpr Column<Decimal> opening{"opening", 15, 2};

/// The company's chart, with what was credited to each account before the period and in it.
Cursor chartWithChanges(DataSession& session, const ParamObject& params)
{
    Cursor chart = session.select(gl::table, gl::comp == params.comp, {gl::glnum}).widen({opening, amount});
    const ChartIndex index(chart, {gl::comp, gl::glnum}, {tran::comp, tran::glnum});
    const Condition read = countsInBalances() && isInGeneralLedger(session) && tran::trandt <= params.endDate;
    session.scan(tran::table, read, [&](const Record& posting) {
        const int row = index.find(posting);
        // As on the P&L, a posting that no owner can share is no income.
        if (row < 0 || lacksDeck(posting)) return;
        chart[row].add(posting[tran::trandt] < params.begDate ? opening : amount, signedAmount(posting));
    });
    return chart;
}

}  // namespace

Cursor getReport_CashFlow(DataSession& session, const ParamObject& params)
{
    const StatusScope status(session.progress(), {}, "Getting data...");
    const Cursor chart = chartWithChanges(session, params);
    // `value()` throws when the install table has no record, so the report depends on that record.
    const Record settings = session.locate(install::table, {}).value();

    Cursor rows(Schema{activity, n_group, header, caption, amount, begcash, endcash});
    int group = 0;
    const auto add = [&](Activity kind, const QString& heading, const QString& text, const Decimal& change) {
        // Lines without a change are left out, except the first: the report then has at least one
        // row to carry the opening and closing cash.
        if (change.isZero() && !rows.empty()) return;
        rows.append()
            .set(activity, kind)
            .set(n_group, group)
            .set(header, heading)
            .set(caption, text)
            .set(amount, change);
    };

    add(Operating, {}, "Net income", chart.where(gl::glnum >= "30000").sum(amount));
    ++group;
    // Net income was lowered by depreciation, which moved no cash. An expense of 500 stands as
    // -500 in `amount`, so the turned sign adds 500 back.
    for (const Record& row : chart.where(depreciation.accounts()))
        add(Operating, settings[install::cfdepexp], row[gl::gldesc], -row[amount]);
    for (const Group& changed : changes) {
        ++group;
        // The sign stays as it is: a loan that grows by 1,000 was credited and shows +1,000, while
        // receivables that grow by 200 were debited and show -200.
        for (const Record& row : chart.where(changed.accounts())) {
            const bool isEarnings = row[gl::glnum] == account::retainedEarnings;
            add(changed.activity, changed.heading, isEarnings ? settings[install::cfretearn] : row[gl::gldesc],
                row[amount]);
        }
    }

    // Cash grows by debits, which are negative here, hence the minus signs.
    const Cursor cashAccounts = chart.where(cash.accounts());
    const Decimal before = -cashAccounts.sum(opening);
    const Decimal change = -cashAccounts.sum(amount);
    ++group;
    // Must come after all other rows, as it takes their sum. If cash rose by 700 and the rows
    // explain 650, this row shows 50; a remainder of zero adds no row.
    add(Unclassified, {}, "Accounts without a cash flow code", change - rows.sum(amount));
    for (Record& row : rows) row.set(begcash, before).set(endcash, before + change);
    return rows;
}

}  // namespace talvo
