// Lines 12 to 15 of each quarter's Form 941 and lines 12 to 15 of the Form 940, reckoned here from the ledger's rows
// alone over random years whose payroll accounts move one to three times, and back: mid-quarter or at a quarter's end,
// onto accounts that another kind used before, onto one shared among the 941's own taxes, the unemployment taxes onto
// one account. Each month's postings are paid on the 12th of the month after, each quarter's unemployment taxes on the
// 20th after it, on the accounts they were posted to, with a few payments that pay nothing of the books.
//
// A payment says nothing of the tax it pays; the postings on its account before it do. It counts for a return where
// its account carried the return's taxes and nothing else in the return's period up to its day, or, where nothing
// was posted there in the period yet, in the period before, or where nothing was posted there then either, in as long
// a stretch up to the last posting there, however long ago. Where nothing at all was posted there before it, it
// counts where the settings name the account now for one of the return's taxes and nothing is posted there later in
// the period. Where the account carried both, the return cannot tell and must name the payment; so too where the
// return's taxes took the account over at the period's turn and the payments on it since have not paid off what the
// other kinds left there. So too where the account carried another kind's postings in the period before the payment
// and the return's after it, later in the period; and where it carried nothing in the period yet, another kind's
// before, and the return's after the payment, which with the payments before it pays more than the other kind left
// there; and where nothing at all was posted there before it, postings follow later in the period, and they are the
// return's or the settings name the account for its taxes; and where nothing at all was posted there before it nor
// later in the period, the settings no longer name it for the return's taxes and they came to it after the period;
// and where another kind took the account over at the period's turn and the payments on it have not paid off what
// the return's taxes left there. Whatever is neither counted nor named is another kind's, on an account that carried
// another kind or that the settings name for one, or a payment on no payroll account at all.
//
// The year begins with the last quarter of the year before, posted and paid as the year is, so that January's
// payments pay December's taxes; some payments are made by a bill of the payables, which debits the tax account as a
// journal entry does; some are made after a move on an account taken over, before the first posting there; some on
// an account that a move left, up to four quarters after it; and some on the accounts that the settings name now. In
// some years one employee, or both, are exempt from federal withholding, so that the federal tax posts nothing; in
// some the first move moves every kind; in some a move falls in the quarter before the year. In the years from seed
// 100 on, Payroll Setup makes the moves: the kinds that it names take all their postings along, and some of the
// accounts given up are paid on just before; a payment on an account on a day when the settings named it for a tax of
// the return is told as one on an account that they name.
#include "books/mods/m_employees.h"
#include "books/mods/m_gl.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/named_accounts.h"
#include "books/payroll/tax_tables.h"
#include "catalogue/codes.h"
#include "catalogue/emp.h"
#include "catalogue/install.h"
#include "catalogue/payhrs.h"
#include "catalogue/qtrytd.h"
#include "catalogue/tran.h"
#include "payroll_rows.h"
#include "support/paid_week.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <random>
#include <set>

namespace talvo {
namespace {

/// The kinds that the books post, by the settings that name their account and the description they post under; the
/// return whose tax each is: 941, 940 or none.
/// Payroll Setup moves the postings of a kind that it names, the company's share or the employee's.
struct Posted {
    Column<QString> setting;
    const char* desc;
    int form;
    const char* setupKind = nullptr;
    bool forCompany = false;
};
const std::array<Posted, 9> kinds{{{install::fedtaxgl, "P/R Tot Federal Tax", 941, "FEDTAX"},
                                   {install::empficagl, "P/R Tot Employee FICA", 941, "FICA"},
                                   {install::coficagl, "P/R Tot Employer FICA", 941, "FICA", true},
                                   {install::empmedgl, "P/R Tot Emp'ee Medicare", 941, "MEDICARE"},
                                   {install::comedgl, "P/R Tot Emp'er Medicare", 941, "MEDICARE", true},
                                   {install::spded1gl, "P/R Tot State Tax", 0, "SPDED1"},
                                   {install::ded1gl, "P/R Tot Ded 1", 0, "DED1"},
                                   {install::futagl, "P/R TOT FEDERAL FUTA TAX", 940},
                                   {install::sutagl, "P/R TOT STATE SUTA TAX", 0}}};
constexpr size_t futa = 7;
constexpr size_t suta = 8;

QDate friday(int n)
{
    return QDate(2021, 1, 8).addDays(7 * n);
}

/// The Fridays of the last quarter of the year before: -13 to -1.
constexpr int firstFriday = -13;

class DepositReckoning : public BooksTest, public testing::WithParamInterface<unsigned> {
protected:
    DepositReckoning() : random_(GetParam())
    {
        EXPECT_TRUE(copyTaxTable(session, 2021));
        week.addBlanks({blank941, blankScheduleB, blank940});
        for (const QString enumb : {"00001", "00002"}) {
            addRow(emp::table, {{emp::comp, "01"},
                                {emp::enumb, enumb},
                                {emp::ename, "EMPLOYEE " + enumb},
                                {emp::esocsec, "444-55-" + enumb.right(4)},
                                {emp::epaytype, "S"},
                                {emp::epayperiod, "W"}});
            addRow(qtrytd::table, {{qtrytd::comp, "01"}, {qtrytd::enumb, enumb}});
        }
        const Record settings = session.table(install::table).read(1);
        for (const Posted& kind : kinds) accounts_.push_back(settings[kind.setting]);
        used_.insert(accounts_.begin(), accounts_.end());
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    Decimal cents(int low, int high) { return Decimal::fromUnits(pick(low, high), 2); }

    /// Moves some of the kinds: to a fresh account, onto one that a kind used before or uses now, or onto one shared
    /// with a tax of the same return, or between the unemployment taxes; back, now and then, to where they were.
    void move(const QDate& day)
    {
        if (!before_.empty() && pick(0, 3) == 0) {
            Values changes;
            for (size_t k = 0; k < kinds.size(); ++k)
                if (accounts_[k] != before_[k]) changes.push_back({kinds[k].setting, before_[k]});
            std::swap(accounts_, before_);
            if (!changes.empty()) save(day, changes);
            noteTakenOver(day);
            return;
        }
        before_ = accounts_;
        Values changes;
        static const std::array<QString, 8> fresh{"22101", "22106", "22111", "22116",
                                                  "22121", "22127", "22171", "22131"};
        // In some years the first move moves every kind.
        const bool everyKind = std::exchange(moveEveryKind_, false);
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (!everyKind && pick(0, 2) == 0) continue;
            QString to;
            switch (pick(0, 4) / 2) {
            case 0: to = fresh[static_cast<size_t>(pick(0, 7))]; break;
            case 1: {
                const std::vector<QString> all(used_.begin(), used_.end());
                to = all[static_cast<size_t>(pick(0, static_cast<int>(all.size()) - 1))];
                break;
            }
            default:
                if (k == futa || k == suta)
                    to = accounts_[k == futa ? suta : futa];
                else if (kinds[k].form == 941)
                    to = accounts_[static_cast<size_t>(pick(0, 4))];
                else
                    to = accounts_[static_cast<size_t>(pick(5, 6))];
            }
            if (to == accounts_[k]) {
                if (!everyKind) continue;
                to = fresh[k % fresh.size()] == to ? "22141" : fresh[k % fresh.size()];
            }
            accounts_[k] = to;
            used_.insert(to);
            changes.push_back({kinds[k].setting, to});
        }
        if (!changes.empty()) save(day, changes);
        noteTakenOver(day);
    }

    /// The settings written alone, or in the years from seed 100 on as Payroll Setup saves them on `day`: first a
    /// payment on some of the accounts given up, then each kind that it names moved with its postings, and the record
    /// of the accounts given up. `accounts_` holds the new accounts, `before_` the old.
    void save(const QDate& day, const Values& changes)
    {
        if (!bySetup_) return change(install::table, changes);
        clock.set(QDateTime(day, QTime(9, 0)));
        const Record stored = session.table(install::table).read(1);
        for (size_t k = 0; k < kinds.size(); ++k) {
            const QString old = stored[kinds[k].setting];
            if (old == accounts_[k]) continue;
            if (pick(0, 1) == 0) addDeposit(*this, old, day.addDays(-pick(0, 4)), cents(1'000, 60'000), "Before");
            if (kinds[k].setupKind)
                GL(session).changeSetupPayrollGL(kinds[k].setupKind, kinds[k].forCompany, old, accounts_[k]);
            named_[kinds[k].form].push_back({old, namedFrom_[k], day});
            namedFrom_[k] = day;
        }
        Record saved = stored;
        for (size_t k = 0; k < kinds.size(); ++k) saved.set(kinds[k].setting, accounts_[k]);
        Transaction saving{session};
        noteNamedAccounts(session, stored, saved);
        change(install::table, changes);
        saving.commit();
    }

    /// The settings named `account` for a tax of `form` on `day`, by the record of the years moved through Setup.
    bool namedOn(int form, const QString& account, const QDate& day) const
    {
        const auto found = named_.find(form);
        return found != named_.end() && std::ranges::any_of(found->second, [&](const NamedStretch& stretch) {
                   return stretch.account == account && (!stretch.from.isValid() || stretch.from <= day) &&
                          day <= stretch.until;
               });
    }

    void noteTakenOver(const QDate& day)
    {
        for (size_t k = 0; k < kinds.size(); ++k)
            if (accounts_[k] != before_[k]) {
                takenOver_.insert(accounts_[k]);
                moved_.emplace_back(before_[k], day);
            }
    }

    void post(size_t k, const Decimal& amount, const QDate& day, const QString& enumb = {})
    {
        if (!amount.isZero()) addPayrollPosting(*this, enumb, accounts_[k], side::credit, amount, kinds[k].desc, day);
    }

    /// Each employee's check of the Friday, with its taxes and deductions.
    void payWeek(int n)
    {
        const QDate day = friday(n);
        // A payment before the first posting on an account just taken over.
        for (const QString& account : takenOver_)
            if (pick(0, 2) == 0) addDeposit(*this, account, day.addDays(-pick(1, 6)), cents(1'000, 60'000), "Early");
        takenOver_.clear();
        const bool yearBefore = n < 0;
        for (int e = 0; e < 2; ++e) {
            const QString enumb = QString("0000%1").arg(e + 1);
            const Decimal pay = cents(50'000, 180'000);
            if (!yearBefore)
                addRow(payhrs::table, {{payhrs::comp, "01"},
                                       {payhrs::enumb, enumb},
                                       {payhrs::upd_date, day},
                                       {payhrs::totpay, pay},
                                       {payhrs::empfiwag, pay},
                                       {payhrs::empmewag, pay}});
            const Decimal ss = (pay * 0.062_d).round(2);
            const Decimal med = (pay * 0.0145_d).round(2);
            const std::array<Decimal, 7> amounts{
                e < exempt_ ? Decimal() : cents(3'000, 20'000), ss, ss, med, med, cents(0, 4'000),
                pick(0, 1) == 0 ? Decimal() : cents(500, 3'000)};
            for (size_t k = 0; k < amounts.size(); ++k) post(k, amounts[k], day, enumb);
            if (yearBefore) {
                quarterFutaWages_ += std::min(pay, Decimal(300));
                continue;
            }
            const Decimal before = yearPay_[static_cast<size_t>(e)];
            yearPay_[static_cast<size_t>(e)] += pay;
            const Decimal limit(7'000);
            quarterFutaWages_ += std::min(before + pay, limit) - std::min(before, limit);
        }
    }

    /// The quarter's unemployment taxes, as the quarterly wages report accrues them on its last day.
    void accrue(const QDate& day)
    {
        post(futa, (quarterFutaWages_ * 0.006_d).round(2), day);
        post(suta, (quarterFutaWages_ * 0.021_d).round(2), day);
        quarterFutaWages_ = Decimal();
    }

    /// The year and the quarter before it: 65 Fridays, one to three moves, some at a quarter's end before or after
    /// its accruals, some back.
    void makeYear()
    {
        exempt_ = pick(0, 2);
        moveEveryKind_ = pick(0, 2) == 0;
        std::set<int> moves{pick(1, 50), std::array{0, 12, 25, 38, pick(1, 50)}[static_cast<size_t>(pick(0, 4))]};
        if (pick(0, 1) == 0) moves.insert(pick(1, 51));
        // A move in the quarter before the year, whose accounts are paid up to four quarters later.
        if (pick(0, 2) == 0) moves.insert(pick(firstFriday + 1, -1));
        const bool accrueFirst = pick(0, 1) == 1;
        std::array<QDate, 5> ends{QDate(2020, 12, 31), QDate(2021, 3, 31), QDate(2021, 6, 30), QDate(2021, 9, 30),
                                  QDate(2021, 12, 31)};
        size_t next = 0;
        for (int n = firstFriday; n < 52; ++n) {
            bool moved = false;
            while (ends[next] < friday(n)) {
                if (moves.contains(n) && !accrueFirst) {
                    move(ends[next]);
                    moved = true;
                }
                accrue(ends[next++]);
            }
            if (moves.contains(n) && !moved) move(friday(n).addDays(-1));
            payWeek(n);
        }
        accrue(ends[4]);
        payTheYear();
    }

    /// Pays, from the ledger's rows, each month's postings on the 12th of the month after and each quarter's
    /// accruals on the 20th after, on the accounts they stand on, now and then skipping one; and a few payments on
    /// random accounts, one of which no payroll posting ever stood on.
    void payTheYear()
    {
        std::map<std::pair<QDate, QString>, Decimal> due;
        for (const Record& row : session.select(tran::table, tran::typ == source::employee)) {
            const QDate day = row[tran::trandt];
            const QString desc = row[tran::desc];
            const bool accrual = desc == kinds[futa].desc || desc == kinds[suta].desc;
            const QDate paid = accrual ? day.addDays(20) : QDate(day.year(), day.month(), 12).addMonths(1);
            due[{paid, row[tran::glnum]}] += row[tran::gltranamt];
        }
        for (const auto& [key, amount] : due) {
            if (pick(0, 7) == 0) continue;
            if (pick(0, 5) == 0)
                addTaxBill(*this, key.second, key.first, amount);
            else
                addDeposit(*this, key.second, key.first, amount, "Tax payment");
        }
        // On the accounts that a move left, up to four quarters after it, whatever was posted there since; and on
        // each account that the settings name now for a tax of a return, which some taxes never reached.
        for (const auto& [account, day] : moved_)
            if (pick(0, 3) == 0)
                if (const QDate paid = day.addDays(pick(1, 365)); paid <= QDate(2022, 1, 31))
                    addDeposit(*this, account, paid, cents(1'000, 60'000), "Tax payment");
        for (size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].form && pick(0, 1) == 0)
                addDeposit(*this, accounts_[k], QDate(2021, 1, 1).addDays(pick(0, 394)), cents(1'000, 60'000),
                           "Tax payment");
        std::vector<QString> all(used_.begin(), used_.end());
        all.push_back("22190");
        for (int n = pick(3, 6); n > 0; --n)
            addDeposit(*this, all[static_cast<size_t>(pick(0, static_cast<int>(all.size()) - 1))],
                       QDate(2021, 1, 1).addDays(pick(0, 394)), cents(1'000, 90'000), "Tax payment");
    }

    // ---- The reckoning, from the ledger's rows as they stand.

    struct Posting {
        QString account;
        QDate day;
        int form;
        Decimal amount;
    };
    enum class Told { Counts, Not, Named };

    void readBooks()
    {
        for (const Record& row : session.select(tran::table, tran::comp == "01")) {
            if (static_cast<int>(row[tran::tran_code]) <= 0 || row[tran::inv_id] < 0) continue;
            const QString desc = row[tran::desc].trimmed();
            const auto kind = std::ranges::find_if(kinds, [&](const Posted& each) { return desc == each.desc; });
            if (row[tran::typ] == source::employee && kind != kinds.end())
                postings_.push_back({row[tran::glnum], row[tran::trandt], kind->form, row[tran::gltranamt]});
            else if (row[tran::cd] == side::debit)
                deposits_[{row[tran::glnum], row[tran::trandt]}] += row[tran::gltranamt];
        }
        const Record settings = session.table(install::table).read(1);
        for (const Posted& kind : kinds) namedNow_[kind.form].insert(settings[kind.setting]);
    }

    /// What a payment on `account` on `day` is for the return `form` of the period from `first`, whose period
    /// before runs from `before`.
    Told tell(int form, const QString& account, const QDate& day, const QDate& first, const QDate& last,
              const QDate& before) const
    {
        const auto carried = [&](const QDate& from, const QDate& to) {
            std::pair<bool, bool> oursTheirs;
            for (const Posting& posting : postings_)
                if (posting.account == account && posting.day >= from && posting.day <= to)
                    (posting.form == form ? oursTheirs.first : oursTheirs.second) = true;
            return oursTheirs;
        };
        const auto [ours, theirs] = carried(first, day);
        // Before the period: the period before, or where nothing was posted there then, as long a stretch up to the
        // last posting there before it, however long ago.
        QDate from = before;
        QDate to = first.addDays(-1);
        if (carried(from, to) == std::pair{false, false}) {
            QDate lastPosted;
            for (const Posting& posting : postings_)
                if (posting.account == account && posting.day < before && posting.day > lastPosted)
                    lastPosted = posting.day;
            if (lastPosted.isValid()) {
                from = lastPosted.addDays(-before.daysTo(first) + 1);
                to = lastPosted;
            }
        }
        const auto [oursBefore, theirsBefore] = carried(from, to);
        const auto [oursAfter, theirsAfter] = carried(day.addDays(1), last);
        // What the postings of the return, or the other kinds', left on the account before the period, however long
        // ago, less what was paid there since the first of them and before `until`: a payment pays the oldest
        // postings first. None of them: nothing left.
        const auto left = [&](bool of, const QDate& until) {
            Decimal unpaid;
            QDate since;
            for (const Posting& posting : postings_)
                if (posting.account == account && (posting.form == form) == of && posting.day < first) {
                    unpaid += posting.amount;
                    if (!since.isValid() || posting.day < since) since = posting.day;
                }
            if (!since.isValid()) return Decimal();
            for (const auto& [key, amount] : deposits_)
                if (key.first == account && key.second >= since && key.second < until) unpaid -= amount;
            return unpaid;
        };
        const bool oursStand = left(true, day) > Decimal();
        const bool theirsStand = left(false, day) > Decimal();
        if (ours && theirs) return Told::Named;
        // Taken over: named while what the other kinds left is unpaid.
        if (ours) return theirsStand ? Told::Named : Told::Counts;
        // Another kind's now: named while what the return's taxes left is unpaid, or where they take it over later.
        if (theirs) return oursAfter || (oursBefore && theirsBefore) || oursStand ? Told::Named : Told::Not;
        if (oursBefore && theirsBefore) return Told::Named;
        if (oursBefore) return theirsStand ? Told::Named : Told::Counts;
        // Before the return's taxes take it over: the other kinds' own where they left as much unpaid.
        if (theirsBefore)
            return oursStand || (oursAfter && left(false, day.addDays(1)) < Decimal()) ? Told::Named : Told::Not;
        // Nothing posted there before it: the return's where the settings name the account for its taxes, unless
        // postings later in the period leave its use before them unknown.
        // So too where they named it on its day, as the record of a move through Payroll Setup says.
        const bool namedNow = namedNow_.at(form).contains(account) || namedOn(form, account, day);
        // Nothing later in the period: where the settings no longer name the account, the return's taxes that came
        // to it after the period leave it unknown whether it paid them early.
        const bool oursBeyond = std::ranges::any_of(
            postings_, [&](const Posting& p) { return p.account == account && p.form == form && p.day > last; });
        if (!oursAfter && !theirsAfter) return namedNow ? Told::Counts : oursBeyond ? Told::Named : Told::Not;
        return namedNow || oursAfter ? Told::Named : Told::Not;
    }

    /// The payments that a run named, summed by account and day.
    static std::map<std::pair<QString, QDate>, Decimal> namedIn(const QStringList& shown)
    {
        static const QRegularExpression line(R"(^Account (\S+), (\d\d/\d\d/\d{4}), ([\d,]+\.\d\d): )",
                                             QRegularExpression::MultilineOption);
        std::map<std::pair<QString, QDate>, Decimal> named;
        for (const QString& message : shown.filter("The books cannot tell which tax these deposits paid"))
            for (auto found = line.globalMatch(message); found.hasNext();) {
                const QRegularExpressionMatch match = found.next();
                named[{match.captured(1), QDate::fromString(match.captured(2), "MM/dd/yyyy")}] +=
                    *Decimal::parse(match.captured(3).remove(QChar(',')).toStdString());
            }
        return named;
    }

    /// Line 13 of the return `form` for the payments from `first` to `last`, checking what its run named.
    Decimal deposited(int form, const QDate& first, const QDate& last, const QDate& before, const QStringList& shown)
    {
        auto named = namedIn(shown);
        Decimal counted;
        for (const auto& [key, amount] : deposits_) {
            const auto& [account, day] = key;
            if (day < first || day > last) continue;
            const Told told = tell(form, account, day, first, last, before);
            const auto found = named.find(key);
            const bool isNamed = found != named.end();
            const std::string where =
                account.toStdString() + " " + dateText(day).toStdString() + " " + amount.grouped(2).toStdString();
            if (isNamed) {
                EXPECT_EQ(found->second, amount) << where;
                named.erase(found);
                ++figures_;
            }
            // However long ago the return's taxes left it, an account that carried nothing else counts.
            bool onlyOurs = false;
            bool others = false;
            for (const Posting& posting : postings_)
                if (posting.account == account && posting.day <= day) (posting.form == form ? onlyOurs : others) = true;
            if (onlyOurs && !others) EXPECT_EQ(told, Told::Counts) << "carried only the return's taxes: " << where;
            // None goes without a word: what is not counted or named is another kind's, on an account that carried
            // another kind or that the settings name for one, or a payment on no payroll account at all.
            if (told == Told::Not) {
                const bool anotherKinds =
                    std::ranges::any_of(postings_,
                                        [&](const Posting& p) { return p.account == account && p.form != form; }) ||
                    std::ranges::any_of(namedNow_, [&](const auto& each) {
                        return each.first != form && each.second.contains(account);
                    });
                const bool payroll =
                    std::ranges::any_of(postings_, [&](const Posting& p) { return p.account == account; }) ||
                    std::ranges::any_of(namedNow_, [&](const auto& each) { return each.second.contains(account); });
                EXPECT_TRUE(anotherKinds || !payroll) << "left out without a word: " << where << " on the " << form;
            }
            if (told == Told::Named) EXPECT_TRUE(isNamed) << "not named: " << where;
            if (told != Told::Named) EXPECT_FALSE(isNamed) << "named: " << where;
            ++seen_[static_cast<size_t>(told)];
            if (told == Told::Counts) counted += amount;
        }
        for (const auto& [key, amount] : named)
            ADD_FAILURE() << "named a payment not made: " << key.first.toStdString() << " "
                          << dateText(key.second).toStdString();
        return counted;
    }

    Cursor rebuilt(const QString& qtr)
    {
        return Employees(session).updateQtrYtd({.comp = "01", .qtr = qtr, .year = "2021"});
    }

    std::map<QString, QString> dataFile(const QString& name)
    {
        QFile file(QDir(dataPath()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        return formValues(file.readAll());
    }

    /// Expects the amount in the field of its dollars and the next, or no field where it is absent.
    void expectAmount(const std::map<QString, QString>& fields, const QString& page, int n,
                      const std::optional<Decimal>& amount, const char* what)
    {
        const auto field = [&](int at) {
            const auto found = fields.find(page + "_" + QString::number(at));
            return found == fields.end() ? QString("-") : found->second;
        };
        const QString expected = amount ? amount->grouped(2).remove(QChar(',')) : QString("-.-");
        EXPECT_EQ(field(n) + "." + field(n + 1), expected) << what;
        ++figures_;
    }

    void expectQuarter(int quarter)
    {
        const QDate first(2021, 3 * quarter - 2, 1);
        const QDate last = first.addMonths(3).addDays(-1);
        Decimal line12;
        for (const Posting& posting : postings_)
            if (posting.form == 941 && posting.day >= first && posting.day <= last) line12 += posting.amount;
        const QuarterFiles files = payeoq_941(session, rebuilt(QString::number(quarter)),
                                              {.selection = {.comp = "01"}, .quarter = quarter, .year = 2021});
        const QStringList shown = dialogs.takeShown();
        ASSERT_FALSE(files.form941.isEmpty()) << qPrintable(shown.join('\n'));
        const Decimal line13 = deposited(941, first, last, first.addMonths(-3), shown);
        const auto f = dataFile(files.form941);
        const Decimal due = std::max(line12 - line13, Decimal());
        expectAmount(f, "f1", 53, line12, "line 12");
        expectAmount(f, "f2", 12, line13, "line 13");
        expectAmount(f, "f2", 24, line13, "its repeat");
        expectAmount(f, "f2", 30, due, "line 14");
        expectAmount(f, "f2", 32, std::max(line13 - line12, Decimal()), "line 15");
        // Line 15's box: an overpayment, a balance due or neither.
        EXPECT_EQ(f.at("c2_1"), line13 > line12 ? "1" : line13 < line12 ? "2" : "0");
        ++figures_;
        expectAmount(f, "f4", 2, due, "the voucher");
    }

    void expectYear()
    {

        Decimal wages;
        for (const Decimal& pay : yearPay_) wages += std::min(pay, Decimal(7'000));
        const Decimal line12 = (wages * 0.006_d).round(2);
        const QString name = payeoy_940(session, rebuilt("0"), {.selection = {.comp = "01"}, .year = 2021});
        const QStringList shown = dialogs.takeShown();
        ASSERT_FALSE(name.isEmpty()) << qPrintable(shown.join('\n'));
        const Decimal line13 = deposited(940, {2021, 2, 1}, {2022, 1, 31}, {2020, 10, 1}, shown);
        const auto f = dataFile(name);
        expectAmount(f, "f1", 39, line12, "line 12");
        expectAmount(f, "f1", 41, line13, "line 13");
        expectAmount(f, "f1", 43, std::max(line12 - line13, Decimal()), "line 14");
        const Decimal over = line13 - line12;
        expectAmount(f, "f1", 45, over > Decimal() ? std::optional(over) : std::nullopt, "line 15");
    }

    PaidWeeks week{*this};
    std::mt19937 random_;
    std::vector<QString> accounts_;  ///< Of each kind, as the settings name them now.
    std::vector<QString> before_;    ///< As they named them before the last move.
    std::set<QString> takenOver_;    ///< By the last move, until the next check.
    std::set<QString> used_;
    std::vector<std::pair<QString, QDate>>
        moved_;                   ///< What each move left: the kinds' accounts before it, and its day.
    int exempt_ = 0;              ///< The employees exempt from federal withholding.
    bool moveEveryKind_ = false;  ///< The next move moves every kind.
    std::array<Decimal, 2> yearPay_;
    Decimal quarterFutaWages_;
    std::vector<Posting> postings_;
    std::map<std::pair<QString, QDate>, Decimal> deposits_;
    std::map<int, std::set<QString>> namedNow_;
    int figures_ = 0;
    const bool bySetup_ = GetParam() >= 100;
    std::map<int, std::vector<NamedStretch>> named_;  ///< By return: the accounts given up and when.
    std::array<QDate, 9> namedFrom_;                  ///< Of each kind: since when its account is named.
    std::array<int, 3> seen_{};                       ///< The payments held against a return, by what they are for it.
};

TEST_P(DepositReckoning, CountsOnLine13WhatTheAccountsCarriedOfTheReturnsTaxesAndNamesWhatTheyCannotTell)
{
    makeYear();
    readBooks();
    for (int quarter = 1; quarter <= 4; ++quarter) expectQuarter(quarter);
    expectYear();
    RecordProperty("figures", figures_);
    std::printf("seed %u: %d figures; payments counted %d, another's %d, named %d\n", GetParam(), figures_, seen_[0],
                seen_[1], seen_[2]);
}

INSTANTIATE_TEST_SUITE_P(Seeded, DepositReckoning, testing::Range(0u, 40u));
INSTANTIATE_TEST_SUITE_P(MovedThroughPayrollSetup, DepositReckoning, testing::Range(100u, 120u));

}  // namespace
}  // namespace talvo
