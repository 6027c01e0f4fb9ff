#include "books/upkeep/expand/stored_types.h"

#include "base/dates.h"
#include "base/text.h"
#include "catalogue/catalogue.h"
#include "data/session.h"

namespace talvo::expansion {
namespace {

/// Whether a column of `type` keeps its values as characters, which read as text whatever they hold.
bool storesCharacters(FieldType type)
{
    return type == FieldType::Numeric || type == FieldType::Float || type == FieldType::Date ||
           type == FieldType::Logical;
}

/// What a row holds in `from`, as text for a column `to`: a value of another type in the words in which it would be
/// typed. A column that becomes text takes the characters stored, so that a code kept in a number column, the leading
/// zeros of a number or the letter of a flag come across whole; but a date is text as it is typed, and only bytes that
/// hold no date are kept as they stand.
QString heldText(const Record& row, const Field& from, const Field& to)
{
    if (from.isText()) return row.text(from).trimmed();
    if (to.isText() && from.slot < 0 && storesCharacters(from.type)) {
        const QString stored = fromCodePage(row.bytes(from)).trimmed();
        if (from.type != FieldType::Date) return stored;
        const std::optional<QDate> date = storedDate(stored.toLatin1().toStdString());
        return date && date->isValid() ? dateText(*date) : stored;
    }
    return row.value(from).text();
}

std::optional<Value> asDate(const QString& text)
{
    if (isBlank(text)) return Value(QDate());
    const std::optional<QDate> date =
        text.contains('/') ? std::optional(parseDate(text)) : storedDate(text.toLatin1().toStdString());
    if (!date || !date->isValid()) return std::nullopt;
    return Value(*date);
}

/// The value of type `to` that `text` stands for; none when it stands for none.
std::optional<Value> asValueOf(const QString& text, const Field& to)
{
    if (to.isNumber()) {
        if (isBlank(text)) return Value(Decimal());
        const std::optional<Decimal> number = Decimal::parse(text.toStdString());
        return number ? std::optional<Value>(*number) : std::nullopt;
    }
    switch (to.type) {
    case FieldType::Date:
    case FieldType::DateTime: return asDate(text);
    case FieldType::Logical: {
        if (isBlank(text) || text == "?") return Value(false);
        const std::optional<bool> logical = text.size() == 1 ? storedLogical(text[0].toLatin1()) : std::nullopt;
        return logical ? std::optional<Value>(*logical) : std::nullopt;
    }
    default: return Value(text);
    }
}

/// Whether `probe` keeps all of `value` in `to`: no digit rounded away, no letter cut off.
bool keeps(Record& probe, const Field& to, const Value& value)
{
    try {
        probe.setValue(to, value);
    } catch (const Error&) {
        return false;  // Too large for the column.
    }
    if (to.isNumber()) return probe.number(to) == value.number();
    if (to.isText()) return probe.text(to) == value.text();
    return probe.value(to).compare(value) == 0;
}

QString wanted(const Field& to)
{
    if (to.isNumber()) return "a number that fits it";
    switch (to.type) {
    case FieldType::Date:
    case FieldType::DateTime: return "a date";
    case FieldType::Logical: return "true or false";
    default: return QString("text of at most %1 characters").arg(to.width);
    }
}

}  // namespace

std::vector<Field> retypeToCatalogue(Layout& layout, const QString& table)
{
    const TableDef* definition = findTable(table);
    if (!definition) return {};
    const Schema known = definition->schema();
    std::vector<Field> retyped;
    for (const StoredTypeDifference& difference : storedTypeDifferences(layout.schema(), known)) {
        retyped.push_back(*known.find(difference.column));
        layout.replace(difference.column.toLower(), retyped.back());
    }
    return retyped;
}

Fill convertedValues(const Table& table, const Schema& rewritten, const std::vector<Field>& retyped)
{
    const Schema stored = table.schema();
    std::vector<std::pair<Field, Field>> columns;
    for (const Field& field : retyped) columns.emplace_back(stored.at(field.qname()), rewritten.at(field.qname()));

    // Every row is looked at before the table is rewritten, so that a value that does not convert changes nothing.
    Record probe(rewritten);
    table.scan([&](const Record& row) {
        for (const auto& [from, to] : columns) {
            const QString text = heldText(row, from, to);
            const std::optional<Value> value = asValueOf(text, to);
            if (value && keeps(probe, to, *value)) continue;
            throw Error(QString("File '%1' stores the column %2 as %3, where the program needs %4, and row %5 holds "
                                "\"%6\", which is not %7. Correct the row, then run Tools, Expand Data Files again.")
                            .arg(table.path(), from.qname().toUpper(), typeName(from.type), typeName(to.type))
                            .arg(row.recno())
                            .arg(text, wanted(to)));
        }
    });
    return [columns](const Record& old, Record& row) {
        for (const auto& [from, to] : columns) row.setValue(to, *asValueOf(heldText(old, from, to), to));
    };
}

std::vector<Step> retypeSteps(const std::vector<Step>& steps)
{
    std::vector<Step> more;
    for (const TableDef* definition : allTables()) {
        const bool isChanged = std::ranges::any_of(steps, [definition](const Step& step) {
            return !step.action && step.home == definition->home &&
                   QString(step.table).compare(definition->name, Qt::CaseInsensitive) == 0;
        });
        if (!isChanged && QString(definition->extension).compare(".DBF", Qt::CaseInsensitive) == 0)
            more.push_back({.name = "Retype",
                            .table = definition->name,
                            .status = "Checking column types...",
                            .optional = true,
                            .home = definition->home});
    }
    return more;
}

QStringList storedUnderOtherTypes(const Directory& directory, Home home)
{
    QStringList found;
    for (const TableDef* definition : allTables()) {
        if (definition->home != home || !directory.exists(definition->fileName())) continue;
        try {
            const Table table = directory.open(definition->fileName());
            for (const StoredTypeDifference& difference : storedTypeDifferences(table.schema(), definition->schema()))
                found << QString("%1: %2 as %3, where it should be %4")
                             .arg(definition->fileName().toUpper(), difference.column, typeName(difference.stored),
                                  typeName(difference.known));
        } catch (const Error&) {
            // A table that cannot be read is reported by its step.
        }
    }
    return found;
}

}  // namespace talvo::expansion
