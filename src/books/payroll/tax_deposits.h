// Which payroll tax deposits a federal return counts. A deposit is a debit on a liability account and says nothing of
// the tax it paid; the account's own payroll postings do, by the descriptions that the update, the adjustments and the
// quarterly accruals give them. The settings may have moved a tax from one account to another, or onto an account
// that another kind used before, so a deposit is told by one reading of its account's history: what the account
// carried before it (from the period's start, or where nothing stands there, before the period, back to its last
// payroll posting however long ago), what the payments there have not paid off, what it carried after it in the
// period, and whether the settings name it for the return's taxes. From the reading follow the kinds that the deposit
// may have paid: it counts where they are the return's taxes alone, is another kind's where they are others alone,
// and is named to the user, and left out, where they may be both. On an account that no posting reached before it,
// it is an early payment of what the account is named for, unless postings follow later in the period; on one that
// the settings no longer name, which the return's taxes reached only after the period, it may have paid them early.
// A deposit entered while the settings named its account for the return's taxes is read as one on an account that
// they name, whatever its date. What would then be another kind's on an account that the settings named for the
// return's taxes at some time, where no other kind's posting followed the taxes' leaving it, is named to the user
// and left out.
#pragma once

#include "base/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

namespace talvo {

/// A debit on a payroll liability account, or the sum of those of a day entered at one moment.
struct TaxDeposit {
    QString account;
    QDate day;
    Decimal amount;
    QDateTime entered;  ///< Invalid where the row does not say.
};

/// The kinds of payroll posting that a stretch of an account's history holds, or that a deposit may pay.
struct Carried {
    bool ours = false;     ///< The return's taxes.
    QStringList taxes;     ///< Which of them, where the return has several and the postings tell.
    QStringList others;    ///< Other kinds, as the user knows them.
    bool unknown = false;  ///< What the account was for before any posting reached it.

    bool any() const { return ours || !others.isEmpty(); }
    void add(const Carried& more);
};

/// One reading of a deposit's account: what it carried before the deposit and after it, and whether the settings
/// name it for the return's taxes.
struct AccountReading {
    Carried inPeriod;  ///< From the period's start through the deposit's day.
    /// Before the period: over the look-back, or where nothing stands there, over a stretch as long that ends with
    /// the account's last payroll posting before it, however far back that is.
    Carried earlier;
    Carried later;       ///< After the deposit's day, to the period's end.
    Carried beyond;      ///< After the period, however long after.
    bool named = false;  ///< Now, or on the deposit's day.
    /// The kinds whose postings before the period the payments on the account since the first of them and before the
    /// deposit's day have not paid off, however long ago they were posted.
    Carried standing;
    /// The payments through the deposit's day come to more than the other kinds posted there before the period.
    bool beyondOthers = false;
};

/// The payroll postings and payments of the accounts of a return, from as far back as the books go to the period's
/// end.
class AccountUse {
public:
    /// The period runs from `first` to `last`, and the look-back before it from `lookBack`.
    AccountUse(const QDate& lookBack, const QDate& first, const QDate& last)
        : lookBack_(lookBack), first_(first), last_(last)
    {
    }

    /// The accounts that the settings name for the return's taxes.
    void nameForOurs(const std::vector<QString>& accounts) { named_.insert(accounts.begin(), accounts.end()); }
    /// An account that the settings named for the return's tax `tax` from `from` through `until`, both counted, and
    /// from the moment `namedAt` where it is known; an invalid end is open. A deposit on it over those days, or
    /// entered over them, is read as one on an account that they name. Where `sinceRecordBegan`, `from` is the day
    /// that the record of the settings' accounts began, and they named the account before it for all it tells.
    void nameForOurs(const QString& account, const QDate& from, const QDate& until, const QDateTime& namedAt = {},
                     const QString& tax = {}, bool sinceRecordBegan = false)
    {
        namedOn_[account].push_back({from, until, namedAt, tax, sinceRecordBegan});
    }
    /// A posting of the return's taxes when `other` is empty, of the one that `tax` names where it names one; else of
    /// the kind that `other` names. `amount` is what it owes, less for a debit. Postings after the period tell only
    /// what the account came to carry.
    void add(const QString& account, const QDate& day, const QString& other = {}, const Decimal& amount = {},
             const QString& tax = {});
    /// A payment on the account, which pays its oldest postings first.
    void paid(const QString& account, const QDate& day, const Decimal& amount);

    /// The accounts that carried the return's taxes, or that the settings name for them now.
    std::set<QString> oursAccounts() const;

    AccountReading read(const QString& account, const QDate& day, const QDateTime& entered = {}) const;

    enum class Paid { Ours, Theirs, Doubtful };
    struct Verdict {
        Paid paid = Paid::Doubtful;
        QStringList taxes;           ///< The return's taxes that it may have paid, where the postings tell.
        QStringList others;          ///< The other kinds that the deposit may have paid.
        bool oursAfter = false;      ///< The return's taxes only as they come to the account after it.
        bool nothingBefore = false;  ///< No payroll posting had reached the account before it.
    };
    /// What a deposit on `account` on `day`, entered at `entered`, paid, by the kinds that the reading of the account
    /// says it may pay.
    Verdict paidBy(const QString& account, const QDate& day, const QDateTime& entered = {}) const;

    /// Why a deposit that would be another kind's is left out, where the settings named its account for the return's
    /// taxes at some time and no other kind's posting reached it after they left it; empty otherwise.
    QString givenUpReason(const TaxDeposit& deposit) const;

private:
    struct Posting {
        QDate day;
        QString other;
        Decimal amount;
        QString tax;
    };
    static Carried carried(const std::vector<Posting>& postings, const QDate& from, const QDate& to);
    /// What the postings of the return (`ours`) or of the other kinds from `from` to `to` left unpaid by the payments
    /// on the account since the first of them and before `day`.
    Decimal unpaid(const QString& account, const std::vector<Posting>& postings, const QDate& from, const QDate& to,
                   bool ours, const QDate& day) const;

    QDate lookBack_;
    QDate first_;
    QDate last_;
    std::set<QString> named_;
    struct Named {
        QDate from;
        QDate until;
        QDateTime namedAt;
        QString tax;
        bool sinceRecordBegan = false;
    };
    std::map<QString, std::vector<Named>> namedOn_;
    std::map<QString, std::vector<Posting>> postings_;
    std::map<QString, std::vector<std::pair<QDate, Decimal>>> payments_;
};

/// The deposits of a return, told apart.
struct ToldDeposits {
    std::vector<TaxDeposit> counted;
    std::vector<std::pair<TaxDeposit, AccountUse::Verdict>> doubtful;
    /// On accounts that the return's taxes had left, or came to only later, with why.
    std::vector<std::pair<TaxDeposit, QString>> givenUp;
};

ToldDeposits tellDeposits(const AccountUse& use, const std::vector<TaxDeposit>& deposits);

/// Why the doubtful deposits are left out of line 13 of `form` ("the Form 941 for the 1st quarter of 2021"), and what
/// the user may do; empty when there are none. `taxes` names the return's taxes where a deposit's own do not tell.
QString doubtfulDepositsText(const ToldDeposits& told, const QString& form, const QString& taxes);
/// Likewise for the deposits on accounts that the settings named for the return's taxes only at other times.
QString givenUpDepositsText(const ToldDeposits& told, const QString& form, const QString& taxes);

}  // namespace talvo
