// Posting single rows, and reading what is stored.
#include "books/ledger/invoice.h"

#include "books/ledger/posting.h"
#include "catalogue/accounts.h"
#include "catalogue/itypes.h"
#include "catalogue/rtran.h"

#include <algorithm>

namespace talvo {
namespace {

bool isOfKind(const Record& row, PostCount kind)
{
    // Whatever is not an invoice line counts as an adjustment, payments included.
    return kind == PostCount::All || (row[tran::doctype] == DocType::Invoice) == (kind == PostCount::Lines);
}

}  // namespace

b_Invoice::b_Invoice(DataSession& session) : b_Invoice(session, {.name = "Invoice", .nInvType = TranCode::GL}) {}

// Recurrent documents live in a table of their own but share the key column. The item cursor is
// the table's schema widened by the item columns, so a ledger row can be copied into it as it is.
b_Invoice::b_Invoice(DataSession& session, const Kind& kind)
    : bo(session, {.name = kind.name,
                   .table = kind.isRecurrentInvoice ? rtran::table : tran::table,
                   .cPKey = {tran::tran_id},
                   .cDefaultOrder = {tran::tran_id}}),
      kind_(kind), curItems_(table().schema().with(
                       {item::gldesc, item::leasedesc, item::didmod, item::org_amt, item::item_id, item::itype})),
      register_(std::make_shared<Cursor>(table().schema())), curJIBRegister_(table().schema())
{
}

Record b_Invoice::getNewTran(DocType type) const
{
    return table().blank().set(tran::doctype, type);
}

// With the key at zero, the next row posted lends its own key to the document. Rows still waiting
// for an offset are forgotten, so a later offset cannot be linked to them.
void b_Invoice::startDocument()
{
    nSaveTran_id_ = 0;
    rowsAwaitingOffset_.clear();
}

// Rows of one document are tied together by the first key drawn. If the keys are 501, 502 and 503,
// the first two rows get inv_id 501, and an offset posted as 503 joins them and is written into
// their offset_id.
Record b_Invoice::postRow(Record row, RowRole role)
{
    Transaction posting{session()};
    Table ledger = table();
    const int key = getKey(session(), properties().table.name);
    if (nSaveTran_id_ == 0) nSaveTran_id_ = key;
    if (row[tran::inv_id] == 0) row.set(tran::inv_id, nSaveTran_id_);

    const QDateTime now = session().clock().now();
    row.set(tran::tran_id, key).set(tran::ctime, now).set(tran::mtime, now).set(tran::u_id, session().workplace().u_id);
    // This comes after the key and stamps and before the append, so what a derived class sets here
    // is what gets stored.
    onAutoAssignValues(row, role);
    Record stored = ledger.append(row);

    if (role == RowRole::Offset) {
        for (Record& balanced : rowsAwaitingOffset_) {
            // Only waiting rows of the offset's own document are linked, though the whole list is
            // cleared afterwards.
            if (balanced[tran::inv_id] == stored[tran::inv_id]) ledger.update(balanced.set(tran::offset_id, key));
        }
        rowsAwaitingOffset_.clear();
    } else {
        rowsAwaitingOffset_.push_back(stored);
        // The register grows only once the data is committed, so rows that are rolled back never
        // show in it. The lambda shares ownership of the register, which may therefore outlive
        // this object.
        if (!kind_.isRecurrentInvoice)
            session().dataDirectory().afterCommit([posted = register_, stored] { posted->append(stored); });
    }
    posting.commit();
    return stored;
}

std::vector<Record> b_Invoice::rowsOf(int invId) const
{
    std::vector<Record> rows = table().findAll(tran::tag::inv, {invId});
    // A key of zero or below marks a row that does not count as live; findRow refuses such keys as
    // well.
    std::erase_if(rows, [](const Record& row) { return row[tran::tran_id] <= 0; });
    return rows;
}

std::optional<Record> b_Invoice::findRow(int tranId) const
{
    return tranId > 0 ? table().find(tran::tag::tran, {tranId}) : std::nullopt;
}

std::optional<Record> b_Invoice::findInvoice(int invId) const
{
    for (const Record& row : rowsOf(invId)) {
        if (row[tran::doctype] == DocType::Invoice) return row;
    }
    return std::nullopt;
}

Decimal b_Invoice::getInvoiceBal(int invId) const
{
    Decimal balance;
    for (const Record& row : rowsOf(invId)) {
        // Offsets are left out because they would cancel the rows they balance. The qualified call
        // bypasses any override of balanceAmount in a derived class.
        if (!row[tran::is_offset]) balance += b_Invoice::balanceAmount(row);
    }
    return balance;
}

int b_Invoice::getInvoicePostCount(int invId, PostCount kind) const
{
    return static_cast<int>(std::ranges::count_if(
        rowsOf(invId), [&](const Record& row) { return !row[tran::is_offset] && isOfKind(row, kind); }));
}

int b_Invoice::getInvoicePostCountPlusOffset(int invId, PostCount kind) const
{
    return static_cast<int>(
        std::ranges::count_if(rowsOf(invId), [&](const Record& row) { return isOfKind(row, kind); }));
}

QString b_Invoice::getInvoiceTypeName(DocType type) const
{
    const std::optional<Record> named = session().locate(itypes::table, itypes::i_id == type);
    return named ? (*named)[itypes::i_type].trimmed() : "Not Found";
}

bool b_Invoice::isCreditInv(const QString& docnum) const
{
    return docnum.trimmed().endsWith('C');
}

Decimal b_Invoice::balanceAmount(const Record& row) const
{
    // Payables are turned round, so that an open invoice has a positive balance there too.
    return kind_.nInvType == TranCode::AP ? -signedAmount(row) : signedAmount(row);
}

void b_Invoice::makeNegative(Cursor& rows) const
{
    for (Record& row : rows) {
        const Decimal amount = balanceAmount(row);
        if (amount != row[tran::gltranamt]) row.set(tran::gltranamt, amount);
    }
}

// The two adjustment codes rule out a bank row whatever the type. Payments and voided checks need
// no look at the account; lines and withheld taxes must be on a cash account of the real ledger,
// and come from a G/L entry, payroll or a revenue check.
bool b_Invoice::needCheckBank(const Record& row) const
{
    const SubCode subCode = row[tran::tran_code1];
    if (subCode == SubCode::RentalAdjustment || subCode == SubCode::ServiceAdjustment) return false;

    switch (row[tran::doctype]) {
    case DocType::VoidedCheck: return true;
    case DocType::Payment: return subCode != SubCode::PaidFromMinimumCheck;
    case DocType::Invoice:
    case DocType::FedTaxWithheld:
    case DocType::StateTaxWithheld: {
        const TranCode code = row[tran::tran_code];
        return account::isCash(row[tran::glnum]) && !kind_.isRecurrentInvoice &&
               (code == TranCode::GL || code == TranCode::Payroll || subCode == SubCode::RevenueCheck);
    }
    default: return false;
    }
}

}  // namespace talvo
