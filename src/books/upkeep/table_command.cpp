/*
 * Reads one typed command, runs it on a table and answers a line or listing for the user. The text
 * is split into verb, operand, ALL and FOR condition, and the verb then selects the routine.
 * Counting, summing and changing share one filtered scan, and changes add a transaction around it.
 * PACK and REINDEX work on a second, exclusive opening of the same table.
 */
#include "books/upkeep/table_command.h"

#include "base/expression.h"
#include "base/text.h"
#include "catalogue/catalogue.h"

#include <QRegularExpression>

namespace talvo {
namespace {

struct Command {
    QString verb;
    QString operand;
    bool all = false;
    // Absent when no FOR was typed, in which case every scanned row is taken.
    std::optional<Expression> condition;

    // The typed verb must be a beginning of `word`, of four letters or the whole word if that is
    // shorter. "DELE" is DELETE, "DEL" and "DELETED" are not, and SUM needs all three. Four
    // letters tell all the verbs apart, which a new verb must keep true.
    bool is(const QString& word) const
    {
        return verb.size() >= std::min<qsizetype>(4, word.size()) && word.startsWith(verb);
    }
};

// `REPLACE name WITH "a FOR b" FOR x = 1` gives the operand `name WITH "a FOR b"` and the
// condition `x = 1`, because a quoted text is matched in one piece. ALL is taken out of the
// operand, so DELETE ALL leaves it empty.
Command parse(const QString& text)
{
    // A FOR inside quotes is part of a text.
    static const QRegularExpression shape(R"(^(\w+)(\s+ALL\b)?((?:"[^"]*"|'[^']*'|[^"'])*?)(?:\s+FOR\b(.*))?$)",
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch parts = shape.match(text.trimmed());
    if (!parts.hasMatch()) throw Error("The command cannot be read.");
    Command command{parts.captured(1).toUpper(), parts.captured(3).trimmed(), parts.hasCaptured(2)};
    if (parts.hasCaptured(4)) command.condition.emplace(parts.captured(4));
    return command;
}

// `_deleted` is no column but the row's deletion mark, so that a condition can ask for it.
Value valueIn(const Record& row, const Expression& expression)
{
    return expression.evaluate([&](int slot) {
        const QString& name = expression.names()[slot];
        return name == "_deleted" ? Value(row.isDeleted()) : row.value(name);
    });
}

// Visits and counts only rows that meet the condition. The condition's type is tested row by row,
// so on an empty table a condition of the wrong type goes unnoticed and the count is 0.
int forEachRow(const Table& table, const Command& command, const Table::Visitor& visit)
{
    int count = 0;
    table.scan([&](const Record& row) {
        if (command.condition) {
            const Value met = valueIn(row, *command.condition);
            if (met.type() != Value::Type::Logical) throw Error("FOR needs a condition that is true or false.");
            if (!met.logical()) return;
        }
        visit(row);
        ++count;
    });
    return count;
}

int changeRows(Table& table, const Command& command, const std::function<void(Record&)>& change)
{
    if (!command.all && !command.condition) throw Error("Say which records to change, with ALL or FOR.");
    Transaction changing{table.directory()};
    // The visitor takes its row by value, which gives `change` a copy it may alter. An error at
    // any row leaves before the commit.
    const int count = forEachRow(table, command, [&](Record row) {
        change(row);
        table.update(row);
    });
    changing.commit();
    return count;
}

QString replace(Table& table, const Command& command)
{
    static const QRegularExpression shape(R"(^(\w+)\s+WITH\b(.+)$)", QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch parts = shape.match(command.operand);
    if (!parts.hasMatch()) throw Error("Write REPLACE column WITH expression.");
    const Expression expression(parts.captured(2));
    const int count = changeRows(table, command, [&](Record& row) {
        const Field& field = row.schema().at(parts.captured(1));
        const Value value = valueIn(row, expression);
        // Number fields take any number whatever their stored type. Other fields go by the type of
        // the value they hold now, and a value of none passes for each field.
        const Value::Type held = field.isNumber() ? Value::Type::Number : row.value(field).type();
        if (!value.isNone() && value.type() != held) throw Error("Data type mismatch.");
        row.setValue(field, value);
    });
    return QString("%1 records replaced.").arg(count);
}

QString sum(const Table& table, const Command& command)
{
    const Expression expression(command.operand);
    Decimal total;
    const int count =
        forEachRow(table, command, [&](const Record& row) { total += valueIn(row, expression).number(); });
    return QString("%1 records summed: %2").arg(count).arg(total.toString());
}

QString structureOf(const Table& table)
{
    const Schema schema = table.schema();
    QStringList lines;
    for (const Field& field : schema.fields()) {
        lines << padRight(field.qname().toUpper(), 12) + static_cast<char>(field.type) +
                     QString("%1%2").arg(field.width, 5).arg(field.decimals, 4);
    }
    return lines.join('\n');
}

QString rebuild(const Table& shared, bool packs)
{
    Table table = shared.directory().open(shared.name(), Access::Exclusive);
    const TableDef* definition = findTable(table.name());
    // Tags of the catalogue win over those the table has; a table unknown there, or listed without
    // tags, keeps its own.
    table.reindex(definition && definition->tags ? definition->tags() : table.tags());
    if (packs) table.pack();
    return QString("%1 records indexed.").arg(table.count());
}

}  // namespace

QString runTableCommand(Table table, const QString& text)
{
    const Command command = parse(text);
    if (command.is("SUM")) return sum(table, command);
    if (command.is("REPLACE")) return replace(table, command);
    if (command.is("LIST") && command.operand.startsWith("STRU", Qt::CaseInsensitive)) return structureOf(table);
    // Only verbs without an operand remain, so leftover words, as in "COUNT abc", end in the error
    // below.
    if (command.operand.isEmpty()) {
        const bool deletes = command.is("DELETE");
        if (deletes || command.is("RECALL")) {
            const int count = changeRows(table, command, [&](Record& row) { row.setDeleted(deletes); });
            return QString(deletes ? "%1 records deleted." : "%1 records recalled.").arg(count);
        }
        if (command.is("COUNT")) return QString("%1 records.").arg(forEachRow(table, command, [](const Record&) {}));
        // These two rebuild the whole table, so a FOR is refused instead of being ignored.
        if (!command.condition && (command.is("PACK") || command.is("REINDEX")))
            return rebuild(table, command.is("PACK"));
    }
    throw Error("Unrecognized command.  Use USE, BROWSE, COUNT, SUM, LIST STRUCTURE, REPLACE, DELETE, RECALL, PACK "
                "or REINDEX.");
}

}  // namespace talvo
