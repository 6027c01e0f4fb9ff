/*
 * Filters a payment listing down to one kind of payment, judged by the text that follows the check
 * number in the description. A fixed table pairs each choice with its mark. The listing is read
 * first, and the rows that fail the test are then removed from it.
 */
#include "books/ledger/check_kinds.h"

#include "catalogue/cust.h"
#include "catalogue/tran.h"

#include <algorithm>

namespace talvo {
namespace {

constexpr char other[] = "OTHR";

bool isMarked(const Record& payment, const QString& mark)
{
    // The prefix has 14 characters, the terminating null not counted, so the mark must start at
    // index 14.
    constexpr int afterNumber = sizeof "CK#0000001234 " - 1;
    return mark.isEmpty() || payment[tran::desc].mid(afterNumber).startsWith(mark);
}

bool isOfKind(const Record& payment, const CheckKind& kind)
{
    // The three payee files name the switch alike.
    if (kind.directDeposit && !payment[cust::directdep]) return false;
    // The test is by prefix, so A/P also takes in the A/P quick checks: "AP QC" starts with "AP".
    if (kind.code != other) return isMarked(payment, kind.mark);
    // Other is what no mark in the table fits. Empty marks are passed over, since they would fit
    // every payment and leave nothing here.
    return std::ranges::none_of(
        checkKinds(), [&](const CheckKind& known) { return !known.mark.isEmpty() && isMarked(payment, known.mark); });
}

}  // namespace

const std::vector<CheckKind>& checkKinds()
{
    static const std::vector<CheckKind> kinds{
        {"", "All Types", ""},
        {"AP", "A/P", "AP"},
        {"APDD", "A/P (DD Only)", "AP", PayeeFile::Vendors},
        {"AP QC", "A/P - Quick Checks", "AP QC"},
        {"AR", "A/R", "AR"},
        {"PR", "Payroll", "PR"},
        {"PRDD", "Payroll (DD Only)", "PR", PayeeFile::Employees},
        {"QC", "Quick Checks", "QC"},
        {"RV", "Revenue", "RV"},
        {"RVDD", "Revenue (DD Only)", "RV", PayeeFile::Owners},
        {"Voided", "Voided", "Voided"},
        {other, "Other", ""},
    };
    return kinds;
}

Cursor getReport_CheckListing(DataSession& session, Condition where, const CheckKind& kind)
{
    // A statement update gives a direct deposit this number.
    if (kind.directDeposit == PayeeFile::Owners) where &= tran::chknum == "0";
    Cursor rows = getReport_CheckListing(session, where, kind.directDeposit.value_or(PayeeFile::Owners));
    rows.removeIf([&](const Record& payment) { return !isOfKind(payment, kind); });
    return rows;
}

}  // namespace talvo
