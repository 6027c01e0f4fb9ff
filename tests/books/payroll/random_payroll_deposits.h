// The tax deposits of a random payroll year: each month's payroll taxes and deductions paid on the 12th of the month
// after, each on the account it was posted to, and each quarter's unemployment taxes on the 20th after its end. Held
// against line 13 of the Forms 941 and 940, apart from the program: a deposit counts for the return whose tax it paid,
// unless the return names it as one whose tax the books cannot tell; it is never counted for another tax; and one on
// an account that carried only the return's taxes before it, as the ledger's descriptions tell them, is never named.
#pragma once

#include "books/ledger/posting.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/payroll_accounts.h"
#include "catalogue/codes.h"
#include "catalogue/tran.h"
#include "payroll_rows.h"
#include "random_payroll_rules.h"
#include "support/test_books.h"

#include <QRegularExpression>

#include <map>
#include <set>

namespace talvo::random_payroll {

class RandomDeposits {
public:
    explicit RandomDeposits(BooksTest& books) : books_(books) {}

    /// Notes what the updates and the adjustments posted since the last look, by the month of its day.
    void readPostings()
    {
        for (const Record& row : books_.session.select(tran::table, tran::tran_id > lastSeen_)) {
            lastSeen_ = std::max(lastSeen_, row[tran::tran_id]);
            const Kind kind = kindOf(row);
            if (kind == Kind::None || kind == Kind::Futa || kind == Kind::Suta || row[tran::cd] != side::credit)
                continue;
            const QDate day = row[tran::trandt];
            owed_[{day.month(), row[tran::glnum], kind}] += row[tran::gltranamt];
        }
    }

    /// Pays what was posted in each month through `month`, on the 12th of the month after.
    void payThrough(int month)
    {
        for (; paidThrough_ < month; ++paidThrough_)
            for (auto& [key, amount] : owed_) {
                const auto& [owedIn, account, kind] = key;
                if (owedIn != paidThrough_ + 1 || amount.isZero()) continue;
                pay(account, QDate(2021, owedIn, 12).addMonths(1), amount, kind);
                amount = Decimal();
            }
    }

    /// Pays the unemployment taxes accrued on the quarter's last day, on the 20th after it.
    void payAccruals(const QDate& quarterEnd)
    {
        for (const Record& row : books_.session.select(tran::table, tran::trandt == quarterEnd && isLive()))
            if (const Kind kind = kindOf(row);
                (kind == Kind::Futa || kind == Kind::Suta) && row[tran::cd] == side::credit)
                pay(row[tran::glnum], quarterEnd.addDays(20), row[tran::gltranamt], kind);
    }

    /// Line 13 of a quarter's Form 941, its repeat and the balance, from the deposits of the quarter and what the run
    /// said.
    void expect941(const Form941& form, const QStringList& shown)
    {
        const QDate first(2021, 3 * form.quarter - 2, 1);
        const Decimal line13 =
            expectCounted(Kind::Federal, first, quarterEnd(form.quarter), first.addMonths(-3), shown);
        EXPECT_EQ(form.lntottaxdepqtr, line13);
        EXPECT_EQ(form.lnbalancedue, form.lntottaxafteradj - line13);
        const QByteArray text = form941Data(form, {}, "f941.pdf");
        const auto pair = [&](int page, int n, const Decimal& amount) {
            const auto [dollars, cents] = amountPair(amount);
            const QString field = QString("f%1_%2").arg(page).arg(n);
            const QString next = QString("f%1_%2").arg(page).arg(n + 1);
            return text.contains(QString("<%1>%2</%1><%3>%4</%3>").arg(field, dollars, next, cents).toUtf8()) ||
                   text.contains(QString("<%1>%2</%1>\r\n<%3>%4</%3>").arg(field, dollars, next, cents).toUtf8());
        };
        EXPECT_TRUE(pair(2, 12, line13)) << "line 13";
        EXPECT_TRUE(pair(2, 24, line13)) << "its repeat";
        const Decimal due = std::max(form.lnbalancedue, Decimal());
        EXPECT_TRUE(pair(2, 30, due)) << "line 14";
        EXPECT_TRUE(pair(4, 2, due)) << "the voucher";
    }

    /// Line 13 of the Form 940: the federal unemployment tax paid from February to January.
    void expect940(const Form940& form, const QStringList& shown)
    {
        const Decimal line13 = expectCounted(Kind::Futa, {2021, 2, 1}, {2022, 1, 31}, {2020, 10, 1}, shown);
        EXPECT_EQ(form.deposited, line13);
        EXPECT_EQ(form.balanceDue(), std::max(form.futaTax - line13, Decimal()));
    }

private:
    enum class Kind { None, Federal, Futa, Suta, Other };

    struct Deposit {
        QString account;
        QDate day;
        Decimal amount;
        Kind paid;
    };

    /// Told by the descriptions that the update, the adjustments and the accruals write.
    static Kind kindOf(const Record& row)
    {
        static const std::set<QString> federal{
            "P/R Tot Employee FICA",   "P/R Tot Employer FICA",      "P/R Tot Emp'ee Medicare",
            "P/R Tot Emp'er Medicare", "P/R Tot Federal Tax",        "Adjustment to Emp Fica",
            "Adjustment to Co. Fica",  "Adjustment to Emp Medicare", "Adjustment to Co. Medicate"};
        if (row[tran::typ] != source::employee || static_cast<int>(row[tran::tran_code]) <= 0 || row[tran::inv_id] < 0)
            return Kind::None;
        const QString desc = row[tran::desc].trimmed();
        if (desc == futaAccrual) return Kind::Futa;
        if (desc == sutaAccrual) return Kind::Suta;
        if (federal.contains(desc)) return Kind::Federal;
        return desc.startsWith("P/R Tot ") && row[tran::cd] == side::credit ? Kind::Other : Kind::None;
    }

    void pay(const QString& account, const QDate& day, const Decimal& amount, Kind kind)
    {
        const char* desc[] = {"", "EFTPS 941", "FUTA deposit", "SUTA payment", "Remittance"};
        const int key = addDeposit(books_, account, day, amount, desc[static_cast<int>(kind)]);
        lastSeen_ = std::max(lastSeen_, key);
        deposits_.push_back({account, day, amount, kind});
    }

    /// What the return of `kind` counts of the deposits from `first` to `last`: its own, less those it names. Each it
    /// names is one of them, and none is on an account that carried only the return's tax since `lookFrom`.
    Decimal expectCounted(Kind kind, const QDate& first, const QDate& last, const QDate& lookFrom,
                          const QStringList& shown)
    {
        static const QRegularExpression line(R"(^Account (\S+), (\d\d/\d\d/\d{4}), ([\d,]+\.\d\d): )",
                                             QRegularExpression::MultilineOption);
        std::vector<Deposit> named;
        for (const QString& message : shown.filter("The books cannot tell which tax these deposits paid"))
            for (auto found = line.globalMatch(message); found.hasNext();) {
                const QRegularExpressionMatch match = found.next();
                named.push_back({match.captured(1), QDate::fromString(match.captured(2), "MM/dd/yyyy"),
                                 *Decimal::parse(match.captured(3).remove(QChar(',')).toStdString()), Kind::None});
            }
        const auto isNamed = [&](const Deposit& deposit) {
            return std::ranges::any_of(named, [&](const Deposit& each) {
                return each.account == deposit.account && each.day == deposit.day && each.amount == deposit.amount;
            });
        };
        for (const Deposit& each : named)
            EXPECT_TRUE(std::ranges::any_of(deposits_,
                                            [&](const Deposit& deposit) {
                                                return deposit.day >= first && deposit.day <= last &&
                                                       deposit.account == each.account && deposit.day == each.day &&
                                                       deposit.amount == each.amount;
                                            }))
                << "named " << each.account.toStdString() << " " << dateText(each.day).toStdString();
        Decimal counted;
        for (const Deposit& deposit : deposits_) {
            if (deposit.paid != kind || deposit.day < first || deposit.day > last) continue;
            if (isNamed(deposit)) {
                EXPECT_FALSE(carriedOnly(kind, deposit.account, lookFrom, deposit.day))
                    << "named but told: " << deposit.account.toStdString() << " "
                    << dateText(deposit.day).toStdString();
                continue;
            }
            counted += deposit.amount;
        }
        return counted;
    }

    /// Whether the account's postings from `from` to `to` are all of `kind`, and there are some.
    bool carriedOnly(Kind kind, const QString& account, const QDate& from, const QDate& to)
    {
        bool any = false;
        for (const Record& row :
             books_.session.select(tran::table, tran::glnum == account && within(tran::trandt, from, to))) {
            const Kind each = kindOf(row);
            if (each == Kind::None) continue;
            if (each != kind) return false;
            any = true;
        }
        return any;
    }

    BooksTest& books_;
    int lastSeen_ = 0;
    int paidThrough_ = 0;
    std::map<std::tuple<int, QString, Kind>, Decimal> owed_;
    std::vector<Deposit> deposits_;
};

}  // namespace talvo::random_payroll
