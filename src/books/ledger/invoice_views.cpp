// The cursors that document lists show.
#include "books/ledger/invoice.h"

#include "books/ledger/posting.h"
#include "catalogue/itypes.h"

#include <QHash>
#include <QSet>

#include <map>
#include <set>

namespace talvo {
namespace {

void keepDocuments(Cursor& rows, const Cursor& wanted)
{
    QSet<int> keys;
    for (const Record& row : wanted) keys.insert(row[tran::inv_id]);
    rows.removeIf([&](const Record& row) { return !keys.contains(row[tran::inv_id]); });
}

}  // namespace

// Rows whose type is not in itypes are removed, not shown without a name. The removal has to come
// first: it ensures that each lookup in the loop below finds an entry.
Cursor b_Invoice::withTypeNames(Cursor rows) const
{
    std::map<DocType, QString> names;
    session().scan(itypes::table, {}, [&](const Record& type) { names[type[itypes::i_id]] = type[itypes::i_type]; });
    rows.removeIf([&](const Record& row) { return !names.contains(row[tran::doctype]); });
    for (Record& row : rows.widen({itypes::i_type})) row.set(itypes::i_type, names[row[tran::doctype]]);
    return rows;
}

Cursor b_Invoice::getViewDetail(const Condition& where)
{
    // Keeps the caller's condition alone, without the fixed ones that are added below.
    cSaveWhere = where;
    const Condition lines = tran::tran_code == TranCode::GL && tran::is_offset == false && where;
    // Sorted by inv_id, because groupByInvoice() compares neighbouring rows only.
    Cursor rows = withTypeNames(session().select(properties().table, lines, {tran::inv_id}));
    groupByInvoice(rows);
    return rows;
}

Cursor b_Invoice::getViewDetailX(const Condition& where)
{
    cSaveWhere = where;
    const Condition shown = tran::tran_code > TranCode::None && tran::inv_id >= 0 &&
                            tran::tran_code1 < SubCode::FirstMark && isInGeneralLedger(session());
    Cursor rows = session().select(properties().table, shown && where);
    groupByInvoice(rows);
    return rows;
}

// Works on the caller's own `detail`, whose amounts makeNegative() treats before they are summed.
// The balance of a document leaves out its offsets, which would cancel the lines.
Cursor b_Invoice::getViewSummary(Cursor& detail, bool includeZero)
{
    makeNegative(detail);
    QHash<int, Decimal> balances;
    for (const Record& row : detail) {
        if (!row[tran::is_offset]) balances[row[tran::inv_id]] += row[tran::gltranamt];
    }

    Cursor summary(Schema{tran::inv_id, tran::trandt, tran::docnum, tran::reference, tran::n_group, tran::comp,
                          view::totamt, tran::typ, tran::chknum});
    std::set<std::string> listed;
    for (const Record& row : detail) {
        const Decimal balance = balances.value(row[tran::inv_id]);
        // Only invoice rows give a summary row. Payments and adjustments still count, through the
        // balance.
        if (row[tran::doctype] != DocType::Invoice || (balance.isZero() && !includeZero)) continue;
        const Record document = Record(summary.schema()).assign(row).set(view::totamt, balance);
        // Lines of a document that agree in all summary columns collapse into one row. If they
        // differ in one, such as chknum, the document is listed once for each variant, each time
        // with its whole balance.
        if (listed.emplace(document.bytes()).second) summary.append(document);
    }
    summary.sortBy({tran::trandt, tran::reference});
    return summary;
}

Cursor b_Invoice::getViewDocuments(const Condition& where, bool includeZero)
{
    Cursor detail = getViewDetail(where);
    return getViewSummary(detail, includeZero);
}

Cursor b_Invoice::getReport_TranListing(Cursor rows, const std::vector<SortKey>& order)
{
    rows.sortBy(order);
    // Reading back by _recno keeps the order just sorted. The inner join drops rows whose company
    // is not in glmhed.
    return session().query(
        {"select t.*, h.compname from ? t join glmhed h on h.compnum = t.comp order by t._recno", rows});
}

// Gives the rows of a document a common band, 0 or 1, that changes with each new document: inv_id
// 7, 7, 9, 12 become 1, 1, 0, 1. The rows of a document must stand together, or it gets more than
// one band.
void groupByInvoice(Cursor& rows)
{
    int document = 0;
    int band = 0;
    for (Record& row : rows) {
        if (row[tran::inv_id] != document) band = 1 - band;
        document = row[tran::inv_id];
        // A view's band is never stored, so the row need not remember what it was.
        const int recno = row.recno();
        row.markStored(0);
        row.set(tran::n_group, band).markStored(recno);
    }
}

Cursor getViewDetailNoZeroBalance(Cursor detail, const Cursor& summary)
{
    keepDocuments(detail, summary);
    // The bands are worked out anew, since removing a document can leave two neighbours alike: of
    // bands 1, 0, 1 without the middle one, 1, 1 remains.
    groupByInvoice(detail);
    return detail;
}

// Drops the rows of documents that have no invoice row in this same cursor, such as a payment
// whose invoice the selection left out.
Cursor removeOrphans(Cursor rows)
{
    keepDocuments(rows, rows.where(tran::doctype == DocType::Invoice));
    rows.sortBy({tran::inv_id});
    return rows;
}

}  // namespace talvo
