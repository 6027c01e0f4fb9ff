// Writing the postings: the last step. The store becomes the new ledger table row by row, in its order, each row read
// from the earlier tables carrying the columns that the conversion leaves alone as they stand; the years' register
// history, the bank register and the next keys of the numbered tables follow. Bringing every table to this version's
// layout is left to Expand.
#include "books/upkeep/conversion/conversion_steps.h"

#include "books/upkeep/repairs/data_helpers.h"
#include "catalogue/nextkey.h"
#include "data/row_reader.h"
#include "xbase/tables/table.h"

namespace talvo::conversion {

QString Steps::borrowed(Id id) const
{
    const QStringView text = view(id);
    return QString::fromRawData(text.data(), text.size());
}

/// The row of TRAN that a posting is written as. It is valid until the next.
const Record& Steps::rowOf(const Posting& p, PostingLayout& layout, const Record* old)
{
    using Kind = PostingLayout::Kind;
    layout.bytes.assign(layout.blank.bytes());
    std::vector<const PostingLayout::Carried*> inSlots;
    if (old) {
        for (const PostingLayout::Carried& carried : layout.carriedFrom(old->schema())) {
            if (carried.to->slot >= 0) {
                inSlots.push_back(&carried);
                continue;
            }
            const std::string_view from = old->bytes(*carried.from);
            if (carried.kind == Kind::Text && carried.from->type == FieldType::Character &&
                layout.copyText(*carried.to, from))
                continue;
            if (carried.kind == Kind::Number && isBlankAt(*old, carried.from)) continue;
            layout.carry(carried.place, *carried.to, from, [&] { return carriedValue(*old, carried); });
        }
    }
    const auto text = [&](const Field* field, Id id) {
        if (!layout.putText(*field, view(id))) layout.put(*field, id, [&] { return Value(borrowed(id)); });
    };
    const auto whole = [&](const Field* field, std::int64_t number, auto value) {
        layout.put(*field, static_cast<std::uint64_t>(number), [&] { return Value(value); });
    };
    const auto day = [&](const Field* field, Day date) { whole(field, date.number, date.date()); };
    const auto amount = [&](const Field* field, Amount figure) { whole(field, figure.units, figure.decimal()); };
    const auto integer = [&](const Field* field, int number) {
        if (!layout.putInteger(*field, number)) whole(field, number, number);
    };
    integer(layout.tranId, p.tranId);
    integer(layout.invId, p.invId);
    integer(layout.offsetId, p.offsetId);
    whole(layout.isOffset, p.isOffset, p.isOffset);
    text(layout.comp, p.comp);
    text(layout.docnum, p.moddocnum ? 0 : p.docnum);
    text(layout.reference, p.reference);
    text(layout.typ, p.typ);
    text(layout.glnum, p.account);
    text(layout.cd, p.cd);
    amount(layout.amount, p.amount);
    // The description, check and unit of a row read from the earlier tables were carried with it.
    if (!old) {
        text(layout.desc, p.desc);
        text(layout.lease, p.lease);
        text(layout.chknum, p.chknum);
    }
    day(layout.trandt, p.trandt);
    day(layout.proddt, p.proddt);
    day(layout.invDate, p.invDate);
    day(layout.dueDate, p.dueDate);
    day(layout.disDate, p.disDate);
    amount(layout.disAmt, p.disAmt);
    whole(layout.doctype, p.doctype, p.doctype);
    whole(layout.tranCode, p.tranCode, Decimal(p.tranCode));
    whole(layout.tranCode1, p.tranCode1, Decimal(p.tranCode1));
    whole(layout.misc, p.misc, int(p.misc));
    whole(layout.opupd, p.opupd, int(p.opupd));
    whole(layout.coAmt, p.unshared, p.unshared ? Decimal(-1) : Decimal());
    whole(layout.wiAmt, p.unshared, p.unshared ? Decimal(-1) : Decimal());
    text(layout.fromytd, p.fromytd);
    whole(layout.fromtran, p.fromtran, p.fromtran);
    whole(layout.isconvert, 1, true);
    layout.bytes[0] = old && old->isDeleted() ? '*' : ' ';
    layout.made.load(0, layout.bytes);
    for (const PostingLayout::Carried* carried : inSlots)
        if (carried->kind != Kind::Number || !isBlankAt(*old, carried->from))
            layout.made.setValue(*carried->to, carriedValue(*old, *carried));
    // Six-digit check numbers in descriptions get their ten digits here rather than in a second pass over TRAN.
    const char* stored = layout.bytes.data() + layout.desc->offset;
    if (layout.desc->slot >= 0 || (stored[0] == 'C' && stored[1] == 'K')) {
        const QString description = layout.made[tran::desc];
        const QString widened = withTenDigitCheckNumber(description);
        if (widened != description) layout.made.set(tran::desc, widened);
    }
    return layout.made;
}

Value Steps::carriedValue(const Record& old, const PostingLayout::Carried& carried)
{
    switch (carried.kind) {
    case PostingLayout::Kind::Text: return old.text(*carried.from);
    case PostingLayout::Kind::Number: return old.number(*carried.from);
    case PostingLayout::Kind::Logical: return old.logical(*carried.from);
    case PostingLayout::Kind::Date:
        return carried.from->type == FieldType::Date ? old.date(*carried.from)
                                                     : dayOf(trimmed(add(old.text(*carried.from)))).date();
    }
    return {};
}

/// TRAN is written row by row from the postings; the columns that the conversion leaves alone are read back from
/// the earlier tables as each row's turn comes.
void Steps::writePostings()
{
    say("Creating new fields in Transaction table.  This may take a while...");
    std::map<Source, std::vector<int>> chosen;
    for (const Posting& p : tran)
        if (p.source != Source::Made) chosen[p.source].push_back(p.recno);
    std::map<Source, RowReader> readers;
    for (auto& [source, recnos] : chosen)
        readers.try_emplace(source, directory.open(sourceTable(source) + ".DBF", Access::Exclusive))
            .first->second.start(std::move(recnos));
    const Schema old = tran.empty() || tran.front().source == Source::Made
                           ? Schema()
                           : directory.open(sourceTable(tran.front().source) + ".DBF").schema();
    const Schema schema = withOldColumns(tran::table.schema(), old);
    PostingLayout layout(schema);
    // The new table takes the old one's place only once it is whole, so the old rows can be read meanwhile.
    directory.write("TRAN.DBF", schema, [&](const Table::Visitor& add) {
        for (const Posting& p : tran) {
            if (p.source == Source::Made) {
                add(rowOf(p, layout, nullptr));
                continue;
            }
            RowReader& reader = readers.at(p.source);
            if (!reader.next()) throw Error("A table of postings changed while it was converted.");
            add(rowOf(p, layout, &reader.record()));
        }
    });
    readers.clear();
    PostingLayout plain(tran::table.schema());
    for (const auto& [name, rows] : {std::pair{"APREG_D", &apHistory}, std::pair{"ARREG_D", &arHistory}}) {
        std::vector<Record> made;
        made.reserve(rows->size());
        for (const Posting& p : *rows) made.push_back(rowOf(p, plain, nullptr));
        replaceTable(directory, name, plain.schema, made);
    }
    writeBank();
    std::vector<Record> counters;
    for (const auto& [table, next] : keys) {
        Record row(nextkey::table.schema());
        row.set(nextkey::tablename, table);
        row.set(nextkey::nextkey, next);
        counters.push_back(row);
    }
    replaceTable(directory, "NextKey", nextkey::table.schema(), counters);
}

}  // namespace talvo::conversion
