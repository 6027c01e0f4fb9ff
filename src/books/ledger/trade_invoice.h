// What payables and receivables have in common: invoices of a party on file, open until they are paid.
#pragma once

#include "books/mods/m_invoice.h"

namespace talvo {

/// What lists and reports add to the ledger's columns.
namespace view {
inline constexpr Column<QString> name{"name", 40};         ///< The vendor's or the customer's.
inline constexpr Column<QString> uname{"uname", 25};       ///< The unit's name.
inline constexpr Column<QString> unumber{"unumber", 8};    ///< Its number, if it is on file.
inline constexpr Column<Decimal> invbal{"invbal", 15, 2};  ///< What is still open.
inline constexpr Column<Decimal> invtot{"invtot", 15, 2};  ///< What was invoiced.
inline constexpr Column<Decimal> balance{"balance", 15, 2};
// Ticks.
inline constexpr Column<bool> selectit{"selectit"};
inline constexpr Column<bool> printit{"printit"};
inline constexpr Column<bool> didchange{"didchange"};
}  // namespace view

class TradeInvoice : public Invoice {
public:
    /// `date` plus the party's terms; empty when the date is, or the party is not on file.
    QDate getDueDate(const QString& comp, const QString& party, QDate date) const;

    // For editing a loaded invoice.
    /// The item's amount, however it was entered, with the sign that it has in the invoice's balance.
    Decimal signedItemAmount(const Record& item) const;
    /// A line may go only while the other lines still come to something.
    virtual bool canDeleteInvoiceItem(const Record& item) const;
    /// The stored rows keep their sides, so a credit invoice must stay one, and a debt too.
    virtual bool canRenumber(const QString& from, const QString& to) const;

    /// The rows other than offsets, by document, with the party's and the type's name.
    Cursor getViewDetail(const Condition& where) override;
    Cursor getViewDetailX(const Condition& where) override { return getViewDetail(where); }
    Cursor getViewSummary(Cursor& detail, bool includeZero) override;
    /// The invoices with a line that meets `where`, with `view::name`, `invtot` and `selectit`. `view::invbal` is
    /// that of the whole invoice, whatever the condition lets through.
    Cursor getViewDocuments(const Condition& where, bool includeZero) override;
    /// The payments and adjustments that meet `where`, signed.
    Cursor getViewJE(const Condition& where);

    /// What this object has posted, signed.
    Cursor getReport_InvoiceRegister();
    /// The posting register, signed.
    virtual Cursor getReport_Register(const Condition& where) = 0;

    /// For regrouping rows into invoices: all rows, with `view::printit` and `didchange`.
    Cursor getRecordsForInvoice(const Condition& where);
    /// Stores the `inv_id` of those that have `view::didchange`.
    void changeInvoiceId(const Cursor& rows);

protected:
    /// `parties` is the master file of the vendors or of the customers.
    TradeInvoice(DataSession& session, const Kind& kind, const TableDef& parties);

    struct Totals {
        Decimal balance;
        Decimal lines;
        Decimal taxAndFreight;
        bool hasLine = false;
    };
    using DocumentVisitor = std::function<void(const Record& row, const Totals& document)>;

    /// This kind's rows without offsets, and without the history of the earlier edition.
    Condition ownRows() const;
    /// Visits the own rows that meet `where`, each with the totals of its document's visited rows. Documents without
    /// a line among them are left out, and settled ones unless `includeZero`.
    void scanDocuments(const Condition& where, bool includeZero, const DocumentVisitor& visit);
    /// Those rows, signed, with `view::invbal` and with the lines' total as `view::invtot`.
    Cursor documentRows(const Condition& where, bool includeZero);
    /// The ledger's rows other than offsets and those of the earlier edition's register `converted`, signed.
    Cursor registerRows(const QString& converted, const Condition& where);
    /// With `view::name`, `uname`, `unumber`, the company's and the type's name, less the rows that lack a party.
    Cursor withNames(const Cursor& rows, const Sql& order);

    /// Gives an offset row its control account, and either row its side. `raisesBalance` is said of the plain row.
    void setSides(Record& row, RowRole role, const QString& control, bool raisesBalance) const;
    /// The columns that tell one row of the invoice list from another.
    virtual std::vector<Field> summaryColumns() const = 0;

private:
    Cursor withPartyNames(Cursor rows);
    void takeWholeBalances(Cursor& invoices);

    const TableDef& parties_;
};

}  // namespace talvo
