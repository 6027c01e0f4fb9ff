// The posting engine. Every accounting document is a group of ledger rows that share `inv_id`; this class writes,
// loads, edits, pays and withdraws them. By itself it keeps G/L entries; the other kinds of document derive from it.
//
// Each act is one transaction, and joins the caller's when there is one. Bank rows and offsets are kept in step.
//
//     Invoice entry(session);
//     entry.oHeading = {.comp = "01", .docnum = "JE1", .trandt = day};
//     entry.addInvoiceItem(entry.newInvoiceItem().set(tran::glnum, "10100").set(tran::cd, side::debit)...);
//     entry.addInvoice();
#pragma once

#include "catalogue/tran.h"
#include "data/bo.h"

namespace talvo {

class Bank;

/// What the edit cursor holds about an item besides the ledger's own columns.
namespace item {
inline constexpr Column<QString> gldesc{"gldesc", 30};
inline constexpr Column<QString> leasedesc{"leasedesc", 30};
inline constexpr Column<bool> didmod{"didmod"};
inline constexpr Column<Decimal> org_amt{"org_amt", 15, 2};  ///< The amount as loaded.
inline constexpr Column<int> item_id{"item_id"};             ///< From 1.
inline constexpr Column<QString> itype{"itype", 15};
}  // namespace item

namespace view {
/// Ticks a recurrent document for appending.
inline constexpr Column<bool> appendit{"appendit"};
/// A document's balance in a summary view.
inline constexpr Column<Decimal> totamt{"totamt", 15, 2};
}  // namespace view

/// The values that every row of a document repeats.
struct Heading {
    QString comp;
    QString typ;
    QString reference;
    QString docnum;
    QString chknum;
    QString lease;
    QString notes;
    QDate trandt;
    QDate inv_date;
    QDate due_date;
    QDate dis_date;
    Decimal dis_amt;
    std::optional<int> dis_days;
    SubCode tran_code1 = SubCode::None;
    int inv_id = 0;
    int offset_id = 0;
    int save_id = -1;  ///< The save counter when the document was loaded.

    bool operator==(const Heading&) const = default;
};

/// Where the lines of a new document go.
enum class UnitType { Single = 1, MasterUnit = 2, AllUnits = 3 };

/// An offset row balances the rows of its document that were saved since the last one.
enum class RowRole { Plain, Offset };

enum class PostCount { Lines, Adjustments, All };

/// Money for an invoice.
struct Payment {
    /// From `newInvoiceJE`, with the cash account, the gross amount, the date and the check number filled in.
    Record row;
    // What an A/P payment holds back. An empty account means none.
    Decimal disamt;
    QString disgl;
    QString fedgl;
    QString stgl;
};

/// Money that an owner pays ahead for a unit.
struct Prepayment {
    QString comp;
    QString reference;
    QString lease;
    Decimal gltranamt;
    QString desc;
    QString chknum;
    QDate trandt;
    QString glPrepay;
};

class b_Invoice : public bo {
public:
    explicit b_Invoice(DataSession& session);

    TranCode nInvType() const { return kind_.nInvType; }
    bool isRecurrentInvoice() const { return kind_.isRecurrentInvoice; }

    // ---- The document being entered or edited. Nothing here writes to the books.

    Heading oHeading;
    UnitType nUnitType = UnitType::Single;

    void newInvoice();
    /// Loads a stored document. Except in G/L entries, the items' amounts are signed by `makeNegative`.
    void getInvoice(int invId, bool withOffsets = false);
    bool hasHeadingChanged() const;
    bool isInvoiceEmpty() const { return itemCount() == 0; }
    int itemCount() const;

    /// A blank item of this document, to be filled and handed to `addInvoiceItem`.
    Record newInvoiceItem() const;
    /// Answers its `item_id`. This and `saveInvoiceItem` look up the names of the item's account and unit.
    int addInvoiceItem(const Record& item);
    Record getInvoiceItem(int itemId) const;
    void saveInvoiceItem(const Record& item);
    void deleteInvoiceItem(const Record& item);
    /// The items that are not deleted.
    virtual Cursor getViewInvoiceItems() const;

    /// Credits less debits in a G/L entry; otherwise the sum of the items.
    Decimal getInvoiceItemsBalance() const;
    /// The same of the lines alone, without payments and adjustments.
    Decimal getInvoiceItemsAmount() const;

    /// Chooses the open units, of `masterUnit` if one is given, that `addInvoice` spreads over. Answers how many.
    virtual int getUnitsToAdd(const QString& comp, const QString& masterUnit);

    // ---- Writing documents

    /// Posts the heading and items as a new document, and answers its key.
    virtual int addInvoice();
    /// Stores the edits to a loaded document. False, with nothing written, when someone else has saved or deleted it.
    [[nodiscard]] bool saveInvoice();
    /// Rewrites the stored row with the item's `tran_id`.
    void editItem(const Record& item, bool headingChanged = false);
    /// Withdraws the stored row with the item's `tran_id`; false when it is gone.
    bool deleteItem(const Record& item);
    /// Withdraws every row of the document, and counts that as a save; false when it had none.
    virtual bool deleteInvoice(int invId);

    // ---- Payments and adjustments

    /// A row for the document to be filled in: a copy of its first line, or of its last one.
    Record newInvoiceJE(int invId, DocType type) const;
    Record newInvoiceJE_ApPayAll(int invId, DocType type) const;
    /// Writes the row and its offset, and answers the stored row.
    Record addInvoiceJE(const Record& row);
    /// Writes the payment less its deductions, each with its offset, and one bank row.
    void addInvoicePay(const Payment& payment);
    /// The same for several invoices paid by one check, which share a bank row.
    void payAll(const std::vector<Payment>& payments);

    void addPrepay(const Prepayment& received, const QString& glCash);
    /// Moves the amount from `lease` to `unitTo`.
    void transferPrepay(const Prepayment& moved, const QString& unitTo);

    // ---- Single rows, for callers that compose a document themselves inside their own transaction

    /// A blank row.
    Record getNewTran(DocType type = DocType::Invoice) const;
    /// Makes the next row the first of a new document.
    void startDocument();
    /// Gives the row its key and stamps, lets the kind of document have the last word on it, and answers it as
    /// stored. A row without an `inv_id` joins the document being written.
    Record postRow(Record row, RowRole role = RowRole::Plain);

    /// The rows other than offsets that this object has posted, for the posting register.
    Cursor curRegister() const { return *register_; }

    // ---- Statement updates

    /// Posts one row. A row flagged `is_offset` ends its document.
    Record addJIB(const Record& row);
    /// Posts one of the two rows of a revenue check, neither of which is stored as an offset.
    Record addJIB_RevCheck(Record row);
    /// As `addJIB`, outside the update's register.
    Record addTransferedSuspense(Record row);
    /// Ends the update's register; with `save` it is kept, so that the update can be undone. Not in a transaction.
    void closeJIBRegister(bool save);
    /// Counts the postings that the run used as used once more, and fixes the company's and the working interests'
    /// shares of them.
    void updateRecordsUsedForThisJIB();

    // ---- Reading documents

    /// The live rows, in record order.
    std::vector<Record> rowsOf(int invId) const;
    std::optional<Record> findRow(int tranId) const;
    /// The document's first line.
    std::optional<Record> findInvoice(int invId) const;
    /// Positive while an ordinary invoice is open.
    Decimal getInvoiceBal(int invId) const;
    bool isNegativeBal(int invId, const Decimal& diff) const { return getInvoiceBal(invId) < diff; }
    int getInvoicePostCount(int invId, PostCount kind) const;
    int getInvoicePostCountPlusOffset(int invId, PostCount kind) const;
    QString getInvoiceTypeName(DocType type) const;

    /// Whether a document of this number has all its sides reversed.
    virtual bool isCreditInv(const QString& docnum) const;
    /// The row's amount as it counts in the balance of this kind of document.
    virtual Decimal balanceAmount(const Record& row) const;
    /// Signs every amount so.
    void makeNegative(Cursor& rows) const;
    /// Whether the row has a bank row to keep in step.
    bool needCheckBank(const Record& row) const;

    // ---- Views

    /// The rows of G/L entries, by document, with the name of their type in `itypes::i_type`.
    Cursor getViewDetail(const Condition& where) override;
    /// The rows of all documents, offsets included.
    virtual Cursor getViewDetailX(const Condition& where);
    /// One row for each document of `detail`, with `view::totamt`. Signs the amounts of `detail`.
    virtual Cursor getViewSummary(Cursor& detail, bool includeZero);
    /// The summary of the detail view for `where`. Payables and receivables make it without holding every row.
    virtual Cursor getViewDocuments(const Condition& where, bool includeZero);

    // ---- Listings; see also "books/ledger/listings.h"

    /// `rows` with their company's name, in `order`.
    Cursor getReport_TranListing(Cursor rows, const std::vector<SortKey>& order = {tran::tran_id});
    /// What this object has posted, unsigned.
    Cursor getReport_TranRegister() { return getReport_TranListing(curRegister()); }

    Child<Bank> oBank{session()};

protected:
    struct Kind {
        QString name;
        TranCode nInvType;
        bool bAutoAddOffset = false;
        bool isRecurrentInvoice = false;  ///< Its rows are patterns, kept apart from the ledger.
    };
    b_Invoice(DataSession& session, const Kind& kind);

    /// What is held back from a payment.
    struct Deduction {
        DocType type;
        QString glnum;
        Decimal amount;
    };

    /// Sets the accounts and sides of a row that is about to be stored.
    virtual void onAutoAssignValues(Record& /*row*/, RowRole /*role*/) {}
    /// Whether a line of a document for several units is spread over them.
    virtual bool isSpread(const Record& item) const;
    /// Called for each stored line of a new document; writes the bank row of a cash line.
    virtual void afterLinePosted(const Record& line);
    virtual std::vector<Deduction> deductionsFrom(const Payment& /*payment*/) { return {}; }

    /// A blank row with the heading's values.
    Record invSaveHeading(DocType type = DocType::Invoice) const;
    /// Starts a document with the items as its lines, spread as `nUnitType` says. Answers their total.
    Decimal postLines();
    /// Starts a new document in `document` with the items of the loaded recurrent one, each marked with its key.
    void copyItemsTo(b_Invoice& document) const;
    /// Whether the recurrent document has a live copy among `copies` in the month of `date`.
    bool wasAppended(const Condition& copies, int invId, QDate date) const;
    /// The key of the document being written.
    int documentKey() const { return nSaveTran_id_; }
    /// With the name of each row's type, less the rows whose type has none.
    Cursor withTypeNames(Cursor rows) const;

private:
    struct UnitToAdd {
        QString number;
        int status;
    };

    void putInvoiceItem(const Record& row);
    void describeItem(Record& item, const QString& comp) const;
    void invGetHeading(const Record& item);
    Decimal sumOfItems(const Condition& which) const;

    Record lineFrom(const Record& item) const;
    std::vector<Record> spreadOverUnits(Record line) const;
    void copyHeadingInto(Record& item) const;
    void addItem(const Record& item);
    std::optional<Record> storedRowOf(const Record& item);
    void updateOffset(const Record& row, const Decimal& diff);
    void takeOutOfOffset(const Record& row);
    void withdrawRow(Record row);

    Record postWithOffset(Record row);
    Record postPayment(const Payment& payment);
    Record prepayRow(const Prepayment& prepayment, const QString& cd) const;

    Kind kind_;
    Cursor curItems_;
    Heading oSaveHeading_;
    std::vector<UnitToAdd> curUnitsToAdd_;
    int nSaveTran_id_ = 0;
    std::vector<Record> rowsAwaitingOffset_;
    std::shared_ptr<Cursor> register_;
    Cursor curJIBRegister_;
};

/// Bands the rows for a grid: `tran::n_group` flips between 1 and 0 wherever the document changes.
void groupByInvoice(Cursor& rows);
/// The rows of `detail` whose document is in `summary`, banded anew.
Cursor getViewDetailNoZeroBalance(Cursor detail, const Cursor& summary);
/// Less the documents that have no line among `rows`, by document.
Cursor removeOrphans(Cursor rows);

}  // namespace talvo
