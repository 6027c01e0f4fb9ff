#include "books/payroll/tax_deposits.h"

#include "base/dates.h"

#include <QStringList>

#include <algorithm>

namespace talvo {

void AccountUse::add(const QString& account, const QDate& day, const QString& other, const Decimal& amount)
{
    postings_[account].push_back({day, other, amount});
}

void AccountUse::paid(const QString& account, const QDate& day, const Decimal& amount)
{
    payments_[account].emplace_back(day, amount);
}

Decimal AccountUse::unpaidBefore(const QString& account, const std::vector<Posting>& postings, const QDate& day,
                                 bool ours) const
{
    Decimal unpaid;
    QDate since;
    for (const Posting& posting : postings)
        if (posting.other.isEmpty() == ours && posting.day < periodStart_) {
            unpaid += posting.amount;
            if (!since.isValid() || posting.day < since) since = posting.day;
        }
    if (const auto found = payments_.find(account); found != payments_.end())
        for (const auto& [paidOn, amount] : found->second)
            if (paidOn >= since && paidOn < day) unpaid -= amount;
    return unpaid;
}

std::set<QString> AccountUse::oursAccounts() const
{
    std::set<QString> accounts;
    for (const auto& [account, postings] : postings_)
        if (std::ranges::any_of(postings, [](const Posting& posting) { return posting.other.isEmpty(); }))
            accounts.insert(account);
    return accounts;
}

AccountUse::Verdict AccountUse::paidBy(const QString& account, const QDate& day) const
{
    const auto found = postings_.find(account);
    const std::vector<Posting> none;
    const std::vector<Posting>& postings = found == postings_.end() ? none : found->second;
    const auto verdictOf = [&](const QDate& from, const QDate& to) {
        Verdict verdict;
        bool ours = false;
        for (const Posting& posting : postings) {
            if (posting.day < from || posting.day > to) continue;
            if (posting.other.isEmpty())
                ours = true;
            else if (!verdict.others.contains(posting.other))
                verdict.others << posting.other;
        }
        if (ours)
            verdict.paid = verdict.others.isEmpty() ? Paid::Ours : Paid::Mixed;
        else if (!verdict.others.isEmpty())
            verdict.paid = Paid::Theirs;
        return verdict;
    };
    Verdict inPeriod = verdictOf(periodStart_, day);
    Verdict before = verdictOf(QDate(1, 1, 1), periodStart_.addDays(-1));
    // The return's taxes take the account over after the deposit, later in the period.
    const bool oursLater = std::ranges::any_of(
        postings, [&](const Posting& posting) { return posting.day > day && posting.other.isEmpty(); });
    if (inPeriod.paid == Paid::Nothing) {
        // It pays what the other kind left there first, and beyond that may be an early deposit of the return's.
        if (before.paid == Paid::Theirs && oursLater &&
            unpaidBefore(account, postings, day.addDays(1), false) < Decimal()) {
            before.paid = Paid::Mixed;
            before.oursAfter = true;
        }
        return before;
    }
    // Another kind took the account over, and the deposit may still pay what the return's taxes left on it; or the
    // return's taxes take it over from another kind later in the period, which then carried both.
    const bool oursLeft = before.paid == Paid::Mixed ||
                          (before.paid == Paid::Ours && unpaidBefore(account, postings, day, true) > Decimal());
    if (inPeriod.paid == Paid::Theirs && (oursLeft || oursLater)) {
        inPeriod.oursAfter = before.paid == Paid::Theirs || before.paid == Paid::Nothing;
        inPeriod.paid = Paid::Mixed;
    }
    // The return's taxes took the account over, and the deposit may still pay what another kind left on it.
    if (inPeriod.paid == Paid::Ours && !before.others.isEmpty() &&
        unpaidBefore(account, postings, day, false) > Decimal()) {
        inPeriod.paid = Paid::Mixed;
        inPeriod.others = before.others;
    }
    return inPeriod;
}

ToldDeposits tellDeposits(const AccountUse& use, const std::vector<TaxDeposit>& deposits)
{
    ToldDeposits told;
    for (const TaxDeposit& deposit : deposits) {
        if (deposit.amount.isZero()) continue;
        const AccountUse::Verdict verdict = use.paidBy(deposit.account, deposit.day);
        if (verdict.paid == AccountUse::Paid::Ours)
            told.counted.push_back(deposit);
        else if (verdict.paid != AccountUse::Paid::Theirs)
            told.doubtful.emplace_back(deposit, verdict);
    }
    return told;
}

QString doubtfulDepositsText(const ToldDeposits& told, const QString& form, const QString& taxes)
{
    if (told.doubtful.empty()) return {};
    QStringList lines;
    for (const auto& [deposit, verdict] : told.doubtful) {
        const QString why =
            verdict.paid != AccountUse::Paid::Mixed ? "no payroll tax had been posted to the account before it"
            : verdict.oursAfter
                ? "the account carried " + verdict.others.join(", ") + " before it and " + taxes + " after it"
                : "before it the account carried " + taxes + " and also " + verdict.others.join(", ");
        lines << "Account " + deposit.account.trimmed() + ", " + dateText(deposit.day) + ", " +
                     deposit.amount.grouped(2) + ": " + why + ".";
    }
    return "The books cannot tell which tax these deposits paid, so line 13 of " + form + " leaves them out:\n\n" +
           lines.join('\n') + "\n\nIf one of them paid " + taxes +
           ", add it to line 13 and correct the balance before filing.";
}

}  // namespace talvo
