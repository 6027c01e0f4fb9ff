/*
 * Builds and inspects small tables for the engine's tests. Rows filled from a seeded generator are
 * appended inside one transaction, then read back as an id list or as one text of values and tag
 * orders. Two such texts can be compared before and after an operation to show whether it changed
 * anything.
 */
#include "fixture.h"

#include "xbase/bytes.h"

namespace talvo {

std::optional<TableFault> faultOf(const std::function<void()>& act)
{
    try {
        act();
    } catch (const TableError& error) {
        return error.fault();
    }
    return std::nullopt;
}

std::vector<int> idsOf(const Table& table, const QString& tag, const Key& from, const Key& to)
{
    std::vector<int> ids;
    const auto add = [&ids](const Record& row) { ids.push_back(row[item::id]); };
    // An empty tag means record order, and then the bounds are ignored.
    tag.isEmpty() ? table.scan(add) : table.scan(tag, from, to, add);
    return ids;
}

QString contentsOf(const Table& table)
{
    QString contents;
    table.scan([&contents](const Record& row) {
        for (const Field& field : row.schema().fields()) contents += row.value(field).text() + '|';
        contents += row.isDeleted() ? "*\n" : "\n";
    });
    // Fails on a bad index before any order is taken from it.
    table.checkIndex();
    for (const Tag& tag : table.tags()) {
        contents += tag.name;
        for (const int recno : table.recnos(tag.name, {}, {})) contents += ' ' + QString::number(recno);
    }
    return contents;
}

Record& scramble(Record& row, std::mt19937& random)
{
    const auto below = [&random](int limit) { return static_cast<int>(random() % limit); };
    QString name;
    // At most 29 characters, so the text fits the 30 of its column; the small alphabet gives
    // spaces and shared beginnings.
    for (int length = below(30); length > 0; --length) name += QChar("AB c"[below(4)]);
    return row.set(item::comp, QString("0%1").arg(below(3)))
        .set(item::name, name)
        .set(item::amount, Decimal::fromUnits(below(2000) - 1000, below(3)))
        .set(item::day, below(10) == 0 ? QDate() : QDate(2021, 1, 1).addDays(below(40)))
        .set(item::paid, below(2) == 0)
        .set(item::note, below(4) == 0 ? name.repeated(below(9)) : QString());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // ASSERT_TRUE needs a void function, so a failed open is noted and an empty array returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

Table TableTest::items(int rows, const QString& name)
{
    Table table = directory.create(name, item::schema(), item::tags());
    Transaction filling(directory);
    for (int id = 1; id <= rows; ++id) {
        Record row = item::row(id);
        table.append(scramble(row, random));
    }
    filling.commit();
    return table;
}

}  // namespace talvo
