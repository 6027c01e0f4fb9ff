// The choices of the Operating Statement Setup, which `install::opsetup` keeps as one letter each.
#pragma once

#include "base/text.h"

namespace talvo {

/// The value is the letter's position, from 1.
enum class StatementOption {
    RevenueSubtotals = 1,
    ExpenseGroupSubtotals = 2,
    ExpenseSubtotals = 3,
    AccountNumber = 4,
    AccountDescription = 5,
    UserDescription = 6,
    UnitNumber = 7,
    UnitName = 8,
    VendorName = 9,
    NegativeExpenses = 10,
    HeadingOnFirstPageOnly = 11,
    SplitOwnerSummary = 12,
    CompanyContacts = 13,
    OwnerVolume = 14,
    CountyAndState = 15,
    MinimumCheckOwners = 16,
    SuspenseOwners = 17,
    AddressOnOneLine = 18,
    ReceivedInLast30Days = 19,
    EmailStatements = 20,
    AskToEmail = 21,
    ReleaseRegisters = 22,
    SkipEmailedOwners = 23,
    OfferOwnerDetail = 24,
    AlwaysOn = 25,
    OfferSummaryChart = 26,
    AlwaysOff = 27,
    OfferLabels = 28,
};

inline bool hasOption(const QString& opsetup, StatementOption option)
{
    const int position = static_cast<int>(option);
    return opsetup.size() >= position && opsetup[position - 1] == u'Y';
}

/// `opsetup` with one letter changed; the letters that it lacks count as "N".
inline QString withOption(const QString& opsetup, StatementOption option, bool on)
{
    QString letters = padRight(opsetup, static_cast<int>(StatementOption::OfferLabels), 'N');
    letters[static_cast<int>(option) - 1] = on ? u'Y' : u'N';
    return letters;
}

}  // namespace talvo
