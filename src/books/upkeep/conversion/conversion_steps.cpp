// The building blocks that the steps share: the earlier tables read whole, tables made anew or rewritten in place, and
// rows of the store made from the registers and open items.
#include "books/upkeep/conversion/conversion_steps.h"

#include "data/session.h"
#include "xbase/tables/table.h"

namespace talvo::conversion {

QString lineSide(bool payables, int doctype, bool credit)
{
    const bool debit = payables ? (doctype == 0 || doctype == 3) : !(doctype <= 2 || doctype == 6);
    return (debit != credit) ? "D" : "C";
}

std::vector<Record> readAll(const Directory& directory, const QString& table)
{
    std::vector<Record> rows;
    if (!existsIn(directory.path(), table + ".DBF")) return rows;
    const Table opened = directory.open(table + ".DBF", Access::Exclusive);
    rows.reserve(static_cast<size_t>(opened.count()));
    opened.scan([&](const Record& row) { rows.push_back(row); });
    return rows;
}

/// Makes `table` anew with `schema` and `rows`, written whole in the place of the old file and its index, which stay
/// as they were where it cannot be.
void replaceTable(const Directory& directory, const QString& table, const Schema& schema,
                  const std::vector<Record>& rows)
{
    directory.write(table + ".DBF", schema, [&](const Table::Visitor& add) {
        for (const Record& row : rows) add(row);
    });
}

/// `schema` with the columns of `old` that it lacks at its end.
Schema withOldColumns(const Schema& schema, const Schema& old)
{
    std::vector<Field> more;
    for (const Field& field : old.fields())
        if (!schema.find(field.qname()) && field.type != FieldType::Memo) more.push_back(field);
    return schema.with(more);
}

/// Copies the old row's values into `row` by name where the types agree.
void carry(const Record& old, Record& row)
{
    for (const Field& field : old.schema().fields()) {
        const Field* target = row.schema().find(field.qname());
        if (!target || field.type == FieldType::Memo) continue;
        if (target->isText() && field.isText())
            row.setValue(*target, old.text(field));
        else if (target->isNumber() && field.isNumber() && !earlier::isBlank(old, field.qname()))
            row.setValue(*target, old.number(field));
        else if (target->type == FieldType::Logical && field.type == FieldType::Logical)
            row.setValue(*target, old.logical(field));
        else if (target->type == FieldType::Date)
            row.setValue(*target, dateOf(old, field.qname()));
    }
}

void retype(const Directory& directory, const QString& file, const Retyping& how)
{
    Table table = directory.open(file, Access::Exclusive);
    const Schema old = table.schema();
    std::vector<Field> fields;
    for (const Field& field : old.fields()) {
        if (how.dates.contains(field.qname()) && field.type != FieldType::Date)
            fields.emplace_back(field.qname(), FieldType::Date, 8);
        else if (field.qname() == how.account)
            fields.emplace_back(field.qname(), FieldType::Character, 5);
        else
            fields.push_back(field);
    }
    for (const Field& field : how.added)
        if (!old.find(field.qname())) fields.push_back(field);
    table.restructureWith(Schema(fields), {{},
                                           [&](const Record& before, Record& row) {
                                               for (const QString& date : how.dates)
                                                   if (row.schema().find(QString(date)))
                                                       row.setValue(date, dateOf(before, date));
                                               if (!how.account.isEmpty())
                                                   row.setValue(how.account, accountOf(textOf(before, how.account)));
                                               if (how.fill) how.fill(before, row);
                                           },
                                           false});
}

void Steps::say(const QString& text)
{
    session.progress().say({}, text);
}

/// A row made from a register or an open item.
Posting Steps::written(const QString& comp, const QString& reference, const QString& account, int doctype,
                       const QString& docnum, const Decimal& amount, const QString& typ, int tranCode, int tranCode1)
{
    Posting row;
    row.comp = add(comp);
    row.reference = add(reference);
    row.account = add(account);
    row.combined = add(account + comp);
    row.doctype = doctype;
    row.docnum = add(docnum.trimmed());
    row.amount = Amount::of(amount.abs());
    row.typ = add(typ);
    row.tranCode = tranCode;
    row.tranCode1 = tranCode1;
    row.opupd = 1;
    return row;
}

}  // namespace talvo::conversion
