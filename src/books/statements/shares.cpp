/*
 * Works out an owner's money in steps that build on each other. `netUnit` splits a unit into
 * check, debt and credit, and needs revenue, expenses, withholding and applied prepayment set
 * first. `Shares::add` sums the netted units, `netOwner` sets debts against the check, and
 * `minCheck` comes last, as it relies on the negative `tochk` that `netOwner` may leave.
 */
#include "books/statements/shares.h"

#include <QHash>
#include <algorithm>

#include <numeric>

namespace talvo {

QString categoryTitle(int category, const std::optional<QString>& accountName)
{
    static const QHash<int, QString> standard{{revenueCategory, "REVENUE"},  {taxCategory, "TAXES/DEDUCTIONS"},
                                              {71, "INTANGIBLE DRILLING"},   {72, "TANGIBLE COMPLETION"},
                                              {73, "INTANGIBLE COMPLETION"}, {74, "LEASE OPERATING EXP"},
                                              {75, "LEASEHOLD COST"}};
    // A given account name wins even when empty; an unlisted category without one gets an empty
    // title.
    return accountName.value_or(standard[category]).replace('*', ' ').trimmed();
}

Withholding& Withholding::operator+=(const Withholding& other)
{
    mbwhdamt += other.mbwhdamt;
    mtwhdamt += other.mtwhdamt;
    nnonrsttaxg += other.nnonrsttaxg;
    nnonrsttaxn += other.nnonrsttaxn;
    npasthsttax += other.npasthsttax;
    return *this;
}

Decimal ByCategory::total() const
{
    return std::accumulate(amounts_.begin(), amounts_.end(), Decimal());
}

void Shares::add(const Shares& unit)
{
    // An amount missing from this list would stay out of the owner's totals.
    for (const auto amount :
         {&Shares::ostotrev, &Shares::ostottax, &Shares::netrelamt, &Shares::taxrelamt, &Shares::nettosus,
          &Shares::taxtosus, &Shares::preused, &Shares::payfund, &Shares::tochk, &Shares::amtdue, &Shares::creditexp})
        this->*amount += unit.*amount;
    for (int category = firstExpenseGroup; category <= lastExpenseGroup; ++category)
        ostot[category] += unit.ostot[category];
    withheld += unit.withheld;
    // A unit that still pays has absorbed its own negative sales; they must not come off the check again.
    if (unit.tochk <= 0) negrev += unit.negrev;
}

Decimal backupWithholding(const Shares& unit, const QString& owntyp, const Decimal& rate)
{
    // Tax is negative: revenue 1000 and tax -80 give a base of 920, or 1000 for a working
    // interest.
    const Decimal base = owntyp == ownerType::working ? unit.ostotrev : unit.ostotrev + unit.ostottax;
    return base > 0 ? percentOf(base, rate).round(2) : 0;
}

Decimal prepaymentUsed(const Decimal& prepay, const Decimal& ostotexp)
{
    // Expenses of -300 use 300 of a prepayment of 500, but all of one of 200.
    return ostotexp < 0 && prepay > 0 ? std::min(prepay, -ostotexp) : 0;
}

QString nettingCode(const RunParameters& run, const QString& hownetout, bool cannetout)
{
    const bool nets = hownetout == netting::combined || (hownetout == netting::eachUnit && cannetout);
    return run.donetout && nets ? hownetout : netting::none;
}

bool hasNettingMethod(const QString& hownetout)
{
    return hownetout == netting::combined || hownetout == netting::eachUnit || hownetout == netting::none;
}

void netUnit(Shares& unit, const QString& hownetout, const QString& code, const Decimal& unitbalfwd)
{
    const Decimal revenue = unit.osnetrev();
    const Decimal expenses = unit.osnetexp();
    unit.payfund = std::max<Decimal>(revenue, 0);
    unit.negrev = std::max<Decimal>(-revenue, 0);

    unit.tochk = revenue;
    unit.amtdue = unit.creditexp = 0;
    // Revenue 100, expenses -30 and `unitbalfwd` 20 give a check of 50 when each unit is netted,
    // otherwise a check of 100 with -30 due.
    if (code == netting::eachUnit)
        unit.tochk += expenses - unitbalfwd;
    else if (expenses <= 0 || !hasNettingMethod(hownetout))
        unit.amtdue = expenses;
    else if (code == netting::combined)
        unit.tochk += expenses;
    else
        unit.creditexp = expenses;

    if (unit.tochk > 0) return;
    // Revenue -100 with -30 due ends as -130 due; `min` keeps a credit from offsetting the
    // shortfall.
    unit.amtdue = std::min<Decimal>(unit.amtdue, 0) + unit.tochk;
    unit.tochk = 0;
}

void netOwner(Shares& owner, const RunParameters& run, const QString& hownetout, const Decimal& obalfwd)
{
    if (hownetout == netting::combined && run.donetout) {
        owner.tochk += owner.amtdue - obalfwd;
        owner.amtdue = 0;
    } else if (hasNettingMethod(hownetout) && run.subtneg) {
        // `netUnit` already counted negative sales in `amtdue`, so they move rather than count
        // twice: 100 and -40 become 60 and 0.
        owner.tochk -= owner.negrev;
        owner.amtdue += owner.negrev;
    }
    if (owner.tochk < 0) owner.amtdue += owner.tochk;
}

MinimumCheck minCheck(Shares& owner, const Decimal& whdbal, const Decimal& minchkamt)
{
    // With a minimum of 50, a check of 20 and 10 from before is held, while -30 and 100 from
    // before pays 70.
    if (owner.tochk + whdbal < minchkamt) return {.amttowhd = owner.tochk > 0 ? std::exchange(owner.tochk, 0) : 0};
    if (whdbal <= 0) return {};
    if (owner.tochk < 0) owner.amtdue -= owner.tochk;  // The release covers the shortfall.
    owner.tochk += whdbal;
    return {.amtrelwhd = whdbal};
}

InvoiceNumbers::InvoiceNumbers(const QString& lastinv, const QString& opmonth)
    : period_(opmonth.right(1) + opmonth.left(2))
{
    // Stops at the first other character: "122A" gives 122, and a blank gives 0, so that numbering
    // starts at 1.
    for (const QChar digit : lastinv.trimmed()) {
        if (!digit.isDigit()) break;
        last_ = last_ * 10 + digit.digitValue();
    }
}

QString InvoiceNumbers::next()
{
    constexpr int highest = 99'999;
    // After 99,999 comes 1, never 0.
    last_ = last_ % highest + 1;
    return QString::number(last_);
}

QString InvoiceNumbers::forExpenses(const Decimal& ostotexp)
{
    return ostotexp < 0 ? QString("JIB" + period_ + next()) : QString(next() + "JIBC");
}

QString InvoiceNumbers::forNegativeRevenue()
{
    return "NEG" + period_ + next();
}

}  // namespace talvo
