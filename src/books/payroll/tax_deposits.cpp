#include "books/payroll/tax_deposits.h"

#include "base/dates.h"

#include <algorithm>
#include <optional>

namespace talvo {

void AccountUse::add(const QString& account, const QDate& day, const QString& other, const Decimal& amount,
                     const QString& tax)
{
    postings_[account].push_back({day, other, amount, other.isEmpty() ? tax : QString()});
}

void AccountUse::paid(const QString& account, const QDate& day, const Decimal& amount)
{
    payments_[account].emplace_back(day, amount);
}

void Carried::add(const Carried& more)
{
    ours = ours || more.ours;
    unknown = unknown || more.unknown;
    for (const QString& tax : more.taxes)
        if (!taxes.contains(tax)) taxes << tax;
    for (const QString& other : more.others)
        if (!others.contains(other)) others << other;
}

std::set<QString> AccountUse::oursAccounts() const
{
    std::set<QString> accounts = named_;
    for (const auto& [account, postings] : postings_)
        if (std::ranges::any_of(postings, [](const Posting& posting) { return posting.other.isEmpty(); }))
            accounts.insert(account);
    return accounts;
}

Carried AccountUse::carried(const std::vector<Posting>& postings, const QDate& from, const QDate& to)
{
    Carried kinds;
    for (const Posting& posting : postings) {
        if (posting.day < from || posting.day > to) continue;
        if (posting.other.isEmpty()) {
            kinds.ours = true;
            if (!posting.tax.isEmpty() && !kinds.taxes.contains(posting.tax)) kinds.taxes << posting.tax;
        } else if (!kinds.others.contains(posting.other))
            kinds.others << posting.other;
    }
    return kinds;
}

Decimal AccountUse::unpaid(const QString& account, const std::vector<Posting>& postings, const QDate& from,
                           const QDate& to, bool ours, const QDate& day) const
{
    Decimal unpaid;
    QDate since = first_;
    for (const Posting& posting : postings)
        if (posting.other.isEmpty() == ours && posting.day >= from && posting.day <= to) {
            unpaid += posting.amount;
            since = std::min(since, posting.day);
        }
    if (const auto found = payments_.find(account); found != payments_.end())
        for (const auto& [paidOn, amount] : found->second)
            if (paidOn >= since && paidOn < day) unpaid -= amount;
    return unpaid;
}

AccountReading AccountUse::read(const QString& account, const QDate& day, const QDateTime& entered) const
{
    const auto found = postings_.find(account);
    const std::vector<Posting> none;
    const std::vector<Posting>& postings = found == postings_.end() ? none : found->second;
    AccountReading reading;
    reading.named = named_.contains(account);
    if (const auto stretches = namedOn_.find(account); stretches != namedOn_.end())
        for (const Named& named : stretches->second) {
            const bool through = !named.until.isValid() || day <= named.until;
            if ((!named.from.isValid() || named.from <= day) && through) reading.named = true;
            // Entered from the save that named the account through the day of the one that gave it up.
            if (!entered.isValid()) continue;
            const bool since = named.namedAt.isValid() ? entered >= named.namedAt
                                                       : !named.from.isValid() || named.from <= entered.date();
            if (since && (!named.until.isValid() || entered.date() <= named.until)) reading.named = true;
        }
    reading.inPeriod = carried(postings, first_, day);
    reading.later = carried(postings, day.addDays(1), last_);
    reading.beyond = carried(postings, last_.addDays(1), QDate(9999, 12, 31));
    QDate from = lookBack_;
    QDate to = first_.addDays(-1);
    if (!carried(postings, from, to).any()) {
        QDate lastPosted;
        for (const Posting& posting : postings)
            if (posting.day < lookBack_ && (!lastPosted.isValid() || posting.day > lastPosted))
                lastPosted = posting.day;
        if (lastPosted.isValid()) {
            to = lastPosted;
            from = lastPosted.addDays(1 - lookBack_.daysTo(first_));
        }
    }
    reading.earlier = carried(postings, from, to);
    const QDate before = first_.addDays(-1);
    const Carried ever = carried(postings, QDate(), before);
    reading.standing.ours = ever.ours && unpaid(account, postings, QDate(), before, true, day) > Decimal();
    if (reading.standing.ours) reading.standing.taxes = ever.taxes;
    if (unpaid(account, postings, QDate(), before, false, day) > Decimal()) reading.standing.others = ever.others;
    reading.beyondOthers = unpaid(account, postings, QDate(), before, false, day.addDays(1)) < Decimal();
    return reading;
}

AccountUse::Verdict AccountUse::paidBy(const QString& account, const QDate& day, const QDateTime& entered) const
{
    const AccountReading r = read(account, day, entered);
    // What stands on the account before it: what the period carried up to its day, or where nothing, what the
    // account carried before the period.
    Carried may = r.inPeriod.any() ? r.inPeriod : r.earlier;
    Verdict verdict{.nothingBefore = !may.any()};
    // A payment pays the oldest postings first: also what still stands from before the period. Where the stretch
    // before it carried both, what the return's taxes left cannot be told apart from what was paid.
    may.add(r.standing);
    // Which of the return's taxes it may have paid go with each reason that it may have paid them.
    const auto oursFrom = [&may](const Carried& stretch) {
        may.ours = true;
        may.add({.taxes = stretch.taxes});
    };
    if (r.inPeriod.any() && r.earlier.ours && !r.earlier.others.isEmpty()) oursFrom(r.earlier);
    const bool oursBefore = may.ours;
    // An early payment of what comes to the account after it in the period: where the period carried another kind
    // before it, where it pays more than another kind left before the period, and where nothing had reached the
    // account, whose use before the first posting the books do not hold.
    if (verdict.nothingBefore) {
        may.add(r.later);
        may.unknown = r.later.any();
        // Where the settings no longer name the account and nothing follows in the period, the return's taxes that
        // came to it after the period say that they may have named it then.
        if (!r.named && !r.later.any() && r.beyond.ours) {
            oursFrom(r.beyond);
            may.unknown = true;
        }
        may.ours = may.ours || r.named;
    } else if (r.later.ours && (r.inPeriod.any() || r.beyondOthers)) {
        oursFrom(r.later);
    }
    verdict.others = may.others;
    verdict.taxes = may.taxes;
    verdict.oursAfter = may.ours && !oursBefore;
    if (!may.ours)
        verdict.paid = Paid::Theirs;
    else if (may.others.isEmpty() && !may.unknown)
        verdict.paid = Paid::Ours;
    return verdict;
}

namespace {

/// "a", "a and b", "a, b and c".
QString listed(const QStringList& items)
{
    if (items.size() < 2) return items.join(QString());
    return items.mid(0, items.size() - 1).join(", ") + " and " + items.last();
}

}  // namespace

QString AccountUse::givenUpReason(const TaxDeposit& deposit) const
{
    const auto stretches = namedOn_.find(deposit.account);
    if (stretches == namedOn_.end()) return {};
    // The taxes' leaving of the account last before the deposit, or where none, the first after it.
    std::optional<QDate> left;
    QStringList taxes;
    for (const Named& named : stretches->second)
        if (named.until.isValid() && named.until < deposit.day && (!left || *left < named.until)) left = named.until;
    const bool before = !left.has_value();
    if (before)
        for (const Named& named : stretches->second)
            if (named.until.isValid() && (!left || named.until < *left)) left = named.until;
    if (!left) return {};
    if (const auto found = postings_.find(deposit.account); found != postings_.end())
        for (const Posting& posting : found->second)
            if (!posting.other.isEmpty() && posting.day > *left) return {};
    // The first day after the deposit from which the settings named it, or that the record began.
    QDate from;
    bool recordBegan = false;
    for (const Named& named : stretches->second) {
        const bool gave = named.until == *left;
        if (gave && !named.tax.isEmpty() && !taxes.contains(named.tax)) taxes << named.tax;
        if (!before || !named.from.isValid() || named.from <= deposit.day || (from.isValid() && from < named.from))
            continue;
        recordBegan = (named.from != from || recordBegan) && named.sinceRecordBegan;
        from = named.from;
    }
    const QString which = taxes.isEmpty() ? QString("the return's taxes") : listed(taxes);
    if (from.isValid() && recordBegan)
        return "the record of which accounts the settings named begins only on " + dateText(from) +
               (from == *left ? ", the day they gave the account up for " + which
                              : ", and they gave the account up for " + which + " on " + dateText(*left));
    if (from.isValid()) return "the settings named the account for " + which + " only from " + dateText(from);
    return "the settings gave the account up for " + which + " on " + dateText(*left);
}

ToldDeposits tellDeposits(const AccountUse& use, const std::vector<TaxDeposit>& deposits)
{
    ToldDeposits told;
    for (const TaxDeposit& deposit : deposits) {
        if (deposit.amount.isZero()) continue;
        const AccountUse::Verdict verdict = use.paidBy(deposit.account, deposit.day, deposit.entered);
        if (verdict.paid == AccountUse::Paid::Ours)
            told.counted.push_back(deposit);
        else if (verdict.paid == AccountUse::Paid::Doubtful)
            told.doubtful.emplace_back(deposit, verdict);
        else if (const QString why = use.givenUpReason(deposit); !why.isEmpty())
            told.givenUp.emplace_back(deposit, why);
    }
    return told;
}

namespace {

QString depositLine(const TaxDeposit& deposit, const QString& why)
{
    return "Account " + deposit.account.trimmed() + ", " + dateText(deposit.day) + ", " + deposit.amount.grouped(2) +
           ": " + why + ".";
}

}  // namespace

QString doubtfulDepositsText(const ToldDeposits& told, const QString& form, const QString& taxes)
{
    if (told.doubtful.empty()) return {};
    QStringList lines;
    for (const auto& [deposit, verdict] : told.doubtful) {
        const QString ours = verdict.taxes.isEmpty() ? taxes : listed(verdict.taxes);
        const QString why =
            verdict.nothingBefore ? "no payroll tax had been posted to the account before it"
            : verdict.oursAfter
                ? "the account carried " + verdict.others.join(", ") + " before it and " + ours + " after it"
                : "before it the account carried " + ours + " and also " + verdict.others.join(", ");
        lines << depositLine(deposit, why);
    }
    return "The books cannot tell which tax these deposits paid, so line 13 of " + form + " leaves them out:\n\n" +
           lines.join('\n') + "\n\nIf one of them paid " + taxes +
           ", add it to line 13 and correct the balance before filing.";
}

QString givenUpDepositsText(const ToldDeposits& told, const QString& form, const QString& taxes)
{
    if (told.givenUp.empty()) return {};
    QStringList lines;
    for (const auto& [deposit, why] : told.givenUp) lines << depositLine(deposit, why);
    return "Line 13 of " + form +
           " leaves out these deposits, on accounts that the settings named for its taxes neither on the deposit's "
           "day nor when it was entered:\n\n" +
           lines.join('\n') + "\n\nIf one of them paid " + taxes +
           ", add it to line 13 and correct the balance before filing.";
}

}  // namespace talvo
