// The rules that turn an owner's shares into a check and an amount owed. Nothing here reads a table or writes a page.
//
// Amounts have the statement's sign: what the owner gets is positive, and taxes and expenses are negative.
// Withholding is positive.
#pragma once

#include "books/statements/run_parameters.h"
#include "catalogue/accounts.h"

#include <array>
#include <optional>

namespace talvo {

inline constexpr int revenueCategory = 30;
inline constexpr int taxCategory = 50;
using account::firstExpenseGroup, account::lastExpenseGroup;

/// Each posting's share is rounded by itself; no leftover cent is given to anyone.
inline Decimal shareOf(const Decimal& gross, const Decimal& interest)
{
    return (gross * interest).round(2);
}

/// `accountName` is that of the category's first account, such as 74000, if the chart has it.
QString categoryTitle(int category, const std::optional<QString>& accountName);

struct Withholding {
    Decimal mbwhdamt;     ///< Federal backup.
    Decimal mtwhdamt;     ///< The standard state tax.
    Decimal nnonrsttaxg;  ///< Oklahoma non-resident.
    Decimal nnonrsttaxn;  ///< New Mexico non-resident.
    Decimal npasthsttax;  ///< Oklahoma pass-through entity.

    Decimal total() const { return mbwhdamt + mtwhdamt + nnonrsttaxg + nnonrsttaxn + npasthsttax; }
    Withholding& operator+=(const Withholding& other);
};

/// An amount for each expense category.
class ByCategory {
public:
    Decimal& operator[](int category) { return amounts_.at(category - firstExpenseGroup); }
    const Decimal& operator[](int category) const { return amounts_.at(category - firstExpenseGroup); }
    Decimal total() const;

private:
    std::array<Decimal, lastExpenseGroup - firstExpenseGroup + 1> amounts_;
};

/// What an owner has from one unit, or from all.
struct Shares {
    Decimal ostotrev;
    Decimal ostottax;
    ByCategory ostot;
    Withholding withheld;
    Decimal netrelamt;  ///< Released from suspense,
    Decimal taxrelamt;  ///< and the tax in that.
    Decimal nettosus;   ///< Put to suspense,
    Decimal taxtosus;   ///< and the tax in that.
    Decimal preused;    ///< Prepayment applied.
    Decimal payfund;    ///< The net revenue when it is positive.
    Decimal negrev;     ///< Its size when it is negative.
    Decimal tochk;      ///< Toward the check. For an owner, zero or less means that there is none.
    Decimal amtdue;     ///< Negative when the owner owes.
    Decimal creditexp;  ///< An expense credit that was not netted.

    Decimal ostotexp() const { return ostot.total(); }
    Decimal osnetrev() const { return ostotrev + ostottax + netrelamt - nettosus - withheld.total(); }
    Decimal osnetexp() const { return preused + ostotexp(); }

    /// Adds a unit that has been netted.
    void add(const Shares& unit);
};

/// On the gross for a working interest, and on the revenue less tax for the others. Never negative.
Decimal backupWithholding(const Shares& unit, const QString& owntyp, const Decimal& rate);

/// How much of the prepayment pays the unit's expenses.
Decimal prepaymentUsed(const Decimal& prepay, const Decimal& ostotexp);

/// False for the blank code of old books, with which nothing at all is netted or subtracted.
bool hasNettingMethod(const QString& hownetout);

/// How one interest is netted in this run, as a `netting` code: the owner's method, where run and interest allow it.
QString nettingCode(const RunParameters& run, const QString& hownetout, bool cannetout);

/// Sets `payfund`, `negrev`, `tochk`, `amtdue` and `creditexp` from the rest. `code` is the interest's `nettingCode`.
void netUnit(Shares& unit, const QString& hownetout, const QString& code, const Decimal& unitbalfwd);

/// Sets the owner's units against each other and against `obalfwd`, the prior balance that is netted.
void netOwner(Shares& owner, const RunParameters& run, const QString& hownetout, const Decimal& obalfwd);

struct MinimumCheck {
    Decimal amttowhd;   ///< Held in this run.
    Decimal amtrelwhd;  ///< Held before, and paid now.
};

/// Holds a check that is too small even with `whdbal`, what was held before, or else adds that to it.
MinimumCheck minCheck(Shares& owner, const Decimal& whdbal, const Decimal& minchkamt);

/// The one sequence that numbers a run's invoices. Only the update stores how far it got.
class InvoiceNumbers {
public:
    InvoiceNumbers(const QString& lastinv, const QString& opmonth);

    /// "JIB103123" for expenses of 03/2021, and "123JIBC" for a credit.
    QString forExpenses(const Decimal& ostotexp);
    /// "NEG103123"
    QString forNegativeRevenue();

private:
    QString next();

    int last_ = 0;
    QString period_;
};

}  // namespace talvo
