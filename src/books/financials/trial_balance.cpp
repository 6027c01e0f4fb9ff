/*
 * Produces the trial balance and the general ledger detail, both as lines that join a posting to
 * its chart account and the name behind its reference. For the trial balance, one scan of the
 * ledger sorts postings into opening sums, lines of the period and the profit of earlier open
 * years. Openings are written into the lines only after that scan, when they are complete. Ledger
 * amounts have credits positive, and both listings turn them round to show debits positive.
 */
#include "books/financials/trial_balance.h"

#include "books/financials/ledger_pass.h"
#include "books/financials/statements.h"
#include "books/ledger/posting.h"
#include "books/ledger/trade_invoice.h"
#include "books/masters/fiscal_year.h"
#include "books/masters/on_file.h"
#include "books/mods/m_gl.h"
#include "catalogue/accounts.h"
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/vendor.h"
#include "data/row_filter.h"

#include <QHash>

namespace talvo {
namespace {

/// Makes the lines of either listing.
class AccountLines {
public:
    // All names are loaded beforehand under source type, company and number, so that a line costs
    // one lookup instead of a query. The lookup in `add` must join the same three parts in the
    // same order.
    explicit AccountLines(DataSession& session)
        : lines_(session.table(tran::table)
                     .schema()
                     .with({gl::gldesc, view::glnumber, view::name, gl::inactive, view::begbal}))
    {
        session.scan(vendor::table, {}, [&](const Record& row) {
            names_.insert(source::vendor + row[vendor::comp] + row[vendor::number], row[vendor::name]);
        });
        session.scan(cust::table, {}, [&](const Record& row) {
            names_.insert(source::owner + row[cust::comp] + row[cust::number], row[cust::name]);
        });
        session.scan(emp::table, {}, [&](const Record& row) {
            names_.insert(source::employee + row[emp::comp] + row[emp::enumb], row[emp::ename]);
        });
    }

    Record& add(const Record& account)
    {
        return lines_.append()
            .set(gl::gldesc, account[gl::gldesc])
            .set(gl::inactive, account[gl::inactive])
            .set(view::glnumber, account[gl::glnum]);
    }

    Record& add(const Record& account, const Record& posting)
    {
        // The amount is set after `assign`, which would otherwise overwrite it with the posting's
        // own. A credit of 50.00 is listed as -50.00.
        Record& line = add(account).assign(posting).set(tran::gltranamt, -signedAmount(posting));
        // Customers and owners share one table, whose names are filed under the owner type alone.
        const QString type = line[tran::typ] == source::customer ? source::owner : line[tran::typ];
        if (type == source::balanceForward) return line.set(tran::typ, "");
        // Without a source type the reference is free text, and there is no name to miss.
        if (type.isEmpty() || line[tran::reference].isEmpty()) return line;
        return line.set(view::name, names_.value(type + line[tran::comp] + line[tran::reference], "Not Found"));
    }

    Cursor& rows() { return lines_; }

private:
    Cursor lines_;
    QHash<QString, QString> names_;
};

/// The trial balance's view of an account number, which for all companies together spans several chart rows.
struct Account {
    // The first chart row with this number; its description and inactive flag stand for all
    // companies.
    const Record* chartRow;
    bool isIncome;
    bool isUnitLevel;  ///< Only such a posting can lack its deck.
    bool isListed = false;
    bool hasLines = false;
    Decimal opening;
};

class TrialBalance {
public:
    TrialBalance(DataSession& session, const ParamObject& params)
        : session_(session), params_(params),
          chart_(session.select(gl::table, params.comp == allCompanies ? Condition() : gl::comp == params.comp)),
          lines_(session)
    {
        for (const Record& row : chart_) {
            const QString glnum = row[gl::glnum];
            // Pointers into a `std::map` stay valid as more accounts are added, so rows of several
            // companies with the same number can share one account.
            accountOfRow_.push_back(
                &accounts_
                     .try_emplace(glnum, Account{&row, !account::isBalanceSheet(glnum), account::isUnitLevel(glnum)})
                     .first->second);
        }
    }

    // To be called once: the scan adds to the openings, and the finished lines are moved out.
    Cursor make()
    {
        const Decimal retained = readLedger();
        const auto earnings = accounts_.find(account::retainedEarnings);
        if (earnings != accounts_.end() && !retained.isZero()) {
            // Profit is a credit and openings have debits positive, so it is subtracted: earnings
            // of 1,000.00 change the opening by -1,000.00.
            earnings->second.opening -= retained;
            earnings->second.isListed = true;
        }
        for (const auto& [glnum, account] : accounts_) {
            // An account with an opening but no posting in the period still needs one line to
            // carry its balance.
            if (account.isListed && !account.hasLines) lines_.add(*account.chartRow);
        }
        for (Record& line : lines_.rows()) {
            line.set(tran::comp, params_.comp).set(view::begbal, accounts_.at(line[view::glnumber]).opening);
            for (const Column<QString>& code : {tran::lease, tran::reference}) {
                if (line[code] == "0") line.set(code, "");
            }
        }
        return std::move(lines_.rows().sortBy({view::glnumber, tran::trandt}));
    }

private:
    /// One pass gives the opening balances, the period's lines and the profit of the open earlier years.
    Decimal readLedger()
    {
        const Schema ledger = session_.table(tran::table).schema();
        const Field& trandt = ledger.at(tran::trandt);
        // The caller's filter is tested inside the scan and not made part of its condition,
        // because the income of earlier years must count towards retained earnings even where the
        // filter would leave it out.
        const RowFilter chosen(params_.where, ledger);
        const ChartIndex index(chart_, {gl::comp, gl::glnum}, {tran::comp, tran::glnum});

        const SignedAmounts amounts(ledger);
        const qint64 periodStart = dateNumber(params_.begDate);
        // The fiscal year is the one that holds the end of the period, not its beginning.
        const qint64 yearStart = dateNumber(getBegFiscalDateX(session_, params_.comp, params_.endDate));
        const bool showsEarnings = within(gl::glnum, params_.begGL, params_.endGL)
                                       .matches(Record(chart_.schema()).set(gl::glnum, account::retainedEarnings));
        // When retained earnings are outside the account range, both limits are the same day. No
        // date can then be before one and not before the other, so the profit stays zero.
        const qint64 firstOpen = showsEarnings ? dateNumber(firstOpenDay(session_, params_.comp, true)) : yearStart;

        Decimal retained;
        // There is no lower limit on the date, since the openings are summed from all earlier
        // postings.
        const Condition read = countsInBalances() && isInGeneralLedger(session_) && tran::trandt <= params_.endDate;
        session_.scan(tran::table, read, [&](const Record& posting) {
            const int row = index.find(posting);
            if (row < 0) return;
            Account& account = *accountOfRow_[row];
            const std::optional<qint64> stored = dateNumber(posting.bytes(trandt).data());
            // This must not return, because the next line reads the date without a test.
            if (!stored) failDamagedValue(ledger, posting.recno(), trandt, posting.bytes(trandt));
            const qint64 date = *stored;
            // Income from before the fiscal year is not listed under its own account. With a year
            // that starts on 1 January 2024, a sale of 31 December 2023 goes to retained earnings
            // if that day is still open, and one of 1 January 2024 stays with its account.
            if (account.isIncome && date < yearStart) {
                if (date >= firstOpen && !(account.isUnitLevel && lacksDeck(posting))) retained += amounts.of(posting);
            } else if (chosen.matches(posting)) {
                account.isListed = true;
                // In a period from 1 April, a posting of 31 March goes into the opening and one of
                // 1 April gets a line.
                if (date < periodStart || opensThePeriodsYear(posting)) {
                    account.opening -= amounts.of(posting);
                } else {
                    account.hasLines = true;
                    lines_.add(*account.chartRow, posting);
                }
            }
        });
        return retained;
    }

    // A balance brought forward belongs to the opening even when it is dated within the period:
    // one of 1 January 2024 is no line in a period that starts that day. The calendar year is
    // compared, not the fiscal year.
    bool opensThePeriodsYear(const Record& posting) const
    {
        return posting[tran::typ] == source::balanceForward && posting[tran::trandt].year() == params_.begDate.year();
    }

    DataSession& session_;
    const ParamObject& params_;
    Cursor chart_;
    AccountLines lines_;
    std::map<QString, Account> accounts_;
    // Runs parallel to the rows of `chart_`, so that a position from the index leads straight to
    // the account.
    std::vector<Account*> accountOfRow_;
};

}  // namespace

Cursor getReport_TrialBalance(DataSession& session, const ParamObject& params, bool excludeInactive)
{
    const StatusScope status(session.progress(), {}, "Getting data...");
    GL(session).zeroBalances();
    Cursor lines = TrialBalance(session, params).make();
    // Inactive accounts are removed only now, after their postings have played their part in the
    // openings and retained earnings.
    if (excludeInactive) lines.removeIf([](const Record& line) { return line[gl::inactive]; });
    return lines;
}

Cursor getReport_GLDetail(DataSession& session, const Condition& where)
{
    const StatusScope status(session.progress(), {}, "Getting data...");
    GL(session).zeroBalances();
    // The chart of all companies is read; the company in the key leads each posting to its own
    // company's account.
    const Cursor chart = session.select(gl::table);
    const ChartIndex index(chart, {gl::comp, gl::glnum}, {tran::comp, tran::glnum});
    AccountLines lines(session);
    session.scan(tran::table, countsInBalances() && where, [&](const Record& posting) {
        const int row = index.find(posting);
        if (row < 0) return;
        Record& line = lines.add(chart[row], posting);
        // The posting is asked and not the line, whose type `add` has already blanked.
        if (posting[tran::typ] == source::balanceForward)
            line.set(tran::lease, "").set(tran::reference, "").set(tran::prod, "");
    });
    return std::move(lines.rows().sortBy({view::glnumber, tran::trandt}));
}

}  // namespace talvo
