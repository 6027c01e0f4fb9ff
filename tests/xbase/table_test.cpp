/*
 * Exercises records and tables from single number fields up to whole files on disk. Two tests
 * build a Record straight from a schema; the others work in the fixture's folder through
 * `directory`, with `otherUser` opening the same tables to show what a second user sees. Changes
 * made there are then read back as values, faults, file bytes or directory listings. Where a test
 * closes a table, commits or renames files, the order matters, because the next check depends on
 * what is on disk or still open.
 */
#include "fixture.h"

#include "base/paths.h"
#include "base/text.h"
#include "support/printers.h"

#include <QDir>

#include <numeric>

namespace talvo {
namespace {

TEST(Record, ANumberShedsDecimalsButNeverCents)
{
    // Eight characters with up to five decimals: 1.234565 rounds to 1.23457, while 12345.6789 has
    // room for two decimals only and becomes 12345.68. 123456.78 would need nine characters even
    // with just its cents, so it is refused and the earlier value stays.
    constexpr Column<Decimal> price{"price", 8, 5};
    Record row(Schema{price});
    EXPECT_TRUE(row.value(price).isNone());
    EXPECT_EQ(row.set(price, 1.234565_d)[price], 1.23457_d);
    EXPECT_EQ(row.set(price, 12345.6789_d)[price], 12345.68_d);
    EXPECT_EQ(faultOf([&] { row.set(price, 123456.78_d); }), TableFault::NumberTooWide);
    EXPECT_EQ(row[price], 12345.68_d);
}

TEST(Record, AStoredNumberIsReadWhateverItsFormAndDamageIsRefused)
{
    // The widths must match the strings below: 15 characters of amount and one of deck, after the
    // mark byte that the load puts in front.
    constexpr Column<Decimal> amount{"amount", 15, 2};
    constexpr Column<int> deck{"deck", 1};
    const Schema schema{amount, deck};
    // The amount's bytes, the deck's, and what they read as; nothing where the row is damaged.
    const struct {
        std::string amount;
        std::string deck;
        std::optional<QString> read;
    } cases[] = {
        {"         269.24", "1", "269.24 1"},   {"        -269.24", "8", "-269.24 8"},
        {"000000000012.50", "0", "12.50 0"},    {"-99999999999.99", " ", "-99999999999.99 0"},
        {"         -0.00 ", " ", "0.00 0"},     {"         269.2 ", "1", "269.2 1"},
        {"            269", "1", "269 1"},      {"            .50", "1", "0.50 1"},
        {"               ", "1", "0 1"},        {"        +269.24", "1", "269.24 1"},
        {"999999999999999", "1", std::nullopt}, {"      12x.50   ", "1", std::nullopt},
        {"        1.2.34 ", "1", std::nullopt}, {"        --12.34", "1", std::nullopt},
        {"        - 12.34", "1", std::nullopt}, {"         269.24", "x", std::nullopt},
        {"         269,24", "1", std::nullopt},
    };
    // Both columns are read inside one lambda, so damage in either leaves the row without a
    // result: a sound 269.24 beside deck "x" counts as refused. Blanks are no damage and read as
    // 0, and the decimals stored are kept, so "269.2" does not become 269.20.
    for (const auto& stored : cases) {
        Record row(schema);
        row.load(1, " " + stored.amount + stored.deck);
        std::optional<QString> read;
        if (!faultOf([&] { read = row[amount].toString() + " " + QString::number(row[deck]); }))
            EXPECT_EQ(read, stored.read) << stored.amount << stored.deck;
        else
            EXPECT_EQ(stored.read, std::nullopt) << stored.amount << stored.deck;
    }
}

TEST_F(TableTest, AMissingColumnAndANumberTooWideNameTheTable)
{
    Record row = items(1).read(1);
    // Gives an empty string when nothing is thrown, which neither pattern below matches, so a
    // missing error fails the test.
    const auto messageOf = [](const std::function<void()>& act) -> std::string {
        try {
            act();
        } catch (const Error& error) {
            return error.message().toStdString();
        }
        return {};
    };
    EXPECT_THAT(messageOf([&] { (void)row.value("desc"); }),
                testing::MatchesRegex("Column 'DESC' is not found in '.*/ITEM.DBF'\\."));
    EXPECT_THAT(
        messageOf([&] { row.set(item::amount, 1'000'000'000'000_d); }),
        testing::MatchesRegex("The number 1,000,000,000,000 is too large for the field AMOUNT of '.*/ITEM.DBF'\\."));
}

TEST_F(TableTest, EveryByteSurvivesARoundTrip)
{
    // Holds the values 0 to 255 once each. The zero byte comes first, so text cut at a terminator
    // would come back empty.
    std::string bytes(256, 0);
    std::iota(bytes.begin(), bytes.end(), 0);
    items().append(item::row(1).set(item::note, fromCodePage(bytes)));
    EXPECT_EQ(toCodePage(otherUser.open("item.dbf").read(1)[item::note]).toStdString(), bytes);
}

TEST_F(TableTest, ATableWrittenWholeHasTheBytesOfOneAppendedRowByRow)
{
    // More rows than one large write takes; some are marked deleted, and some come with other columns.
    const Schema schema{item::id, item::comp, Column<QString>("name", 200), item::amount, item::day};
    const Schema narrower{item::id, item::name};
    std::vector<Record> rows;
    // Every third row has the narrower columns and every seventh is marked deleted, so row 21 is
    // both. The name is set by its name because the wide schema declares its own 200-character
    // column.
    for (int i = 1; i <= 6000; ++i) {
        Record row(i % 3 == 0 ? narrower : schema);
        row.set(item::id, i).setValue("name", QString("Row %1").arg(i)).setDeleted(i % 7 == 0);
        rows.push_back(row);
    }
    Table appended = directory.create("APPENDED", schema);
    Transaction appending(directory);
    for (const Record& row : rows) appended.append(row);
    appending.commit();

    directory.write("WHOLE", schema, [&](const Table::Visitor& visit) {
        for (const Record& row : rows) visit(row);
    });
    EXPECT_EQ(bytesOf(file("WHOLE.DBF")), bytesOf(file("APPENDED.DBF")));
    const Table whole = otherUser.open("WHOLE");
    EXPECT_EQ(whole.count(), 6000);
    // Row 6000 is one of the narrower ones, as 6000 divides by 3, so this also shows that its id
    // landed in the right column of the wider table.
    EXPECT_EQ(whole.read(6000)[item::id], 6000);
}

TEST_F(TableTest, ChangesToOtherColumnsMergeAndToTheSameOneConflict)
{
    Table mine = items(1);
    Record row = mine.read(1);
    Record theirs = otherUser.open("ITEM").read(1);
    otherUser.open("ITEM").update(theirs.set(item::name, "Theirs"));

    // The refused updates work on a copy, so `row` still holds what was read before the other
    // user's change. With SameRow, even a change to another column conflicts.
    Record stale = row;
    EXPECT_EQ(faultOf([&] { mine.update(stale.set(item::amount, 77), Conflict::SameRow); }), TableFault::Changed);
    EXPECT_EQ(faultOf([&] { mine.update(stale.set(item::name, "Mine")); }), TableFault::Changed);
    // Only the amount differs from what was read, so the update merges and brings the other user's
    // name into `row` as well.
    mine.update(row.set(item::amount, 77));
    EXPECT_EQ(row[item::name], "Theirs");
}

TEST_F(TableTest, OthersSeeATransactionOnlyWhenItCommitsAndWithoutItsUndoneParts)
{
    Table table = items();
    // The outer callback adds 1 and the abandoned one 10, so the sum tells which ran: 1 is right,
    // 11 would mean that the undone part was told too.
    int told = 0;
    Transaction outer(directory);
    table.append(item::row(1));
    directory.afterCommit([&] { told += 1; });
    {
        const Transaction abandoned(directory);
        table.append(item::row(2));
        directory.afterCommit([&] { told += 10; });
    }
    table.append(item::row(3));
    EXPECT_EQ(otherUser.open("ITEM").count(), 0);
    EXPECT_EQ(told, 0);

    outer.commit();
    EXPECT_EQ(idsOf(otherUser.open("ITEM"), "id"), (std::vector{1, 3}));
    EXPECT_EQ(told, 1);
}

TEST_F(TableTest, ExclusiveUseShutsOthersOutBothWays)
{
    {
        const Table shared = items();
        EXPECT_EQ(faultOf([&] { otherUser.open("ITEM", Access::Exclusive); }), TableFault::InUse);
    }
    const Table exclusive = otherUser.open("ITEM", Access::Exclusive);
    EXPECT_EQ(faultOf([&] { directory.open("ITEM"); }), TableFault::InUse);
    EXPECT_EQ(faultOf([&] { directory.open("NONE"); }), TableFault::NotFound);
}

TEST_F(TableTest, RestructuringKeepsValuesMarksAndTags)
{
    Record row = items().append(item::row(7, "Smith").set(item::note, "Memo").setDeleted(true));
    Table table = directory.open("ITEM", Access::Exclusive);
    constexpr Column<QString> remark{"remark", memo};
    table.restructure({item::id, item::comp, Column<QString>("name", 50), item::amount, item::day, remark},
                      {{"note", "remark"}});

    // Finding the row by the "name" tag shows that the tag outlived the wider column, and that a
    // row marked deleted is still found until the pack drops it.
    row = table.find("name", {"01", "Smith"}).value();
    EXPECT_EQ(row[remark], "Memo");
    EXPECT_TRUE(row.isDeleted());
    table.pack();
    EXPECT_EQ(table.count(), 0);
}

TEST_F(TableTest, AFileReplacedWhileOpenIsNoticedAndNamesIgnoreCase)
{
    const Table table = items(3);
    items(5, "spare");
    // Removing before writing puts a new file at the name instead of changing the one that `table`
    // has open.
    for (const QString extension : {".DBF", ".CDX", ".FPT"}) {
        QFile::remove(file("ITEM" + extension));
        writeFile(file("ITEM" + extension), bytesOf(pathIn(folder.path(), "spare" + extension)));
    }
    EXPECT_EQ(idsOf(table, "id").size(), 5);

    directory.create("SPARE", item::schema());
    // The name filter ignores case, so a second table created as SPARE beside spare would make
    // this 2.
    EXPECT_EQ(QDir(folder.path()).entryList({"spare.dbf"}).size(), 1);
}

// A table whose header counts more rows than the file holds says what it found, so that a size that a file server's
// client gave from its cache could be told from a file cut short.
TEST_F(TableTest, ATableCutShortSaysHowManyBytesItHoldsAndItsRowsTake)
{
    items(10);
    const qint64 size = QFileInfo(file("ITEM.DBF")).size();
    ASSERT_TRUE(QFile::resize(file("ITEM.DBF"), size - 100));
    try {
        Directory(folder.path()).open("ITEM").count();
        ADD_FAILURE() << "a table cut short opened";
    } catch (const TableError& error) {
        EXPECT_EQ(error.fault(), TableFault::NotATable);
        // The rows take one byte less than the sound file's size, since a closing byte follows
        // them; the file now holds 100 less than that size.
        EXPECT_EQ(error.message(), QString("File '%1' is damaged: its header counts 10 rows, which take %2 bytes, but "
                                           "the file holds %3. Restore the file from a backup.")
                                       .arg(file("ITEM.DBF"))
                                       .arg(size - 1)
                                       .arg(size - 100));
    }
}

TEST_F(TableTest, IndexAndMemoTakeTheTablesNameAsItStandsOnDisk)
{
    const auto files = [this] {
        return QDir(folder.path()).entryList({"*.dbf", "*.cdx", "*.fpt"}, QDir::Files, QDir::Name);
    };
    // Index and memo follow the spelling of the table on disk, not the one it is opened by. A name
    // given without an extension gets upper-case ones, so "emp" makes emp.DBF.
    const struct {
        const char* created;
        const char* openedAs;
        QStringList files;
    } cases[] = {
        {"EMP.DBF", "emp.dbf", {"EMP.CDX", "EMP.DBF", "EMP.FPT"}},
        {"emp.dbf", "EMP", {"emp.cdx", "emp.dbf", "emp.fpt"}},
        {"Emp.dbf", "EMP.DBF", {"Emp.cdx", "Emp.dbf", "Emp.fpt"}},
        {"emp", "Emp", {"emp.CDX", "emp.DBF", "emp.FPT"}},
    };
    for (const auto& [created, openedAs, expected] : cases) {
        SCOPED_TRACE(created);
        directory.create(created, item::schema(), item::tags()).append(item::row(1, "Smith").set(item::note, "Memo"));
        EXPECT_EQ(files(), expected);
        Table table = directory.open(openedAs, Access::Exclusive);
        table.reindex(item::tags());
        table.restructure(item::schema());
        table.pack();
        EXPECT_EQ(files(), expected);
        // Lets go of the exclusive table before its files are removed.
        table = Table();
        directory.remove(openedAs);
        EXPECT_TRUE(files().isEmpty());
    }
}

TEST_F(TableTest, BooksWhoseIndexAndMemoAreNamedInAnotherCaseOpenAndAreMended)
{
    Table table = items(3, "EMP");
    Record kept = table.read(2);
    table.update(kept.set(item::note, "Kept"));
    table = Table();
    QFile::rename(file("EMP.CDX"), file("emp.CDX"));
    QFile::rename(file("EMP.FPT"), file("emp.FPT"));
    // The filter ignores case and so lists both spellings, while the names compared keep their
    // own.
    const auto files = [this] { return QDir(folder.path()).entryList({"EMP.*"}, QDir::Files, QDir::Name); };
    ASSERT_EQ(files(), (QStringList{"EMP.DBF", "emp.CDX", "emp.FPT"}));

    table = directory.open("emp", Access::Exclusive);
    EXPECT_EQ(table.find("id", {2})->value(item::note), "Kept");
    // A reindex writes the index alone, so only that takes the table's spelling; the memo follows
    // when the restructure below rewrites it.
    table.reindex(item::tags());
    EXPECT_EQ(files(), (QStringList{"EMP.CDX", "EMP.DBF", "emp.FPT"}));
    table.restructure(item::schema());
    EXPECT_EQ(files(), (QStringList{"EMP.CDX", "EMP.DBF", "EMP.FPT"}));
    EXPECT_EQ(table.find("id", {2})->value(item::note), "Kept");

    // Both spellings of an index: the rebuild leaves the table's own alone.
    QFile::copy(file("EMP.CDX"), file("emp.cdx"));
    // The copy emp.cdx must be gone afterwards: the listing would show a fourth file if it stayed.
    table.reindex(item::tags());
    EXPECT_EQ(files(), (QStringList{"EMP.CDX", "EMP.DBF", "EMP.FPT"}));
    EXPECT_EQ(idsOf(table, "id"), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace talvo
