// The codes that the tables store, by name.
#pragma once

#include <QString>

namespace talvo {

/// Where a document comes from. A withdrawn row holds a negative value.
enum class TranCode { None = 0, AP = 1, AR = 2, GL = 3, QuickCheck = 4, Payroll = 5, JIB = 6 };

/// What a row is within its document.
enum class DocType {
    Invoice = 0,  ///< Any document's line, and an invoice's offset.
    SalesTax = 1,
    Freight = 2,
    JEC = 3,  ///< An adjustment that credits the control account.
    VoidedCheck = 4,
    Payment = 5,
    JED = 6,  ///< An adjustment that debits the control account.
    Discount = 7,
    FedTaxWithheld = 8,    ///< Also the transfers of a statement update.
    StateTaxWithheld = 9,  ///< Also payroll rows.
    Balance = 10,
};

/// What wrote a row.
enum class SubCode {
    None = 0,
    ComputerCheck = 10,
    Rental = 11,
    Service = 12,
    RecurrentAP = 14,
    VendorWithholdingAdjustment = 18,
    ServiceCharge = 20,
    OldestFirstPayment = 21,
    Prepayment = 30,
    RecurrentGL = 31,
    PayrollAdjustment = 51,
    ConvertedPayroll = 52,
    RepairedBankRow = 55,
    StatementUpdate = 60,
    PositiveSuspense = 61,
    NegativeSuspense = 62,
    PaidFromMinimumCheck = 63,
    PaidFromSuspense = 64,
    PaidFromPrepayment = 65,
    PrepaymentUsed = 66,
    RevenueCheck = 67,
    PaidFromRevenue = 68,
    RentalAdjustment = 110,
    ServiceAdjustment = 120,
    OtherAdjustment = 130,
    RecurrentCredit = 140,
    AttorneyAdjustment = 150,
    SubstituteAdjustment = 160,

    /// This and all above it are marks of conversion and repair; G/L balances leave such rows out.
    FirstMark = 999900,
    ConvertedAPAdjustment = 999915,
    ConvertedOpenAR = 999922,
    ConvertedClosedYear = 999930,
    ConvertedClosedYearAR = 999931,
    ConvertedClosedYearAP = 999932,
    UnitGone = 999990,
    DuplicateNetOut = 999991,
    DuplicateNegativeRevenue = 999992,
    ZeroSuspense = 999993,
};

/// The form of a federal id: 12-3456789, 123-45-6789 or neither.
enum class TaxIdType { Employer = 1, SocialSecurity = 2, Other = 3 };

/// Whether a row of an owner's history holds suspended revenue.
enum class Suspense { None = 0, Held = 1, Released = 2 };

/// The switches that are stored as one letter.
namespace flag {
inline const QString yes = "Y";
inline const QString no = "N";
inline const QString& of(bool on)
{
    return on ? yes : no;
}
}  // namespace flag

namespace side {
inline const QString debit = "D";
inline const QString credit = "C";
inline const QString& opposite(const QString& cd)
{
    return cd == credit ? debit : credit;
}
}  // namespace side

/// Whose number a posting's `reference` is.
namespace source {
inline const QString vendor = "V";
inline const QString owner = "O";
inline const QString customer = "C";
inline const QString employee = "E";
inline const QString balanceForward = "N";  ///< An opening balance from the earlier edition.
}  // namespace source

namespace product {
inline const QString oil = "O";
inline const QString gas = "G";
}  // namespace product

/// Where a row of the bank register stands.
namespace checkState {
inline const QString outstanding = "O";
inline const QString deposit = "D";
inline const QString voided = "V";
inline const QString cleared = "X";
}  // namespace checkState

/// The four layouts of checks.
namespace checkType {
inline const QString payable = "AP";
inline const QString quick = "QC";
inline const QString revenue = "RV";
inline const QString payroll = "PR";
}  // namespace checkType

namespace printerType {
inline const QString laser = "LASER";
inline const QString dotMatrix = "DOT";
}  // namespace printerType

namespace ownerType {
inline const QString working = "W";  ///< The only kind that bears expenses.
inline const QString royalty = "R";
inline const QString overriding = "O";
inline const QString adjustment = "X";  ///< On held lines that belong to no interest.
}  // namespace ownerType

/// How an owner's revenue is set against what the owner owes.
namespace netting {
inline const QString combined = "C";
inline const QString eachUnit = "E";
inline const QString none = "N";
}  // namespace netting

/// What a statement run covers.
namespace statementType {
inline const QString expenses = "E";
inline const QString revenue = "R";
inline const QString both = "B";
}  // namespace statementType

/// The lines of a check stub. The release of a held minimum check has a blank kind.
namespace lineKind {
inline const QString prepayment = "0";
inline const QString balanceForward = "1";
inline const QString suspenseRelease = "2";
inline const QString revenue = "3";
inline const QString tax = "5";
inline const QString expense = "7";
inline const QString federalWithholding = "8";
inline const QString stateWithholding = "9";
inline const QString suspenseReleaseTax = "A";
inline const QString adjustment = "B";
}  // namespace lineKind

/// Interests come in decks numbered from 1; a posting's status level picks one.
inline constexpr int deckCount = 8;

/// The operator's own accounts among the owners get no invoices and no checks.
inline bool isOperatorAccount(const QString& owner)
{
    return owner.startsWith(u"9999");
}

}  // namespace talvo
