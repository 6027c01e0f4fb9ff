// The kinds of amount that payroll posts to the ledger for an employee, each on the account that the payroll settings
// give it. Several kinds may share one account; the descriptions that the check run and the adjustments write then
// tell them apart, and follow a kind to the accounts that the settings named before they were changed.
#pragma once

#include "catalogue/install.h"
#include "xbase/records/record.h"

#include <array>
#include <vector>

namespace talvo {

/// The descriptions of the quarterly accruals of the unemployment taxes, which tell each wherever its account moves.
inline const QString futaAccrual = "P/R TOT FEDERAL FUTA TAX";
inline const QString sutaAccrual = "P/R TOT STATE SUTA TAX";

struct PayrollKind {
    Column<QString> account;  ///< Of `INSTALL`.
    Column<Decimal> quarter;  ///< Of `QTRYTD`.
    Column<Decimal> year;
    /// The descriptions of its postings, in capitals and trimmed.
    std::vector<QString> descriptions;
    bool debitCounts = false;  ///< A reimbursement is paid out, so its debits count.
};

/// In the order in which an account is first matched, with the captions of `install`.
std::vector<PayrollKind> payrollKinds(const Record& install);

/// The kind that the payroll setup calls `name` ("FEDTAX", "DED1" ... "DEDPRE2", "FICA", "MEDICARE"), the company's
/// share or the employee's; null for another name.
const PayrollKind* kindNamed(const std::vector<PayrollKind>& kinds, const QString& name, bool forCompany);

/// The kind as the user knows it, "EMPLOYEE FICA" or a deduction's caption.
QString kindName(const PayrollKind& kind);

/// The settings of the accounts of the five taxes that the Form 941 reports, and the returns' words for each.
inline constexpr std::array<Column<QString>, 5> form941TaxColumns{
    install::empficagl, install::coficagl, install::empmedgl, install::comedgl, install::fedtaxgl};
inline constexpr std::array<const char*, 5> form941TaxNames{"the employee's Social Security",
                                                            "the company's Social Security", "the employee's Medicare",
                                                            "the company's Medicare", "federal income tax"};

/// The kind as the Forms 941 and 940 name it to the user: one of the 941's taxes in its words, another by `kindName`.
QString returnKindName(const PayrollKind& kind);

/// The expense accounts that an adjustment of the year's totals posts its other side to.
std::vector<QString> adjustmentOffsetAccounts(const Record& install);

/// The kind of a payroll posting: the one kind whose update or adjustment description it bears, on whatever account,
/// as one that the settings named before a change; or else the first of those that use its account. Null for an
/// adjustment's other side, on an expense account, and for an account that no kind uses.
const PayrollKind* kindOf(const std::vector<PayrollKind>& kinds, const Record& install, const QString& glnum,
                          const QString& desc);

}  // namespace talvo
