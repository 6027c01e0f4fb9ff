/*
 * Holds what payables and receivables share: choosing the debit or credit side, and listing
 * documents with their balances. The lists draw on ownRows, then add party names and group the
 * rows by invoice. Balances come from scanDocuments, which totals the chosen rows per document and
 * then passes each row on with those totals. The last condition is kept in cSaveWhere, so
 * getViewSummary depends on an earlier getViewDetail or getViewDocuments call.
 */
#include "books/ledger/trade_invoice.h"

#include "catalogue/itypes.h"
#include "catalogue/vendor.h"

#include <QHash>

#include <set>

namespace talvo {
namespace {

// Vendors and customers name these alike.
namespace party {
using vendor::comp, vendor::number, vendor::name, vendor::terms;
}

}  // namespace

TradeInvoice::TradeInvoice(DataSession& session, const Kind& kind, const TableDef& parties)
    : Invoice(session, kind), parties_(parties)
{
}

QDate TradeInvoice::getDueDate(const QString& comp, const QString& party, QDate date) const
{
    const std::optional<Record> onFile = session().table(parties_).find(parties_.name, {comp, party});
    // A party that is not on file gives a null date, not the date passed in.
    return onFile ? date.addDays((*onFile)[party::terms]) : QDate();
}

Decimal TradeInvoice::signedItemAmount(const Record& item) const
{
    Record row = item;
    // A line with no key yet has no side of its own. It takes the heading's document number first,
    // because setSides reads that to recognise a credit invoice.
    if (row[tran::tran_id] == 0) {
        row.set(tran::docnum, oHeading.docnum).set(tran::tran_code1, oHeading.tran_code1);
        setSides(row, RowRole::Plain, {}, true);
    }
    // The amount goes in unsigned, so a minus sign that a view has put on it does not count a
    // second time.
    return balanceAmount(row.set(tran::gltranamt, item[tran::gltranamt].abs()));
}

bool TradeInvoice::canDeleteInvoiceItem(const Record& item) const
{
    // An invoice line can go while the others leave something above zero: with a total of 100, a
    // line of 40 can be deleted, but a line of 100 cannot. Rows of other types are not held back.
    return item[tran::doctype] != DocType::Invoice || getInvoiceItemsAmount() > item[tran::gltranamt];
}

bool TradeInvoice::canRenumber(const QString& from, const QString& to) const
{
    // The number decides whether a document is a credit invoice, and setSides chose the sides of
    // its rows by that. Renumbering across the two kinds would leave those sides wrong.
    return isCreditInv(from) == isCreditInv(to);
}

void TradeInvoice::setSides(Record& row, RowRole role, const QString& control, bool raisesBalance) const
{
    const bool isOffset = role == RowRole::Offset;
    row.set(tran::is_offset, isOffset);
    if (isOffset) row.set(tran::offset_id, 0).set(tran::lease, "").set(tran::status, 0).set(tran::glnum, control);

    QString cd = nInvType() == TranCode::AP ? side::debit : side::credit;
    // Each condition that holds flips the side once, so two cancel out. In payables an invoice
    // line stays a debit and its offset becomes a credit; the offset of a payment flips twice and
    // is a debit again.
    for (const bool turns : {!raisesBalance, isOffset, isCreditInv(row[tran::docnum])}) {
        if (turns) cd = side::opposite(cd);
    }
    row.set(tran::cd, cd);
}

Condition TradeInvoice::ownRows() const
{
    return tran::tran_code == nInvType() && tran::is_offset == false && tran::fromytd != flag::yes;
}

Cursor TradeInvoice::withPartyNames(Cursor rows)
{
    // The key includes the company, since two companies can use the same party number.
    QHash<std::pair<QString, QString>, QString> names;
    session().scan(parties_, {}, [&](const Record& row) {
        names[{row[party::comp], row[party::number]}] = row[party::name];
    });
    const auto partyOf = [](const Record& row) { return std::pair(row[tran::comp], row[tran::reference]); };

    // Rows whose party is not on file are dropped here, so the look-up of names below finds an
    // entry for each remaining row.
    rows.removeIf([&](const Record& row) { return !names.contains(partyOf(row)); });
    if (!rows.schema().find(view::name)) rows.widen({view::name});
    for (Record& row : rows) row.set(view::name, names[partyOf(row)]);
    return rows;
}

Cursor TradeInvoice::getViewDetail(const Condition& where)
{
    cSaveWhere = where;
    Cursor rows =
        withTypeNames(withPartyNames(session().select(properties().table, ownRows() && where, {tran::inv_id})));
    groupByInvoice(rows);
    return rows;
}

Cursor TradeInvoice::getViewJE(const Condition& where)
{
    // getViewDetail overwrites the saved condition, and getViewSummary must still see the one from
    // before this call.
    const Condition saved = cSaveWhere;
    Cursor rows = getViewDetail(tran::doctype >= DocType::JEC && tran::doctype <= DocType::Discount && where);
    cSaveWhere = saved;
    makeNegative(rows);
    return rows;
}

void TradeInvoice::scanDocuments(const Condition& where, bool includeZero, const DocumentVisitor& visit)
{
    const Condition rows = ownRows() && where;
    QHash<int, Totals> documents;
    session().scan(properties().table, rows, [&](const Record& row) {
        Totals& totals = documents[row[tran::inv_id]];
        const Decimal amount = balanceAmount(row);
        const DocType type = row[tran::doctype];
        totals.balance += amount;
        totals.hasLine |= type == DocType::Invoice;
        if (type == DocType::Invoice) totals.lines += amount;
        if (type == DocType::SalesTax || type == DocType::Freight) totals.taxAndFreight += amount;
    });
    session().scan(properties().table, rows, [&](const Record& row) {
        const auto totals = documents.constFind(row[tran::inv_id]);
        // A document is passed over when the condition picked none of its invoice lines, for
        // instance only its payments.
        if (totals != documents.cend() && totals->hasLine && (includeZero || !totals->balance.isZero()))
            visit(row, *totals);
    });
}

Cursor TradeInvoice::documentRows(const Condition& where, bool includeZero)
{
    Cursor rows(Schema{tran::tran_id, tran::inv_id, tran::comp, tran::reference, tran::docnum, tran::doctype,
                       tran::tran_code1, tran::cd, tran::gltranamt, tran::desc, tran::lease, tran::chknum, tran::trandt,
                       tran::inv_date, tran::due_date, tran::dis_date, tran::dis_amt, view::invbal, view::invtot});
    scanDocuments(where, includeZero, [&](const Record& row, const Totals& totals) {
        rows.append(row)
            .set(tran::gltranamt, balanceAmount(row))
            .set(view::invbal, totals.balance)
            .set(view::invtot, totals.lines);
    });
    return rows;
}

Cursor TradeInvoice::getViewSummary(Cursor& detail, bool includeZero)
{
    makeNegative(detail);
    // getViewDocuments assigns its argument to cSaveWhere, so it is given a copy instead of a
    // reference to that same member.
    return getViewDocuments(Condition(cSaveWhere), includeZero);
}

Cursor TradeInvoice::getViewDocuments(const Condition& where, bool includeZero)
{
    cSaveWhere = where;
    Cursor invoices(
        Schema(summaryColumns()).with({view::name, view::invbal, view::invtot, view::selectit, tran::n_group}));
    std::set<std::string> listed;
    scanDocuments(where, includeZero, [&](const Record& row, const Totals& totals) {
        if (row[tran::doctype] != DocType::Invoice) return;
        Record invoice = Record(invoices.schema()).assign(row);
        invoice.set(view::invbal, totals.balance).set(view::invtot, totals.lines + totals.taxAndFreight);
        // Lines of one invoice that agree in all the listed columns have equal bytes and give one
        // row. Lines that differ in one of them stay separate, so an invoice can appear more than
        // once.
        if (listed.emplace(invoice.bytes()).second) invoices.append(invoice);
    });
    // A condition may have left out part of a document, such as a later payment, and the scanned
    // balance would then be partial.
    if (!where.isEmpty() && !isRecurrentInvoice()) takeWholeBalances(invoices);
    // This has to follow the step above: an invoice that showed 100 from the chosen rows can turn
    // out to be fully paid.
    if (!includeZero) invoices.removeIf([](const Record& invoice) { return invoice[view::invbal].isZero(); });

    invoices = withPartyNames(std::move(invoices));
    groupByInvoice(invoices.sortBy({tran::inv_id}));
    return invoices;
}

void TradeInvoice::takeWholeBalances(Cursor& invoices)
{
    // Below this many rows each balance is looked up by itself; from it on, a single scan of the
    // ledger collects them all.
    constexpr int worthAPass = 2000;
    if (invoices.size() < worthAPass) {
        for (Record& invoice : invoices) invoice.set(view::invbal, getInvoiceBal(invoice[tran::inv_id]));
        return;
    }
    QHash<int, Decimal> balances;
    session().scan(tran::table, tran::tran_code == nInvType() && tran::is_offset == false,
                   [&](const Record& row) { balances[row[tran::inv_id]] += balanceAmount(row); });
    for (Record& invoice : invoices) invoice.set(view::invbal, balances.value(invoice[tran::inv_id]));
}

// The inner joins drop rows whose party, type or company is missing. Units are joined from the
// left, so a row without one stays, with no unit name.
Cursor TradeInvoice::withNames(const Cursor& rows, const Sql& order)
{
    return session().query({R"(select t.*, p.name, i.i_type, h.compname, u.name as uname, u.number as unumber
                               from ? t
                               join ? p on p.comp = t.comp and p.number = t.reference
                               join itypes i on i.i_id = t.doctype
                               join glmhed h on h.compnum = t.comp
                               left join unit u on u.comp = t.comp and u.number = t.lease
                               order by ?)",
                            rows, Sql::name(parties_.name), order});
}

Cursor TradeInvoice::getReport_InvoiceRegister()
{
    Cursor rows = curRegister();
    makeNegative(rows);
    return withNames(rows, "t.tran_id");
}

Cursor TradeInvoice::registerRows(const QString& converted, const Condition& where)
{
    const Condition chosen = tran::tran_code == nInvType() && tran::is_offset == false && where;
    Cursor rows = session().select(tran::table, chosen);
    if (session().dataDirectory().exists(converted)) {
        session().table(converted).scan([&](const Record& old) {
            // The old row is first brought into the ledger's columns, so that the same condition
            // can be tested on it as on the ledger's own rows.
            const Record row = Record(rows.schema()).assign(old);
            if (chosen.matches(row)) rows.append(row);
        });
    }
    makeNegative(rows);
    return rows;
}

Cursor TradeInvoice::getRecordsForInvoice(const Condition& where)
{
    // Offset rows are not excluded here, unlike in getViewDetail. Requiring a positive id leaves
    // out withdrawn documents, whose ids are negative.
    Cursor rows = session().select(tran::table, tran::tran_code == nInvType() && tran::inv_id > 0 && where,
                                   {tran::inv_id, tran::trandt, tran::doctype});
    rows = withTypeNames(withPartyNames(std::move(rows)));
    groupByInvoice(rows.widen({view::printit, view::didchange}));
    return rows;
}

void TradeInvoice::changeInvoiceId(const Cursor& rows)
{
    Transaction regrouping{session()};
    for (const Record& changed : rows.where(view::didchange == true)) {
        // The row is read afresh by its key and given just the new invoice id, so other values in
        // the view are not written back. A row that is gone is reported, and the remaining ones
        // are still changed and committed.
        if (std::optional<Record> row = findRow(changed[tran::tran_id]))
            table().update(row->set(tran::inv_id, changed[tran::inv_id]));
        else
            session().tell({properties().name + ".ChangeInvoiceId() Primary key not found.", Icon::Warning});
    }
    regrouping.commit();
}

}  // namespace talvo
