// Invoices to owners and customers: lines, sales tax and freight against one offset to accounts receivable, and later
// their payments and adjustments. A number that ends in "C" makes a credit invoice.
#pragma once

#include "books/ledger/trade_invoice.h"

namespace talvo {

namespace view {
inline constexpr Column<QString> country{"country", 50};         ///< Of an address abroad.
inline constexpr Column<Decimal> totamtdue{"totamtdue", 15, 2};  ///< All that the row's customer owes.
inline constexpr Column<QDate> invorder{"invorder"};             ///< The date of the row's invoice.
// In the working lists of service charges and of paying the oldest first.
inline constexpr Column<bool> chrg{"chrg"};
inline constexpr Column<Decimal> chrgamt{"chrgamt", 15, 2};
inline constexpr Column<Decimal> after_chrg{"after_chrg", 15, 2};
}  // namespace view

/// In `tran::misc` of an invoice that has been printed and is left out of later runs.
inline constexpr int droppedMark = 1;

struct MonthlyStatementOptions {
    bool includeZero = false;
    /// Without `includeZero`: only those who are owed money, in place of those who owe more than `minBalance`.
    bool includeCredit = false;
    bool excludeInactive = false;
    Decimal minBalance;
    /// Settled invoices from before this day are left out.
    QDate zeroBalanceInvoiceDate;
};

enum class InquiryOrder { ByInvoiceDate, ByUnit };
enum class PastDue { Days1To29 = 1, Days30To59, Days60To89, Days90AndOver, All };

class b_InvoiceAR : public TradeInvoice {
public:
    explicit b_InvoiceAR(DataSession& session);

    // Of the invoice being added.
    Decimal nSTax;
    Decimal nFTax;
    /// An invoice typed by hand may sell for cash, which goes into the bank register.
    bool bUserAddedInvoice = false;

    int addInvoice() override;
    /// Marks the invoices of these rows as dealt with, and answers how many were not yet.
    int dropPrintedInvoices(const Cursor& printed);

    /// The invoices of `summary` that can bear a charge, or take a payment, the oldest first.
    static Cursor getViewServiceCharge(const Cursor& summary);
    static Cursor getViewPayOldest(const Cursor& summary);

    // ---- Reports, with debits negative, by company and customer

    Cursor getReport_Register(const Condition& where) override;
    /// Lines, tax and freight, with both addresses and the invoice's amount as `view::balance`.
    Cursor getReport_Invoices(const Condition& where, bool includeZeroBalance);
    Cursor getReport_MonthlyStatements(const Condition& where, const MonthlyStatementOptions& options);
    /// Each invoice, aged, followed by what was applied to it up to `endDate`.
    Cursor getReport_Inquiry(const Condition& where, bool includeZero, QDate ageDate, QDate endDate,
                             InquiryOrder order);
    Cursor getReport_PastDue(const Condition& where, QDate ageDate, PastDue choice, QDate endDate);

protected:
    void onAutoAssignValues(Record& row, RowRole role) override;
    void afterLinePosted(const Record& line) override;
    std::vector<Field> summaryColumns() const override;

private:
    Cursor withAddresses(const Cursor& rows);
};

}  // namespace talvo
