/*
 * Tests SQL over the tables and over cursors handed in as parameters: exact decimals, column
 * types, order, speed of joins, damaged files and isolation between workstations. QueryTest
 * supplies post, which adds a posting, and ask, which turns an answer into lines of text for
 * comparison. Several tests get the same answer in two ways, such as by a query and by a pass over
 * the rows, and require them to agree. Where the state of the file matters, they write to it from
 * a second workstation or directly through QFile.
 */
#include "catalogue/payhrs.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "data/cursor_file.h"
#include "data/cursor_index.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using testing::ElementsAre;

// Columns for cursors and computed results that belong to no table of the catalogue.
constexpr Column<QString> code{"code"};
constexpr Column<Decimal> amount{"amount"};
constexpr Column<int> serial{"serial"};
constexpr Column<QDate> latest{"latest"};

/// A row to a text, its cells between bars.
QStringList textsOf(const Cursor& rows)
{
    QStringList lines;
    for (const Record& row : rows) {
        QStringList cells;
        for (const Field& field : row.schema().fields()) cells << row.text(field);
        lines << cells.join('|');
    }
    return lines;
}

class QueryTest : public BooksTest {
protected:
    void post(const QString& reference, const Decimal& sum, Values more = {})
    {
        // The ids count up from 1 for each test, because every test gets a new fixture object; in
        // an empty table the id is thus also the record number.
        more.insert(more.end(), {{tran::tran_id, ++lastId_}, {tran::reference, reference}, {tran::gltranamt, sum}});
        addRow(tran::table, more);
    }
    QStringList ask(const Sql& sql) { return textsOf(session.query(sql)); }

private:
    int lastId_ = 0;
};

TEST_F(QueryTest, SumsAreExact)
{
    // The large sums cancel out to 0.01 and leave 0.31 with the small ones. Binary floating point
    // cannot hold the cents exactly beside a hundred thousand million, so only decimal addition
    // gives this result.
    for (const Decimal& sum : {99'999'999'999.99_d, 0.1_d, 0.2_d, -99'999'999'999.98_d}) post("A", sum);
    EXPECT_EQ(session.queryValue({"select sum(gltranamt) from tran"}), 0.31_d);
    EXPECT_THAT(ask({"select reference from tran group by 1 having sum(-gltranamt) = ?", -0.31_d}), ElementsAre("A"));
    // The third row of the running total, 99,999,999,999.99 + 0.1 + 0.2.
    EXPECT_EQ(session.query({"select sum(gltranamt) over (order by _recno) as amount from tran"})[2][amount],
              100'000'000'000.29_d);
    // A sum over no rows is no value, which differs from zero.
    EXPECT_TRUE(session.queryValue({"select sum(gltranamt) from tran where 0"}).isNone());

    Cursor shares({amount});
    // These products have up to twelve decimals, so the query's sum must agree with the cursor's
    // own beyond the cents.
    shares.append().set(amount, 1234567.89_d * 0.1234567891_d);
    shares.append().set(amount, 7654321.01_d * 0.9876543219_d);
    EXPECT_EQ(session.queryValue({"select sum(-amount) from ?", shares}), -shares.sum(amount));
}

TEST_F(QueryTest, ResultsKeepTheirColumns)
{
    // The two rows put letters outside ASCII, a time and a flag beside columns left blank, so that
    // both filled and empty cells are compared.
    post("Müller’s", -0.5_d, {{tran::trandt, today}, {tran::is_offset, true}, {tran::mtime, clock.now()}});
    post("", 12, {{tran::uprice, 1.2345678_d}, {tran::desc, "it's ?"}});
    const Cursor stored = session.select(tran::table);
    // The nested select makes the columns pass through a result that is not the table itself, and
    // the schema must still be the stored one.
    const Cursor asked = session.query({"select * from (select * from tran)"});
    ASSERT_EQ(asked.schema(), stored.schema());
    for (int row = 0; row < 2; ++row) {
        for (const Field& field : stored.schema().fields())
            EXPECT_EQ(asked[row].value(field), stored[row].value(field)) << field.name;
    }

    // The question mark inside the quoted text is not a place for a parameter; only the last one
    // is, and its empty date finds the row whose date was left blank. The column name needs its
    // quotes because desc is a word of SQL.
    EXPECT_THAT(ask({"select _recno from tran where \"desc\" = 'it''s ?' and trandt = ?", QDate()}), ElementsAre("2"));
    // The result of max() is no column of the table, so the query is told that latest is a date.
    EXPECT_THAT(ask(Sql{"select max(trandt) as latest from tran"}.typed({latest})), ElementsAre("07/15/2021"));
    EXPECT_THAT(ask({"select iif(_recno = 1, null, 'x') from tran"}), ElementsAre("", "x"));
    // The second select brings a longer text and a fraction to columns that start with an empty
    // text and a 0; neither may be cut to fit the first row.
    EXPECT_THAT(ask({"select cd, status from tran where _recno = 1 union all select 'longer', 12.5"}),
                ElementsAre("|0", "longer|12.50"));
}

TEST_F(QueryTest, OrderIsByCodeAndOtherwiseThatOfTheRecords)
{
    addVendor("V2");
    addVendor("V1");
    for (int round = 0; round < 50; ++round) {
        // The ids go round in threes: b has 1, 4, 7, V1 has 2, 5, 8 and V2 has 3, 6, 9.
        for (const char* reference : {"b", "V1", "V2"}) post(reference, 1);
    }
    Cursor sorted = session.query({"select reference, tran_id from tran"});
    // The ids are compared too, so rows with the same reference must come in the same order from
    // both.
    EXPECT_EQ(ask({"select reference, tran_id from tran order by reference desc"}),
              textsOf(sorted.sortBy({{tran::reference, true}})));
    // The rows follow the postings, not the vendors, though V2 was added first; b has no vendor,
    // hence 2, 3 and 5.
    EXPECT_THAT(ask({"select tran_id from tran t join vendor v on v.number = t.reference where v.comp = '01' limit 3"}),
                ElementsAre("2", "3", "5"));
    // The result of substr is no longer the column, so the collation is named; the bare column
    // below ignores the trailing blank without it.
    EXPECT_EQ(session.queryValue({"select count(*) from tran where substr(reference, 1, 3) = 'V1 ' collate codes"}),
              50);
    EXPECT_EQ(session.queryValue({"select count(*) from tran where reference = 'V1 '"}), 50);
}

// Compared pair by pair, each of these would run for hours.
TEST_F(QueryTest, JoinsOnUntaggedColumnsAreNotQuadratic)
{
    constexpr int count = 20'000;
    Cursor rows({serial, code, amount});
    for (int number = 0; number < count; ++number)
        rows.append()
            .set(serial, number)
            .set(code, QString::number(number / 2))
            .set(amount, Decimal::fromUnits(number, 2));
    // The same rows serve as a table and, as a parameter, as a cursor, so joins within and between
    // both kinds are tried.
    saveCursor(rows, session, "WORK");

    const auto countOf = [&](const Sql& from) { return session.queryValue(Sql{"select count(*) from"} + from); };
    // Each row meets itself and its twin.
    EXPECT_EQ(countOf({"? a join work b on b.code = a.code", rows}), 2 * count);
    // The rows with serials 0 to 9 are kept out of b, so exactly ten rows of a find no partner.
    EXPECT_EQ(countOf({"work a left join ? b on b.amount = a.amount and b.serial > 9 where b.code is null", rows}), 10);
    // Only the first of two twins has a later one.
    EXPECT_EQ(countOf({"work a where exists (select 1 from work b where b.code = a.code and b.serial > a.serial)"}),
              count / 2);
    EXPECT_EQ(countOf({"work a, ? b, work c where c.serial = a.serial and b.serial = c.serial", rows}), count);
    EXPECT_EQ(countOf({"work a join (select code, sum(amount) from work group by 1) b on b.code = a.code"}), count);
}

// A table without tags keeps a map of a column that it is searched by again and again; it must never give an
// answer that a pass over the rows would not.
TEST_F(QueryTest, SeeksOnAnUntaggedColumnSeeEveryChangeOfItsRows)
{
    for (const char* enumb : {"00001", "00002", "00001", "00003"}) addRow(payhrs::table, {{payhrs::enumb, enumb}});
    // Enough others that seeking a few rows beats a pass.
    for (int other = 0; other < 60; ++other) addRow(payhrs::table, {{payhrs::enumb, QString::number(10'000 + other)}});
    // Counts by a plain pass first and then asks in two ways, three times over, because a map that
    // is kept only after repeated searches would not be reached by the first. The date condition
    // holds for blank dates as well and so removes nothing.
    const auto expectFound = [&](const QString& enumb, int count) {
        int passed = 0;
        session.table(payhrs::table).scan([&](const Record& row) { passed += row[payhrs::enumb] == enumb; });
        EXPECT_EQ(passed, count) << qPrintable(enumb);
        const Sql asked{"select count(*) from payhrs where enumb = ? and upd_date >= ?", enumb, QDate()};
        for (int time = 0; time < 3; ++time) {
            EXPECT_EQ(session.queryValue(asked), count) << qPrintable(enumb);
            EXPECT_EQ(session.count(payhrs::table, payhrs::enumb == enumb && payhrs::upd_date >= QDate()), count);
        }
    };
    expectFound("00001", 2);
    // Asks for a value before it exists; row 1 takes it at the end of the test, when a remembered
    // empty answer would be wrong.
    expectFound("00004", 0);

    Table rows = session.table(payhrs::table);
    rows.append(rows.blank().set(payhrs::enumb, "00001"));
    expectFound("00001", 3);
    {
        // Not committed: inside the block row 2 counts as 00001, and after it the row must be
        // found under 00002 again.
        Transaction changing{session};
        Record second = rows.read(2);
        rows.update(second.set(payhrs::enumb, "00001"));
        expectFound("00001", 4);
        expectFound("00002", 0);
    }
    expectFound("00001", 3);
    expectFound("00002", 1);

    // Rewritten in place by another workstation: the file keeps its size.
    const auto other = otherWorkstation();
    Table theirs = other->session.table(payhrs::table);
    Record first = theirs.read(1);
    theirs.update(first.set(payhrs::enumb, "00004"));
    // Row 1 has left, which leaves row 3 and the appended one.
    expectFound("00001", 2);
    expectFound("00004", 1);
}

TEST_F(QueryTest, FailuresKeepTheirKind)
{
    EXPECT_THROW(ask({"select * from nowhere"}), TableError);
    EXPECT_THROW(ask({"select ? from tran", Sql::name("nothing")}), Error);
    // Two places but a single value.
    EXPECT_THROW(ask({"select ?, ?", 1}), Error);
    EXPECT_THROW(ask({"create table more(a)"}), Error);
}

TEST_F(QueryTest, BytesThatAreNoValueStopEveryWayOfReadingAndBlanksReadAsZero)
{
    for (const Decimal& sum : {10_d, 20_d, 30_d})
        post("A", sum, {{tran::trandt, QDate(2021, 6, 1)}, {tran::is_offset, true}});
    const Table tran = session.table(tran::table);
    const Schema& schema = tran.schema();
    // Overwrites one column of row 2 in the file itself, past all checks. The bytes are filled up
    // with blanks to the column's width, so an empty text makes the cell blank. The file is closed
    // when the lambda ends, before anything is read again.
    const auto damage = [&](const AnyColumn& column, const QByteArray& bytes) {
        const Field& field = schema.at(column);
        QFile file(tran.path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 header = 32 + 32 * qint64(schema.fields().size()) + 1 + 263;
        // Adding one row size to the header skips row 1.
        file.seek(header + schema.rowSize() + field.offset);
        file.write(bytes.leftJustified(field.width, ' '));
    };
    // The order matters to the condition in the loop below: ways 0 to 2 read the amount, 3 the
    // date, 4 the flag and 5 all three.
    const std::vector<std::function<void()>> readings{
        [&] { session.queryValue({"select sum(gltranamt) from tran"}); },
        [&] { session.query({"select reference from tran where gltranamt > 15"}); },
        [&] { session.select(tran::table, tran::gltranamt > 15); },
        [&] { session.select(tran::table, tran::trandt >= QDate(2021, 6, 1)); },
        [&] { session.select(tran::table, tran::is_offset == true); },
        [&] {
            (void)tran.read(2)[tran::gltranamt], (void)tran.read(2)[tran::trandt], (void)tran.read(2)[tran::is_offset];
        },
    };
    for (const auto& [column, bytes] : std::vector<std::pair<AnyColumn, QByteArray>>{
             {tran::gltranamt, "ABC"},
             {tran::gltranamt, "**"},
             {tran::gltranamt, "999999999999999"},  // More digits than the column has room for before its point.
             {tran::trandt, "20210230"},
             {tran::is_offset, "1"}}) {
        damage(column, bytes);
        // Makes the session open the damaged file afresh.
        session.closeTables();
        for (size_t way = 0; way < readings.size(); ++way) {
            SCOPED_TRACE(column.qname().toStdString() + " read the " + std::to_string(way) + "th way");
            // A reading has to fail exactly when it touches the damaged column; the other
            // combinations are passed over.
            if (way == 5 || (column.name == "gltranamt" ? way < 3 : column.name == "trandt" ? way == 3 : way == 4)) {
                EXPECT_THAT(readings[way], testing::ThrowsMessage<TableError>(testing::AllOf(
                                               testing::HasSubstr("TRAN.DBF' is damaged: row 2 holds"),
                                               testing::HasSubstr(column.qname().toUpper().toStdString()))));
            }
        }
        // Blanks the cell before the next case, so that the next message can only come from the
        // next damage. After the loop all three cells of row 2 are blank.
        damage(column, "");
        session.closeTables();
    }
    // Only 10 and 30 are left, the blank amount counting as zero.
    EXPECT_EQ(session.queryValue({"select sum(gltranamt) from tran"}), 40_d);
    EXPECT_EQ(tran.read(2)[tran::trandt], QDate());
}

TEST_F(QueryTest, SeesItsOwnTransactionAndNobodyElseDoes)
{
    const auto other = otherWorkstation();
    Transaction posting{session};
    post("A", 1);
    EXPECT_EQ(session.queryValue({"select count(*) from tran where reference = 'A'"}), 1);
    // Nothing is committed, so the other workstation must not see the posting.
    EXPECT_EQ(other->session.queryValue({"select count(*) from tran"}), 0);
}

TEST_F(QueryTest, ACursorIsIndexedSavedAndLoaded)
{
    // The last two names agree in their first ten characters, so in a file with short names they
    // need different ones; the query at the end finds the memo as balance_b2.
    Cursor rows({code, amount, Field("balance_before", FieldType::Integer), Field("balance_beyond", FieldType::Memo)});
    rows.append().set(code, "B").set(amount, -1234.5_d).setValue("balance_beyond", "A note").setDeleted(true);
    rows.append().set(code, "A long code").set(amount, 0.0000000001_d).setValue("balance_before", 7);
    rows.append().set(code, "B").set(amount, 3);

    const CursorIndex index(rows, {code, {amount, true}});
    // By code and then by falling amount: the long code, B with 3, and B with -1234.5.
    EXPECT_THAT(index.order(), ElementsAre(1, 2, 0));
    // The search gives only the first column of the index and ignores the trailing blank.
    EXPECT_THAT(index.findAll({"B "}), ElementsAre(2, 0));
    EXPECT_EQ(index.find({"B", -1234.50_d}), 0);
    // A code is compared whole, so "A" does not find the longer one that begins with it.
    EXPECT_FALSE(index.find({"A"}));

    const Cursor loaded = loadCursor(saveCursor(rows, session, "KEPT"));
    EXPECT_THAT(textsOf(loaded),
                ElementsAre("B|-1234.5000000000|0|A note", "A long code|0.0000000001|7|", "B|3.0000000000|0|"));
    EXPECT_TRUE(loaded[0].isDeleted());
    // Records are numbered from 1 in SQL, while the cursor's first row is 0.
    EXPECT_THAT(ask({"select _recno from kept where balance_b2 = 'A note' and _deleted"}), ElementsAre("1"));
}

}  // namespace
}  // namespace talvo
