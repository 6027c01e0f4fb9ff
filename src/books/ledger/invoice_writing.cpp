// Adding, editing and withdrawing documents, with their offsets and bank rows.
#include "books/ledger/invoice.h"

#include "base/error.h"
#include "books/ledger/log_tran.h"
#include "books/ledger/posting.h"
#include "books/mods/m_bank.h"
#include "catalogue/accounts.h"
#include "catalogue/rtran.h"

#include <algorithm>

namespace talvo {
namespace {

void copyColumns(Record& to, const Record& from, std::initializer_list<AnyColumn> columns)
{
    for (const AnyColumn& column : columns) to.setValue(column, from.value(column));
}

/// What a statement update wrote about the row, which an edit that began earlier must not undo.
void keepStatementMarks(Record& row, const Record& stored)
{
    copyColumns(row, stored, {tran::opupd, tran::co_amt, tran::wi_amt});
}

}  // namespace

// Starts from the heading and lays over it what the item may decide for this kind of document. The
// amount loses its sign. Only for G/L does the item choose its own side, `cd`; and for A/R the
// item's unit is not taken over.
Record b_Invoice::lineFrom(const Record& item) const
{
    Record line = invSaveHeading();
    line.set(tran::gltranamt, item[tran::gltranamt].abs());
    copyColumns(line, item, {tran::glnum, tran::desc, tran::status, tran::misc});
    if (kind_.nInvType != TranCode::AR) copyColumns(line, item, {tran::lease});
    if (kind_.nInvType == TranCode::AR || kind_.nInvType == TranCode::GL)
        copyColumns(line, item, {tran::proddt, tran::prod, tran::produnits, tran::uprice});
    if (kind_.nInvType == TranCode::GL) {
        copyColumns(line, item, {tran::cd, tran::btu_factor, tran::btu_volume});
        // A billable expense entered without a production date takes the date of the heading.
        if (account::isBillableExpense(line[tran::glnum]) && !line[tran::proddt].isValid())
            line.set(tran::proddt, oHeading.trandt);
    }
    return line;
}

bool b_Invoice::isSpread(const Record& item) const
{
    return account::isSpreadOverUnits(item[tran::glnum]);
}

std::vector<Record> b_Invoice::spreadOverUnits(Record line) const
{
    // An account that is not spread yields a single line, whose unit and status are cleared even
    // if the item had them.
    if (!isSpread(line)) return {line.set(tran::lease, "").set(tran::status, 0)};
    if (curUnitsToAdd_.empty()) throw Error("No Units found.");

    std::vector<Record> lines;
    for (const UnitToAdd& unit : curUnitsToAdd_)
        lines.push_back(Record(line).set(tran::lease, unit.number).set(tran::status, unit.status));
    // These three quantities are divided, each by itself, while uprice stays whole on every line.
    // An amount of 900 over three units gives 300 each.
    for (const Column<Decimal>& quantity : {tran::gltranamt, tran::produnits, tran::btu_volume}) {
        const std::vector<Decimal> shares = spreadEvenly(line[quantity], static_cast<int>(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) lines[i].set(quantity, shares[i]);
    }
    return lines;
}

void b_Invoice::afterLinePosted(const Record& line)
{
    // A recurrent pattern moves no money. Its cash lines reach the bank when a copy of it is
    // posted.
    if (!kind_.isRecurrentInvoice && account::isCash(line[tran::glnum])) oBank->addPay(line);
}

// Posts the items that are not deleted and returns the sum of their amounts. The sum is taken from
// the whole lines, before any spreading over units, and is what addInvoice() gives the offset.
Decimal b_Invoice::postLines()
{
    startDocument();
    Decimal total;
    for (const Record& item : curItems_) {
        if (item.isDeleted()) continue;
        const Record whole = lineFrom(item);
        for (const Record& line : nUnitType == UnitType::Single ? std::vector{whole} : spreadOverUnits(whole))
            afterLinePosted(postRow(line));
        total += whole[tran::gltranamt];
    }
    return total;
}

int b_Invoice::addInvoice()
{
    Transaction posting{session()};
    const Decimal total = postLines();
    if (kind_.bAutoAddOffset) postRow(invSaveHeading().set(tran::gltranamt, total), RowRole::Offset);
    posting.commit();
    return documentKey();
}

// Marks the item as modified, so that saveInvoice() also writes lines that the user left alone.
// Document number and payee go into every row, and the remaining heading fields only into rows
// that belong to the invoice itself, to a quick check or to a revenue check.
void b_Invoice::copyHeadingInto(Record& item) const
{
    item.set(item::didmod, true)
        .set(tran::docnum, oHeading.docnum)
        .set(tran::typ, oHeading.typ)
        .set(tran::reference, oHeading.reference);
    if (kind_.nInvType == TranCode::AP) item.set(tran::notes, oHeading.notes);
    if (item[tran::tran_code] == TranCode::AP) item.set(tran::due_date, oHeading.due_date);

    // Payments and adjustments keep their own dates and check numbers.
    const DocType type = item[tran::doctype];
    const bool isRevenueCheck = type == DocType::FedTaxWithheld && item[tran::tran_code1] == SubCode::RevenueCheck;
    const bool isTaxOrFreight = type == DocType::SalesTax || type == DocType::Freight;
    if (type != DocType::Invoice && !isTaxOrFreight && !isRevenueCheck && item[tran::tran_code] != TranCode::QuickCheck)
        return;
    item.set(tran::comp, oHeading.comp)
        .set(tran::trandt, oHeading.trandt)
        .set(tran::inv_date, oHeading.inv_date)
        .set(tran::due_date, oHeading.due_date)
        .set(tran::dis_date, oHeading.dis_date)
        .set(tran::dis_amt, oHeading.dis_amt)
        .set(tran::chknum, oHeading.chknum);
    // Only written when the heading has a value and the item's table has the column.
    if (oHeading.dis_days && item.has(rtran::dis_days)) item.set(rtran::dis_days, *oHeading.dis_days);
    if (isRevenueCheck) item.set(tran::desc, checkDescription(oHeading.chknum, checkType::revenue, oHeading.reference));
}

bool b_Invoice::saveInvoice()
{
    Transaction saving{session()};
    LogTran counters(session());
    // Refuses the save when the document was saved by someone else since it was loaded: with a
    // save_id of 3 and a log that now says 4, nothing is written. A document that is not in the
    // log yet passes.
    if (counters.getLog(oHeading.inv_id).value_or(oHeading.save_id) != oHeading.save_id) return false;
    const int saveCount = counters.log(oHeading.inv_id);

    const bool headingChanged = hasHeadingChanged();
    // A copy, so that filling in the heading and dropping rows does not change the items on the
    // screen.
    Cursor items = curItems_;
    for (Record& item : items) {
        if (headingChanged && !item.isDeleted()) copyHeadingInto(item);
    }
    // From here on only items with didmod count, deleted ones included.
    items.removeIf([](const Record& item) { return !item[item::didmod]; });

    // New lines go first, so that replacing an invoice's only line does not take its offset away.
    startDocument();
    // A line that was added and deleted again before saving has no tran_id and is deleted, so it
    // is neither posted here nor handled by the loop below.
    for (const Record& item : items.where(tran::tran_id == 0 && !Condition::deleted())) addItem(item);

    // The G/L editor shows a quick check's cash row; when the check balances as shown, that row is as the user wants.
    const bool balancedByHand = kind_.nInvType == TranCode::GL && getInvoiceItemsBalance().isZero();
    for (const Record& item : items.where(tran::tran_id != 0)) {
        if (!item.isDeleted())
            editItem(item, headingChanged);
        else if (!balancedByHand || item[tran::tran_code] != TranCode::QuickCheck)
            deleteItem(item);
        else if (const std::optional<Record> row = storedRowOf(item))
            withdrawRow(*row);
    }
    saving.commit();

    // Loading the document again replaces oHeading, so its key is kept aside. Offsets are asked
    // for only if one was among the items shown. Both headings then take the count of this save,
    // which the next save is checked against.
    const Heading saved = oHeading;
    getInvoice(saved.inv_id, curItems_.find(tran::is_offset == true) != nullptr);
    oHeading.save_id = oSaveHeading_.save_id = saveCount;
    return true;
}

// The new line joins the existing document and shares the offset that the item names. Outside G/L
// that offset then grows by the full amount of the line.
void b_Invoice::addItem(const Record& item)
{
    Record line = lineFrom(item).set(tran::inv_id, oHeading.inv_id).set(tran::offset_id, item[tran::offset_id]);
    line = postRow(line);
    if (needCheckBank(line)) oBank->addPay(line);
    if (kind_.nInvType != TranCode::GL) updateOffset(line, line[tran::gltranamt]);
}

std::optional<Record> b_Invoice::storedRowOf(const Record& item)
{
    std::optional<Record> row = findRow(item[tran::tran_id]);
    if (!row) session().tell({"Primary key not found.", Icon::Warning});
    return row;
}

// Lays the item over the stored row, then brings the bank and the offset into line with the
// difference. The bank calls need both versions of the row. If the row is gone, storedRowOf()
// warns and nothing is changed.
void b_Invoice::editItem(const Record& item, bool headingChanged)
{
    Transaction editing{session()};
    if (const std::optional<Record> stored = storedRowOf(item)) {
        Record row = *stored;
        row.assign(item)
            .set(tran::gltranamt, item[tran::gltranamt].abs())
            .set(tran::u_id, session().workplace().u_id)
            .set(tran::mtime, session().clock().now());
        keepStatementMarks(row, *stored);
        table().update(row);

        const TranCode code = row[tran::tran_code];
        if (code == TranCode::GL && needCheckBank(row) != needCheckBank(*stored)) {
            // The line was moved onto a cash account, or off one.
            needCheckBank(row) ? oBank->addPay(row) : oBank->deletePay(*stored);
        } else if (needCheckBank(*stored)) {
            oBank->editPay(row, *stored);
        }

        const DocType type = row[tran::doctype];
        const Decimal diff = row[tran::gltranamt] - (*stored)[tran::gltranamt];
        // The offset of such a payment or adjustment repeats the row's columns, so it is written
        // even when the amount stayed the same. Otherwise a new amount or a changed heading is
        // needed.
        const bool offsetRepeatsIt = (code == TranCode::AP || code == TranCode::AR) && type != DocType::Invoice &&
                                     type != DocType::FedTaxWithheld && type != DocType::StateTaxWithheld;
        if (code != TranCode::GL && code != TranCode::QuickCheck && (diff != 0 || headingChanged || offsetRepeatsIt))
            updateOffset(row, diff);
    }
    editing.commit();
}

// Copies the whole row into its offset, then puts back what makes the offset a row of its own, so
// the order of these steps matters. The amount moves by `diff`: a line raised from 250 to 300
// takes an offset of 1000 to 1050. A row without an offset is left as it is.
void b_Invoice::updateOffset(const Record& row, const Decimal& diff)
{
    const std::optional<Record> stored = findRow(row[tran::offset_id]);
    if (!stored) return;
    Record offset = *stored;
    offset.assign(row).set(tran::gltranamt, (*stored)[tran::gltranamt] + diff);
    copyColumns(offset, *stored,
                {tran::tran_id, tran::inv_id, tran::offset_id, tran::is_offset, tran::doctype, tran::glnum, tran::cd,
                 tran::lease, tran::status});
    keepStatementMarks(offset, *stored);
    // The offset of an invoice keeps its own description, while that of a payment takes over the
    // row's.
    if ((*stored)[tran::doctype] == DocType::Invoice) copyColumns(offset, *stored, {tran::desc});
    table().update(offset);
}

bool b_Invoice::deleteItem(const Record& item)
{
    Transaction deleting{session()};
    const std::optional<Record> row = storedRowOf(item);
    if (row) {
        // Comes before the offset is treated, because takeOutOfOffset() looks for rows that still
        // share it, and this one must no longer count.
        withdrawRow(*row);
        if ((*row)[tran::tran_code] != TranCode::GL) takeOutOfOffset(*row);
    }
    deleting.commit();
    return row.has_value();
}

// Takes the row by value, so that deleteItem() keeps the unchanged one for reckoning the offset.
// The bank row is set to zero here, not deleted.
void b_Invoice::withdrawRow(Record row)
{
    if (needCheckBank(row) && !row[tran::is_offset]) oBank->editPay(Record(row).set(tran::gltranamt, 0), row);
    withdraw(row);
    table().update(row);
}

/// The offset of a withdrawn row shrinks by it, and goes with the last row that it balanced.
void b_Invoice::takeOutOfOffset(const Record& row)
{
    const std::optional<Record> stored = findRow(row[tran::offset_id]);
    if (!stored) return;
    const auto sharesOffset = [&](const Record& other) { return other[tran::offset_id] == row[tran::offset_id]; };
    if (std::ranges::none_of(rowsOf(row[tran::inv_id]), sharesOffset)) return withdrawRow(*stored);

    // Credits count as positive. A credit offset of 1000 that loses a debit line of 400 is left
    // with 600, still a credit. If the result is negative, the offset changes to the debit side;
    // at zero it keeps its side.
    const Decimal left = signedAmount(*stored) + signedAmount(row);
    Record offset = Record(*stored).set(tran::gltranamt, left.abs());
    if (!left.isZero()) offset.set(tran::cd, left > 0 ? side::credit : side::debit);
    table().update(offset);
    // A quick check's lines are balanced by its cash row.
    if (needCheckBank(offset) && !offset[tran::is_offset]) oBank->editPay(offset, *stored);
}

bool b_Invoice::deleteInvoice(int invId)
{
    Transaction deleting{session()};
    std::vector<Record> rows = rowsOf(invId);
    for (Record& row : rows) {
        if (needCheckBank(row) && !row[tran::is_offset]) oBank->deletePay(row);
        withdraw(row);
        table().update(row);
    }
    // Counted like a save, so that an editor which loaded the document earlier is refused by
    // saveInvoice().
    LogTran(session()).log(invId);
    deleting.commit();
    return !rows.empty();
}

}  // namespace talvo
