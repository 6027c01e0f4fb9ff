// The payments chosen for the next run of computer checks: at most one live row for each invoice, from the moment it
// is prepared until its printed check is posted.
#pragma once

#include "catalogue/apcheck.h"
#include "data/bo.h"

namespace talvo {

class InvoiceAP;

namespace view {
inline constexpr Column<QString> vname{"vname", 40};
inline constexpr Column<Decimal> totckamt{"totckamt", 15, 2};    ///< The check's amount with the taxes withheld.
inline constexpr Column<Decimal> sum_ckamt{"sum_ckamt", 15, 2};  ///< A vendor's whole check.
inline constexpr Column<bool> aprinted{"aprinted"};              ///< It was printed before.
}  // namespace view

/// How much of an invoice a check settles, and how.
struct PreparedAmounts {
    Decimal ckamt;  ///< What the check pays.
    Decimal ckdsc;
    Decimal ckbwhdamt;
    Decimal cktwhdamt;
};

class b_ApCheck : public bo {
public:
    explicit b_ApCheck(DataSession& session);

    // `invoice` is a row of the invoice list.
    /// Prepares `balance` less the discount and the vendor's withholding, and answers the amounts.
    PreparedAmounts addPayFull(const Record& invoice, const Decimal& balance, const Decimal& discount);
    void addPay(const Record& invoice, const PreparedAmounts& amounts);
    /// Leaves nothing to pay, and no check number.
    void clearPay(const Record& invoice);
    /// Withdraws the invoice's row; false when it has none.
    bool deletePay(int invId);

    /// The rows whose check was printed or displayed.
    static Condition isPrinted();
    /// Forgets the check numbers of all companies, so that the checks can be printed anew.
    void clearCheckNumbers();

    /// The open ones among `invoices`, with what is prepared for each.
    Cursor getViewSummary(const Cursor& invoices, const std::vector<SortKey>& order);
    /// The live rows, with their vendor's name.
    Cursor getViewDetail(const Condition& where) override;
    /// The rows of either list that pay something.
    Cursor getReport_CheckListing(const Cursor& rows, std::vector<SortKey> order = {});
    /// One row for each vendor and check number whose total is positive, with `view::printit`.
    Cursor getViewReadyChecks(const QString& comp);
    /// The checks of all companies that are printed but not posted.
    Cursor getViewNotUpdated();

    /// What is wrong with a prepared row, a line for each fault; empty when it is sound.
    QString sanity(const Record& row);

    Child<InvoiceAP> oAP{session()};

private:
    void changePay(const Record& invoice, const std::function<void(Record&)>& change);
};

}  // namespace talvo
