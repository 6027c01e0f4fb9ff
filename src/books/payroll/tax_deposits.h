// Which payroll tax deposits a federal return counts. A deposit is a debit on a liability account and says nothing of
// the tax it paid; the account's own payroll postings before it do, by the descriptions that the update, the
// adjustments and the quarterly accruals give them. The settings may have moved a tax from one account to another,
// or onto an account that another kind used before: a deposit then counts for the return where its account carried
// only the return's taxes before it, is another's where it carried only others, and is named to the user, and left
// out, where the books cannot tell. Payments on an account pay its oldest postings first: one on an account that the
// return's taxes took over at the period's turn is named while what the other kind left there is not paid off, and
// one made before their first posting there only where it pays more than that; one on an account that another kind
// took over at the turn, while what the return's taxes left there is not paid off. An account that carried another
// kind's postings and then, later in the period, the return's, carried both: a payment on it between is named.
#pragma once

#include "base/decimal.h"

#include <QDate>
#include <QString>

#include <map>
#include <set>
#include <vector>

namespace talvo {

/// A debit on a payroll liability account, or the sum of those of a day.
struct TaxDeposit {
    QString account;
    QDate day;
    Decimal amount;
};

/// The payroll postings of a stretch of the ledger, account by account: of the return's taxes, or of another kind.
/// The stretch begins before the return's period, since a deposit may pay what was posted before it.
class AccountUse {
public:
    explicit AccountUse(const QDate& periodStart) : periodStart_(periodStart) {}

    /// A posting of the return's taxes when `other` is empty; else of the kind that `other` names. `amount` is what
    /// it owes, less for a debit.
    void add(const QString& account, const QDate& day, const QString& other = {}, const Decimal& amount = {});
    /// A payment on the account, which pays its oldest postings first.
    void paid(const QString& account, const QDate& day, const Decimal& amount);

    /// The accounts that carried the return's taxes.
    std::set<QString> oursAccounts() const;

    enum class Paid {
        Ours,     ///< The account carried only the return's taxes before the deposit.
        Theirs,   ///< Only another kind's.
        Mixed,    ///< Both: the books cannot tell.
        Nothing,  ///< No payroll posting at all: the books cannot tell.
    };
    struct Verdict {
        Paid paid = Paid::Nothing;
        QStringList others;      ///< The other kinds that the account carried before it.
        bool oursAfter = false;  ///< Mixed as the return's taxes took the account over after it.
    };
    /// What a deposit on `account` on `day` paid: what the postings on it in the period up to that day were of, or
    /// where there are none, those before the period. Only another kind's in the period, after the return's before
    /// it that the payments on the account before the deposit have not paid off, or before the return's later in the
    /// period, the books cannot tell; nor only the return's, after another
    /// kind's before it that the payments on the account before the deposit have not paid off; nor nothing in the
    /// period yet, after another kind's before it and before the return's, where the payments on the account up to
    /// its day come to more than the other kind left there. The postings added end with the period.
    Verdict paidBy(const QString& account, const QDate& day) const;

private:
    struct Posting {
        QDate day;
        QString other;
        Decimal amount;
    };
    /// What the return's postings on the account before the period, or the other kinds', left unpaid by the payments
    /// before `day`.
    Decimal unpaidBefore(const QString& account, const std::vector<Posting>& postings, const QDate& day,
                         bool ours) const;

    QDate periodStart_;
    std::map<QString, std::vector<Posting>> postings_;
    std::map<QString, std::vector<std::pair<QDate, Decimal>>> payments_;
};

/// The deposits of a return, told apart.
struct ToldDeposits {
    std::vector<TaxDeposit> counted;
    std::vector<std::pair<TaxDeposit, AccountUse::Verdict>> doubtful;
};

ToldDeposits tellDeposits(const AccountUse& use, const std::vector<TaxDeposit>& deposits);

/// Why the doubtful deposits are left out of line 13 of `form` ("the Form 941 for the 1st quarter of 2021"), and what
/// the user may do; empty when there are none.
QString doubtfulDepositsText(const ToldDeposits& told, const QString& form, const QString& taxes);

}  // namespace talvo
