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

/// A lock file whose journal holds an unfinished commit with the way back `body`.
QByteArray cutOffJournal(const std::string& body)
{
    std::string header;
    appendLittleEndian<quint64>(header, 7);
    appendLittleEndian<qint64>(header, std::ssize(body));
    appendLittleEndian<quint64>(header, checksumOf(body));
    return QByteArray::fromStdString(header).leftJustified(512, '\0') + QByteArray::fromStdString(body);
}

/// A step of a way back that puts the file `name` back: its size, and each run's offset and bytes.
std::string fileStep(const std::string& name, qint64 size, const std::vector<std::pair<qint64, std::string>>& runs)
{
    std::string step = "F";
    appendLittleEndian<qint64>(step, std::ssize(name));
    step += name;
    appendLittleEndian<qint64>(step, size);
    appendLittleEndian<qint64>(step, std::ssize(runs));
    for (const auto& [offset, bytes] : runs) {
        appendLittleEndian<qint64>(step, offset);
        appendLittleEndian<qint64>(step, std::ssize(bytes));
        step += bytes;
    }
    return step;
}

/// A step of a way back that renames `to` back to `from`.
std::string renameStep(const std::string& from, const std::string& to)
{
    std::string step = "R";
    for (const std::string& name : {from, to}) {
        appendLittleEndian<qint64>(step, std::ssize(name));
        step += name;
    }
    return step;
}

}  // namespace talvo
