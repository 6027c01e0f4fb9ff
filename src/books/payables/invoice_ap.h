// Vendors' invoices: lines against one offset to accounts payable, and later their payments, adjustments and voids.
//
// The ending of an invoice's number carries meaning: its 1099 letter, and "C" before that for a credit invoice.
#pragma once

#include "books/ledger/trade_invoice.h"

namespace talvo {

/// The discount date of an invoice without a discount.
inline const QDate noDiscountDate{1901, 1, 1};

/// What may be typed as an invoice's number, so that its letter still fits.
inline constexpr int longestInvoiceNumber = 19;

namespace view {
inline constexpr Column<Decimal> refbal{"refbal", 15, 2};  ///< All that is owed to the row's vendor.
}  // namespace view

/// What the user is asked about before checks are voided.
struct VoidRequest {
    Record payment;  ///< The first one to be voided.
    int count;
    bool hasFederal;  ///< Whether that payment withheld taxes.
    bool hasState;
};

/// What the user answers.
struct VoidDetails {
    QString glnum;  ///< The account that gets the money back.
    QString desc;
    QDate trandt;
};

class b_InvoiceAP : public TradeInvoice {
public:
    using AskVoidDetails = std::function<std::optional<VoidDetails>(const VoidRequest&)>;

    explicit b_InvoiceAP(DataSession& session);

    /// Set while this object posts the copies of recurrent invoices.
    bool isAppending = false;

    bool isCreditInv(const QString& docnum) const override;
    /// Whether a 1099 vendor's invoice lacks its letter.
    bool flagRentalService(const QString& comp, const QString& vendorNumber, const QString& letter) const;
    bool isDuplicateInvoice(const QString& comp, const QString& vendorNumber, const QString& docnum) const;
    /// The lines of a credit invoice count by their size.
    bool canDeleteInvoiceItem(const Record& item) const override;
    /// A credit invoice also keeps its 1099 letter.
    bool canRenumber(const QString& from, const QString& to) const override;

    /// `addInvoice`, and the vendor's balance with it.
    int addInvoiceToBalance();
    /// Posts one row of a computer check with its offset, and answers the row's key.
    int addApCheck(Record row);
    /// Also withdraws the payment that was prepared for it.
    bool deleteInvoice(int invId) override;

    // ---- Voiding. The payment stays; reversals open its invoice again and its bank row becomes void.

    /// The payments that meet `where`.
    Cursor getView_ChecksToVoid(const Condition& where);
    /// False, after saying why, when nothing was voided.
    bool voidCheck(const Record& check, const AskVoidDetails& ask);
    bool voidAll(const Cursor& checks, const AskVoidDetails& ask);

    // ---- Reports, with credits negative

    Cursor getReport_Register(const Condition& where) override;
    Cursor getTran_Listing_1099(const Condition& where, bool isAdjListingOnly);
    /// The open invoices, with `view::balance`.
    Cursor getReport_CashReq(const Condition& where);
    /// Each invoice, aged, followed by what was applied to it up to `endDate`. `unit` may be empty.
    Cursor getReport_Inquiry_FilterUnitLikeOE(const Condition& where, bool includeZero, QDate ageDate,
                                              const QString& unit, QDate endDate);

protected:
    b_InvoiceAP(DataSession& session, const Kind& kind);

    void onAutoAssignValues(Record& row, RowRole role) override;
    bool isSpread(const Record& /*item*/) const override { return true; }
    void afterLinePosted(const Record& line) override;
    std::vector<Deduction> deductionsFrom(const Payment& payment) override;
    std::vector<Field> summaryColumns() const override;

private:
    std::vector<Record> unvoided(const std::vector<Record>& checks) const;
    bool isVoided(const Record& payment) const;
    std::optional<Record> postedWith(const Record& payment, DocType type) const;
    bool voidPayments(const std::vector<Record>& payments, const AskVoidDetails& ask);
    void voidPayment(const Record& payment, const VoidDetails& details);
    Cursor vendorRegister(const Condition& where);
};

}  // namespace talvo
