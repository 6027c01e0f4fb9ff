/*
 * Copies rows between cursors and tables. Saving first derives a storable schema from the data,
 * then creates the table and fills it. Both writers commit only after the last row has been
 * appended.
 */
#include "data/cursor_file.h"

#include <algorithm>

namespace talvo {
namespace {

constexpr int longestName = 10;
constexpr int widestText = 254;
constexpr int widestNumber = 20;

/// A free column with the width and decimals that its values need.
Field fitted(Field field, const Cursor& rows)
{
    // Starts at 1, so a column without rows or with blank texts still gets a width.
    int whole = 1;
    int decimals = 0;
    for (const Record& row : rows) {
        if (field.isText()) {
            whole = std::max(whole, static_cast<int>(row.text(field).size()));
        } else {
            const Decimal number = row.number(field);
            // The extra place leaves room for a minus sign that truncation may lose, as when -0.5
            // becomes 0.
            whole = std::max(whole, static_cast<int>(number.truncate(0).toString().size()) + 1);
            decimals = std::max(decimals, number.scale());
        }
    }
    if (field.isText()) return whole > widestText ? Field({}, FieldType::Memo) : Field({}, field.type, whole);
    // Decimals give way to the whole part, but up to two of them stay. With 15 whole places and 6
    // decimals, 20 - 15 - 1 leaves 4, and the width becomes 15 + 1 + 4 = 20.
    decimals = std::clamp(widestNumber - whole - 1, std::min(decimals, 2), decimals);
    return {{}, FieldType::Numeric, whole + 1 + decimals, decimals};
}

Schema storableSchema(const Cursor& rows)
{
    std::vector<Field> stored;
    for (const Field& field : rows.schema().fields()) {
        std::string name = field.name.substr(0, longestName);
        // Compares with the names taken so far. After "description_a" has become "descriptio",
        // "description_b" becomes "descripti2", still ten characters.
        for (int twin = 2; std::ranges::count(stored, name, &Field::name) > 0; ++twin) {
            const std::string number = std::to_string(twin);
            name = field.name.substr(0, longestName - number.size()) + number;
        }
        stored.push_back(field.isFree() ? fitted(field, rows) : field);
        stored.back().name = name;
    }
    return stored;
}

}  // namespace

Cursor loadCursor(const Table& table)
{
    Cursor rows(table.schema());
    table.scan([&](const Record& row) { rows.append(row); });
    return rows;
}

void appendCursor(Table table, const Cursor& rows)
{
    Transaction appending(table.directory());
    for (const Record& row : rows) table.append(row);
    appending.commit();
}

Table saveCursor(const Cursor& rows, const Directory& directory, const QString& name, const std::vector<Tag>& tags)
{
    Table table = directory.create(name, storableSchema(rows), tags);
    const std::vector<Field>& columns = rows.schema().fields();
    Transaction filling(directory);
    for (const Record& row : rows) {
        Record stored = table.blank().setDeleted(row.isDeleted());
        // Columns are paired by position, because `storableSchema` keeps their order but may have
        // changed their names.
        for (size_t at = 0; at < columns.size(); ++at)
            stored.setValue(stored.schema().fields()[at], row.value(columns[at]));
        table.append(stored);
    }
    filling.commit();
    return table;
}

}  // namespace talvo
