/*
 * Checks that a table's tags keep their order while rows are added, changed, refused or rolled
 * into a rebuilt index. Most tests make a table through the fixture, act on it, and compare ids or
 * the whole contents with what is expected. Ties between equal keys count too: they must come in
 * record order.
 */
#include "fixture.h"

namespace talvo {
namespace {

using Ids = std::vector<int>;
using IndexTest = TableTest;

TEST_F(IndexTest, StaysInOrderThroughRandomChanges)
{
    // The long key makes a tree of many levels out of few rows.
    std::vector<Tag> tags = item::tags();
    // Five times a name of 30 characters makes a key of 150.
    tags.push_back({"long", "name+name+name+name+name"});
    Table table = directory.create("ITEM", item::schema(), tags);
    for (int round = 0; round < 8; ++round) {
        Transaction changes(directory);
        for (int i = 0; i < 600; ++i) {
            const bool adds = table.count() == 0 || random() % 2 == 0;
            // Record numbers start at 1, so with 10 rows the remainder 0 to 9 picks records 1 to
            // 10.
            Record row = adds ? item::row(static_cast<int>(random())) : table.read(1 + random() % table.count());
            scramble(row, random);
            adds ? void(table.append(row)) : table.update(row);
        }
        // Rounds 2 and 6 end without a commit, and the order must hold after them as well.
        if (round % 4 != 2) changes.commit();
    }
    expectTagsInOrder(otherUser.open("ITEM"));

    // Moving every key to one end empties nearly all nodes.
    Transaction changes(directory);
    int visits = 0;
    table.scan("name", {}, {}, [&](Record row) {
        // Scrambled rows have comp 00 to 02, so "99" moves each key ahead of the running scan. The
        // count of visits shows that no moved row is met twice or skipped.
        table.update(row.set(item::comp, "99").set(item::name, "z"));
        ++visits;
    });
    changes.commit();
    EXPECT_EQ(visits, table.count());
    expectTagsInOrder(table);

    const QString keptUp = contentsOf(table);
    directory.open("ITEM", Access::Exclusive).reindex(tags);
    // Every "name" key is equal by now, so this also compares the order of ties between the
    // maintained index and the rebuilt one.
    EXPECT_EQ(contentsOf(table), keptUp);
}

TEST_F(IndexTest, StepsBothWaysAcrossNodes)
{
    const Table table = items(400);
    for (const QString tag : {"name", "day", ""}) {
        Ids forward, backward;
        // With at most 41 different days among 400 rows, a step must move on between equal keys
        // and not just to the next value.
        for (auto row = table.first(tag); row; row = table.next(tag, *row)) forward.push_back((*row)[item::id]);
        for (auto row = table.last(tag); row; row = table.previous(tag, *row))
            backward.insert(backward.begin(), (*row)[item::id]);
        EXPECT_EQ(forward, idsOf(table, tag));
        EXPECT_EQ(backward, forward);
    }
}

TEST_F(IndexTest, SeeksByValue)
{
    Table table = items();
    table.append(item::row(5, "Ames").set(item::amount, 10).set(item::day, QDate(2021, 3, 1)));
    table.append(item::row(-7, "Amesbury").set(item::amount, -2.50_d));
    table.append(item::row(0, "Ames").set(item::amount, -100).set(item::day, QDate(1999, 12, 31)));
    table.append(item::row(256, "Baker").set(item::comp, "02"));

    EXPECT_EQ(idsOf(table, "id"), (Ids{-7, 0, 5, 256}));
    EXPECT_EQ(idsOf(table, "amount"), (Ids{0, -7, 256, 5}));
    // Rows without a day come first, in record order: -7 is record 2 and 256 is record 4.
    EXPECT_EQ(idsOf(table, "day"), (Ids{-7, 256, 0, 5}));
    EXPECT_EQ(idsOf(table, "day", {QDate()}, {QDate()}), (Ids{-7, 256}));
    EXPECT_EQ(idsOf(table, "id", {-7.5_d}, {4.9_d}), (Ids{-7, 0}));
    // A bound need not fit the column: 2^40 is beyond an int, yet it simply lies after every id.
    EXPECT_EQ(idsOf(table, "id", {0.5_d}, {1LL << 40}), (Ids{5, 256}));
    // The tag is found whatever its case, and comp alone bounds the range over comp+name. Both
    // Ames rows come before Amesbury, record 1 before record 3.
    EXPECT_EQ(idsOf(table, "NAME", {"01"}, {"01"}), (Ids{5, 0, -7}));
    EXPECT_EQ(table.findAll("name", {"01", "Ames"}).size(), 2U);
    // The beginning of a name is no match when the name is given as a value of its own.
    EXPECT_FALSE(table.find("name", {"01", "Ame"}));
    EXPECT_FALSE(table.find("name", {"011"}));
    // A fraction must not be rounded to the id 5.
    EXPECT_FALSE(table.find("id", {5.5_d}));
    EXPECT_EQ(table.findNearest("name", {"01", "Az"}).value()[item::id], 256);
    EXPECT_FALSE(table.findNearest("id", {257}));
    // The sign bit is flipped and the high byte comes first: -1 is FFFFFFFF and becomes 7FFFFFFF,
    // below 80000000 for 0, so unsigned bytes sort as the numbers do.
    EXPECT_EQ(table.keyOf("id", item::row(-1)), QByteArray("\x7F\xFF\xFF\xFF"));
    EXPECT_EQ(faultOf([&] { table.find("other", {1}); }), TableFault::IndexMissing);
}

TEST_F(IndexTest, ComputesKeys)
{
    Table table = directory.create("ITEM", item::schema(),
                                   {{"cut", "left(name,3)"},
                                    {"trimmed", "alltrim(name)+alltrim(comp)"},
                                    {"check", "comp+str(val(name),10)+sys(11,day)"}});
    const QDate day(2021, 3, 31);
    const Record hundred = table.append(item::row(1, "100").set(item::day, day));
    table.append(item::row(2, " 99").set(item::day, day.addDays(1)));
    table.append(item::row(3, "099").set(item::day, day));

    // "01", then 100 set right in ten places, then 2459305, the Julian day number of 31 March
    // 2021.
    EXPECT_EQ(table.keyOf("check", hundred), "01       1002459305");
    // Trimming shortens the text but not the key, which is filled with spaces to the 30 + 2
    // characters of its columns.
    EXPECT_EQ(table.keyOf("trimmed", hundred), QByteArray("10001").leftJustified(32));
    EXPECT_EQ(idsOf(table, "check"), (Ids{3, 2, 1}));
    // Rows 2 and 3 both have the value 99, but row 2 is a day later and falls beyond the upper
    // bound.
    EXPECT_EQ(idsOf(table, "check", {"01", 99}, {"01", 99, day}), (Ids{3}));
    EXPECT_EQ(table.find("trimmed", {"99", "01"}).value()[item::id], 2);
    // The key holds three characters, so "1000" is sought as "100".
    EXPECT_EQ(table.find("cut", {"1000"}).value()[item::id], 1);
}

TEST_F(IndexTest, CandidateRefusesASecondKeyAndLeavesNoTrace)
{
    Table table = items(3);
    const QString before = contentsOf(table);
    Transaction changes(directory);
    Record second = table.read(2);
    EXPECT_EQ(faultOf([&] { table.append(item::row(3).set(item::note, "lost")); }), TableFault::DuplicateKey);
    EXPECT_EQ(faultOf([&] { table.update(second.set(item::id, 1)); }), TableFault::DuplicateKey);
    // Committing after both refusals would save anything they had left behind.
    changes.commit();
    EXPECT_EQ(faultOf([&] {
                  // No row has a stamp, so all three keys are equal and the rebuild must fail with
                  // the old tags still in place.
                  directory.open("ITEM", Access::Exclusive).reindex({{"same", "stamp", true}});
              }),
              TableFault::DuplicateKey);
    EXPECT_EQ(contentsOf(table), before);
}

TEST_F(IndexTest, WithoutASoundIndexATableIsReadAndRebuilt)
{
    Table table = items(50);
    const QString before = contentsOf(table);
    // The replacement is as long as the original, so the rest of the file keeps its place; only
    // the expression names a column that the table lacks.
    const QByteArray unknownExpression = bytesOf(file("ITEM.CDX")).replace("comp+name", "comp+nome");
    const std::pair<std::function<void()>, TableFault> mishaps[] = {
        {[&] { QFile::remove(file("ITEM.CDX")); }, TableFault::IndexMissing},
        {[&] { writeFile(file("ITEM.CDX"), "rubbish"); }, TableFault::IndexDamaged},
        {[&] { writeFile(file("ITEM.CDX"), unknownExpression); }, TableFault::IndexDamaged},
    };
    for (const auto& [happen, fault] : mishaps) {
        QFile::remove(file("ITEM.CDX"));
        happen();
        // Reading in record order needs no index, while a search or an append below ends in the
        // mishap's fault.
        EXPECT_EQ(idsOf(table).size(), 50U);
        EXPECT_TRUE(table.tags().empty());
        EXPECT_EQ(faultOf([&] { table.find("id", {1}); }), fault);
        EXPECT_EQ(faultOf([&] { table.append(item::row(99)); }), fault);

        Table exclusive = directory.open("ITEM", Access::Exclusive);
        exclusive.pack();
        // After the pack even a damaged index counts as missing.
        EXPECT_EQ(faultOf([&] { table.checkIndex(); }), TableFault::IndexMissing);
        exclusive.reindex(item::tags());
        // No row was deleted, so packing keeps the record numbers and the contents can match
        // exactly. The next mishap starts from this rebuilt index.
        EXPECT_EQ(contentsOf(table), before);
    }
}

}  // namespace
}  // namespace talvo
