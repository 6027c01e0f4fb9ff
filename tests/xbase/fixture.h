// A folder with a small table of every column type, for the tests of the table engine.
#pragma once

#include "support/crafted_journals.h"
#include "support/indexes.h"
#include "xbase/tables/directory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace talvo {

namespace item {
inline constexpr Column<int> id{"id"};
inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> name{"name", 30};
inline constexpr Column<Decimal> amount{"amount", 12, 2};
inline constexpr Column<QDate> day{"day"};
inline constexpr Column<bool> paid{"paid"};
inline constexpr Column<QDateTime> stamp{"stamp"};
inline constexpr Column<QString> note{"note", memo};

inline Schema schema()
{
    return {id, comp, name, amount, day, paid, stamp, note};
}

inline std::vector<Tag> tags()
{
    return {{"id", "id", true}, {"name", "comp+name"}, {"day", "day"}, {"amount", "amount"}};
}

inline Record row(int number, const QString& text = {})
{
    return Record(schema()).set(id, number).set(comp, "01").set(name, text);
}
}  // namespace item

/// The fault that `act` ends in, if any.
std::optional<TableFault> faultOf(const std::function<void()>& act);
/// Of `item::id`, in the order of `tag` or in record order.
std::vector<int> idsOf(const Table& table, const QString& tag = {}, const Key& from = {}, const Key& to = {});
/// Every value of every row, and the order of every tag.
QString contentsOf(const Table& table);
/// Gives all columns but the id other values, with many equal keys among them.
Record& scramble(Record& row, std::mt19937& random);

QByteArray bytesOf(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

class TableTest : public testing::Test {
protected:
    TableTest() { skipDiskSyncs(); }

    Table items(int rows = 0, const QString& name = "ITEM");
    QString file(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    Directory directory{folder.path()};
    Directory otherUser{folder.path()};
    std::mt19937 random{2021};
};

}  // namespace talvo
