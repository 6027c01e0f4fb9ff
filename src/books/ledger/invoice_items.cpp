// The document in memory: its heading and its items.
#include "books/ledger/invoice.h"

#include "base/dates.h"
#include "base/text.h"
#include "books/ledger/log_tran.h"
#include "books/ledger/posting.h"
#include "catalogue/gl.h"
#include "catalogue/rtran.h"
#include "catalogue/unit.h"

namespace talvo {
namespace {

// Searches by the tag that bears the table's own name, so the key must list its values in that
// order: company first, then account or unit.
QString nameIn(const Table& table, const Key& key, const Column<QString>& name)
{
    const std::optional<Record> row = table.find(table.name(), key);
    return row ? (*row)[name] : "NOT FOUND";
}

// Works on a copy, so that padding does not count as a change while the caller's heading stays as
// typed.
Heading trimmed(Heading heading)
{
    for (QString* text : {&heading.comp, &heading.typ, &heading.reference, &heading.docnum, &heading.chknum,
                          &heading.lease, &heading.notes})
        *text = text->trimmed();
    return heading;
}

}  // namespace

void b_Invoice::newInvoice()
{
    curItems_.clear();
    // Both headings are reset together, so a new document starts out as unchanged.
    oHeading = oSaveHeading_ = {};
    startDocument();
}

// Loads in a fixed order: rows are signed before they become items, and the heading comes from the
// first row after sorting. For a document without rows the heading stays blank except for its save
// counter.
void b_Invoice::getInvoice(int invId, bool withOffsets)
{
    newInvoice();
    // The counter is read before the rows: a save in between then refuses this edit, and is not overwritten by it.
    const int saveCount = LogTran(session()).getLog(invId).value_or(-1);

    Cursor rows(table().schema());
    for (const Record& row : rowsOf(invId)) {
        if (withOffsets || !row[tran::is_offset]) rows.append(row);
    }
    rows.sortBy({tran::doctype, tran::tran_id});
    if (kind_.nInvType != TranCode::GL) makeNegative(rows);
    for (const Record& row : rows) putInvoiceItem(row);

    if (!rows.empty()) invGetHeading(rows[0]);
    oHeading.save_id = saveCount;
    // Copied after save_id is set, because the comparison in hasHeadingChanged covers that field
    // too.
    oSaveHeading_ = oHeading;
}

void b_Invoice::putInvoiceItem(const Record& row)
{
    Record& loaded = curItems_.append(row);
    // The number is the cursor's size after the append, so the first item is 1 and stands at index
    // 0. The original amount is taken as already signed.
    loaded.set(item::org_amt, row[tran::gltranamt]).set(item::item_id, curItems_.size());
    describeItem(loaded, row[tran::comp]);
}

void b_Invoice::describeItem(Record& item, const QString& comp) const
{
    item.set(item::itype, getInvoiceTypeName(item[tran::doctype]));
    // Accounts and units are keyed by company, so without one only the type name is filled in.
    if (comp.isEmpty()) return;
    const QString lease = item[tran::lease];
    item.set(item::gldesc, nameIn(session().table(gl::table), {comp, item[tran::glnum]}, gl::gldesc));
    // A line without a unit gets an empty name and not the NOT FOUND text.
    item.set(item::leasedesc, isBlank(lease) ? "" : nameIn(session().table(unit::table), {comp, lease}, unit::name));
}

void b_Invoice::invGetHeading(const Record& item)
{
    oHeading = {.comp = item[tran::comp],
                .typ = item[tran::typ],
                .reference = item[tran::reference],
                .docnum = item[tran::docnum],
                .trandt = item[tran::trandt],
                .inv_date = item[tran::inv_date],
                .due_date = item[tran::due_date],
                .tran_code1 = item[tran::tran_code1],
                .inv_id = item[tran::inv_id],
                .offset_id = item[tran::offset_id]};
    if (kind_.nInvType == TranCode::AP) {
        oHeading.dis_date = item[tran::dis_date];
        oHeading.dis_amt = item[tran::dis_amt];
        // Only some row layouts have this column, so it is tested before it is read; otherwise
        // dis_days stays unset.
        if (item.has(rtran::dis_days)) oHeading.dis_days = item[rtran::dis_days];
        if (!kind_.isRecurrentInvoice) oHeading.notes = item[tran::notes];
    }
    if (kind_.nInvType == TranCode::AR) oHeading.lease = item[tran::lease];
    if (kind_.nInvType == TranCode::GL) oHeading.chknum = item[tran::chknum];
}

// The reverse of invGetHeading, for a row about to be written. Which fields are carried depends on
// the kind of document, and a field added to one of the two methods usually belongs in the other.
Record b_Invoice::invSaveHeading(DocType type) const
{
    Record row = getNewTran(type);
    row.set(tran::tran_code, kind_.nInvType)
        .set(tran::comp, oHeading.comp)
        .set(tran::typ, oHeading.typ)
        .set(tran::reference, oHeading.reference)
        .set(tran::docnum, oHeading.docnum)
        .set(tran::trandt, oHeading.trandt)
        .set(tran::inv_date, oHeading.inv_date)
        .set(tran::due_date, oHeading.due_date);

    if (kind_.nInvType == TranCode::AP) {
        row.set(tran::dis_date, oHeading.dis_date).set(tran::dis_amt, oHeading.dis_amt);
        if (oHeading.dis_days && row.has(rtran::dis_days)) row.set(rtran::dis_days, *oHeading.dis_days);
        // A recurrent payable keeps the sub-code of its heading. It leaves here, before the
        // document number can decide the code and before the notes are set.
        if (kind_.isRecurrentInvoice) return row.set(tran::tran_code1, oHeading.tran_code1);
        // For other payables the last letter of the number decides: 510R is stored as rental and
        // 510S as service. Without either letter the code stays as the blank row has it.
        if (row[tran::docnum].endsWith('R')) row.set(tran::tran_code1, SubCode::Rental);
        if (row[tran::docnum].endsWith('S')) row.set(tran::tran_code1, SubCode::Service);
        row.set(tran::notes, oHeading.notes);
    }
    if (kind_.nInvType == TranCode::AR) row.set(tran::lease, oHeading.lease);
    if (kind_.nInvType == TranCode::GL)
        row.set(tran::chknum, oHeading.chknum).set(tran::tran_code1, oHeading.tran_code1);
    return row;
}

bool b_Invoice::hasHeadingChanged() const
{
    return trimmed(oHeading) != trimmed(oSaveHeading_);
}

int b_Invoice::itemCount() const
{
    // Deleted items remain in the cursor with a flag, so its size would count too many.
    return static_cast<int>(std::ranges::count_if(curItems_, [](const Record& item) { return !item.isDeleted(); }));
}

Record b_Invoice::newInvoiceItem() const
{
    Record blank(curItems_.schema());
    // The new item joins the document of an existing line. When there is no line yet, these fields
    // stay blank.
    if (const Record* line = curItems_.find(tran::doctype == DocType::Invoice)) {
        blank.set(tran::comp, (*line)[tran::comp])
            .set(tran::reference, (*line)[tran::reference])
            .set(tran::inv_id, (*line)[tran::inv_id])
            .set(tran::offset_id, (*line)[tran::offset_id]);
    }
    return blank;
}

int b_Invoice::addInvoiceItem(const Record& item)
{
    Record& added = curItems_.append().assign(item);
    // Replaces whatever number came with the item, which may have been copied from another
    // document.
    added.set(item::item_id, curItems_.size());
    // A copy is passed because saveInvoiceItem assigns into the very record that added refers to.
    saveInvoiceItem(Record(added));
    return curItems_.size();
}

Record b_Invoice::getInvoiceItem(int itemId) const
{
    // The number must lie between 1 and the count of items ever added, deleted ones included; it
    // is not checked here.
    return curItems_[itemId - 1];
}

void b_Invoice::saveInvoiceItem(const Record& item)
{
    // The item is found by its item_id alone, so a caller must pass on the number it was given.
    // The didmod flag records that the item was touched since loading.
    Record& kept = curItems_[item[item::item_id] - 1].assign(item).set(item::didmod, true);
    // The heading's company takes precedence, as the item's own may still be blank or out of date
    // while the document is being entered.
    describeItem(kept, oHeading.comp.isEmpty() ? kept[tran::comp] : oHeading.comp);
}

void b_Invoice::deleteInvoiceItem(const Record& item)
{
    // The item is flagged and not removed, so the others keep their places: after item 2 is
    // deleted, item 3 is still at index 2.
    curItems_[item[item::item_id] - 1].set(item::didmod, true).setDeleted(true);
}

Cursor b_Invoice::getViewInvoiceItems() const
{
    return curItems_.where(!Condition::deleted());
}

Decimal b_Invoice::sumOfItems(const Condition& which) const
{
    Decimal sum;
    // Items of a G/L entry keep plain amounts with a side, so they are signed here. Those of other
    // documents were signed on loading, and signing them again would spoil the sum.
    for (const Record& item : curItems_.where(which && !Condition::deleted()))
        sum += kind_.nInvType == TranCode::GL ? signedAmount(item) : item[tran::gltranamt];
    return sum;
}

Decimal b_Invoice::getInvoiceItemsBalance() const
{
    return sumOfItems({});
}

Decimal b_Invoice::getInvoiceItemsAmount() const
{
    return sumOfItems(tran::doctype == DocType::Invoice);
}

void b_Invoice::copyItemsTo(b_Invoice& document) const
{
    document.newInvoice();
    // The recurrent document's key is set after the pattern is assigned, so that it overrides the
    // pattern's own misc. wasAppended later finds the copy by it.
    for (const Record& pattern : getViewInvoiceItems())
        document.addInvoiceItem(document.newInvoiceItem().assign(pattern).set(tran::misc, oHeading.inv_id));
}

bool b_Invoice::wasAppended(const Condition& copies, int invId, QDate date) const
{
    // The whole calendar month counts: for 17 March, a copy dated anywhere from 1 to 31 March is
    // found.
    const Condition month = within(tran::trandt, getBegMonth(date), getEndMonth(date));
    // Looks in the ledger itself and not in table(), which for a recurrent document holds the
    // patterns.
    return session().locate(tran::table, copies && month && tran::misc == invId).has_value();
}

int b_Invoice::getUnitsToAdd(const QString& comp, const QString& masterUnit)
{
    // Each call replaces the earlier choice of units, and when no open unit matches, the list is
    // left empty and the answer is 0.
    curUnitsToAdd_.clear();
    session().scan(unit::table, unit::comp == comp && unit::closed == 0 && equalIfGiven(unit::masunit, masterUnit),
                   [this](const Record& row) {
                       curUnitsToAdd_.push_back({row[unit::number], row[unit::status]});
                   });
    return static_cast<int>(curUnitsToAdd_.size());
}

}  // namespace talvo
