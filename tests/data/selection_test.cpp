/*
 * Tests how conditions choose rows, and that the shortcuts through tags change nothing in the
 * answer. SelectionTest fills the ledger with 400 random postings and builds random conditions;
 * plainlyMatches works out each one node by node, and scan, select, where and both kinds of query
 * must agree with it. Other tests look at the candidates a TagSearch gives, at updates that alter
 * the column they search by, at an index that contradicts its table, and at conditions built from
 * report parameters. The random numbers start from a fixed seed, so a failing round comes back on
 * the next run.
 */
#include "base/paths.h"
#include "catalogue/doi.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "data/param_object.h"
#include "data/tag_search.h"
#include "support/test_books.h"

#include <QFile>
#include <QtEndian>

#include <random>

namespace talvo {
namespace {

using testing::ElementsAre;

const QDate march(2021, 3, 1);
// Near misses on purpose: they differ by case, by a leading blank, by the kind of apostrophe or by
// one more letter, so a comparison that is too loose or too strict gives other rows.
const QStringList references{"", "A", "A B", "AB", "O'Neil]", "O’Neil", "Öl", "ab", " A"};

/// What a condition means, said as plainly as it can be.
bool plainlyMatches(const Condition& condition, const Record& row)
{
    using Kind = Condition::Node::Kind;
    if (condition.isEmpty()) return true;
    const Condition::Node& node = *condition.node();
    // Works out an operand only when called, so the second one is left alone where the first
    // decides.
    const auto operand = [&](int which) { return plainlyMatches(node.operands[which], row); };
    if (node.kind == Kind::And) return operand(0) && operand(1);
    if (node.kind == Kind::Or) return operand(0) || operand(1);
    if (node.kind == Kind::Not) return !operand(0);
    // Without a column, only the Deleted node can match a row.
    if (node.column.empty()) return node.kind == Kind::Deleted && row.isDeleted();
    const Value cell = row.value(QString::fromStdString(node.column));
    if (node.kind == Kind::OneOf) return std::ranges::count(node.values, cell) > 0;
    const QString text = node.values[0].text();
    const int order = cell.compare(node.values[0]);
    // The value of the comparison is the index into this list, so the order here must stay that of
    // the Comparison enum. For the two that look at the beginning, a cell shorter than the text is
    // filled with blanks: "A" answers to "A ".
    const bool answers[] = {order == 0,
                            order != 0,
                            order<0, order <= 0, order> 0,
                            order >= 0,
                            padRight(cell.text(), text.size()) == text,
                            padRight(cell.text(), text.size()).toUpper() == text.toUpper(),
                            cell.text().endsWith(text),
                            cell.text().contains(text)};
    return answers[static_cast<int>(node.comparison)];
}

class SelectionTest : public BooksTest {
protected:
    SelectionTest()
    {
        // One transaction for all the rows; without the commit at the end they would be undone
        // with it.
        Transaction filling{session};
        Table ledger = session.table(tran::table);
        for (int id = 1; id <= 400; ++id) {
            Record row = ledger.blank();
            // Every seventh id is negative, so the order of ids differs from that of the records,
            // while the id without its sign is still the record number: record 7 holds -7.
            row.set(tran::tran_id, id % 7 == 0 ? -id : id).set(tran::inv_id, pick(60)).set(tran::is_offset, pick(2));
            row.set(tran::comp, pick(2) ? "01" : "02").set(tran::reference, references[pick(references.size())]);
            // About one posting in twenty has no date, and one in ten is marked deleted.
            row.set(tran::trandt, pick(20) ? march.addDays(pick(60)) : QDate()).setDeleted(pick(10) == 0);
            // One in five keeps a blank amount; the others lie between 0.00 and 0.95 in steps of
            // 0.05.
            if (pick(5)) row.set(tran::gltranamt, Decimal::fromUnits(pick(20) * 5, 2));
            ledger.append(row);
        }
        filling.commit();
    }

    // Gives 0 up to choices - 1, so choices must be more than zero.
    int pick(int choices) { return static_cast<int>(random_() % choices); }

    Condition anyComparison()
    {
        // Half the time this is plain equality, value 0, and otherwise one of the six comparisons
        // that suit numbers and dates.
        const auto ordering = static_cast<Comparison>(pick(2) ? 0 : pick(6));
        switch (pick(10)) {
        case 0: return {"tran_id", ordering, pick(500) - 100};
        // Compares whole numbers with halves as well, from 0.0 to 59.5.
        case 1: return {"inv_id", ordering, Decimal::fromUnits(pick(120) * 5, 1)};
        case 2: return {"trandt", ordering, pick(8) ? march.addDays(pick(60)) : QDate()};
        case 3: return {"gltranamt", ordering, Decimal::fromUnits(pick(20) * 50, 3)};
        // Besides a stored code there is one with a trailing blank, one too short, one too long
        // and one in another script.
        case 4: return {"comp", ordering, QStringList{"01", "02 ", "0", "011", "日"}[pick(5)]};
        case 5: return pick(2) ? tran::is_offset == pick(2) : Condition::deleted();
        case 6: return oneOf(tran::inv_id, {pick(60), pick(60), pick(60)});
        // The two dates are drawn separately, so the range may run backwards and be empty.
        case 7: return within(tran::trandt, march.addDays(pick(30)), march.addDays(pick(30)));
        default:
            // Texts get all ten comparisons, and one search text in four ends in an extra blank.
            return {"reference", static_cast<Comparison>(pick(10)),
                    references[pick(references.size())] + (pick(4) ? "" : " ")};
        }
    }

    Condition anyCondition(int depth)
    {
        // A depth of 0 always gives a single comparison, and each level passes on one less, so the
        // recursion ends. Of six draws two make an or, two an and, one a not.
        switch (depth == 0 ? 0 : pick(6)) {
        case 0: return anyComparison();
        case 1: return !anyCondition(depth - 1);
        case 2:
        case 3: return anyCondition(depth - 1) || anyCondition(depth - 1);
        default: return anyCondition(depth - 1) && anyCondition(depth - 1);
        }
    }

private:
    std::mt19937 random_{2021};
};

std::vector<int> idsOf(const Cursor& postings)
{
    // No two postings share an id, so equal lists mean the same rows in the same order.
    std::vector<int> ids;
    for (const Record& posting : postings) ids.push_back(posting[tran::tran_id]);
    return ids;
}

TEST_F(SelectionTest, EveryWayOfReadingGivesTheSameRowsInRecordOrder)
{
    const Cursor all = session.select(tran::table);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // The depth goes through 0, 1 and 2, the last joining up to four comparisons.
        const Condition condition = anyCondition(round % 3);
        Cursor plain = all;
        plain.removeIf([&](const Record& row) { return !plainlyMatches(condition, row); });
        const std::vector<int> expected = idsOf(plain);

        Cursor scanned(all.schema());
        session.scan(tran::table, condition, [&](const Record& row) { scanned.append(row); });
        // An ASSERT, so the test stops at the first round that differs, with its number in the
        // trace.
        ASSERT_EQ(idsOf(scanned), expected);
        ASSERT_EQ(idsOf(session.select(tran::table, condition)), expected);
        ASSERT_EQ(idsOf(all.where(condition)), expected);
        ASSERT_EQ(idsOf(session.query({"select tran_id from tran where ?", condition})), expected);
        // With the cursor under the name c, the condition's columns have to be put under that name
        // too.
        ASSERT_EQ(idsOf(session.query({"select tran_id from ? c where ?", all, condition.on("c")})), expected);
    }
}

TEST_F(SelectionTest, TagsServeOnlyWhereTheyNarrow)
{
    const TagSearch ledger(session.table(tran::table));
    EXPECT_THAT(*ledger.candidates(tran::tran_id > 0 && tran::tran_id == 9), ElementsAre(9));
    // Candidates are record numbers in rising order, whatever the order of the condition; id -7 is
    // in record 7.
    EXPECT_THAT(*ledger.candidates(tran::tran_id == 9 || tran::tran_id == -7), ElementsAre(7, 9));
    // Three days out of sixty leave about twenty of the 400 rows.
    EXPECT_LT(ledger.candidates(tran::tran_id > 0 && within(tran::trandt, march, march.addDays(2)))->size(), 40U);
    // No candidates at all means that the whole table is to be read: 343 of the 400 ids are
    // positive, so the tag would save little.
    EXPECT_FALSE(ledger.candidates(tran::tran_id > 0));
    // One side of an or that cannot be narrowed spoils the other, since its rows could be
    // anywhere.
    EXPECT_FALSE(ledger.candidates(tran::tran_id == 9 || tran::comp == "01"));

    for (const char* owner : {"10002", "10001"}) {
        // The records are 10002 with WELL1 and WELL2 as 1 and 2, then 10001 with the same as 3 and
        // 4.
        for (const char* unit : {"WELL1", "WELL2"})
            addRow(doi::table, {{doi::comp, "01"}, {doi::owner, owner}, {doi::lnumber, unit}});
    }
    const TagSearch interests(session.table(doi::table));
    EXPECT_THAT(*interests.candidates(doi::comp == "01" && doi::lnumber == "WELL2"), ElementsAre(2, 4));
    EXPECT_THAT(*interests.candidates(doi::comp == "01" && startsWith(doi::owner, "10001")), ElementsAre(3, 4));
}

TEST_F(SelectionTest, AnUpdateMeetsEachRowOnceAndIsUndoneWhole)
{
    const int live = session.count(tran::table, tran::inv_id == 5);
    const auto moveOn = [](Record& row) { row.set(tran::inv_id, row[tran::inv_id] + 100); };
    // A changed row goes from 5 to 105 and then meets the second half of the condition. Met twice,
    // it would end at 205 and be missing from the count below.
    EXPECT_EQ(session.update(tran::table, tran::inv_id == 5 || tran::inv_id == 105, moveOn), live);
    EXPECT_EQ(session.count(tran::table, tran::inv_id == 105), live);

    // Gives all the rows one id, which the unique tag refuses at the second; the first must then
    // be changed back too.
    const auto sameKey = [](Record& row) { row.set(tran::tran_id, 9999); };
    EXPECT_THROW(session.update(tran::table, tran::inv_id == 105, sameKey), TableError);
    EXPECT_FALSE(session.locate(tran::table, tran::tran_id == 9999));
    EXPECT_THROW(session.select(tran::table, vendor::zip == "1"), Error);
}

TEST_F(SelectionTest, ARowThatLacksItsEntrysKeyStopsEveryWayOfReadingThroughTheTag)
{
    // Row 3 gets another id behind the index's back. A search for positive ids walks the tag from its first entries
    // on, gives it up as too long and reads the whole table, holding the rows it walked as it meets them.
    const Field& id = session.table(tran::table).schema().at(tran::tran_id);
    {
        QFile file(pathIn(dataPath(), "TRAN.DBF"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray header = file.read(32);
        // The header itself states its length and that of a row, so the position of row 3 holds
        // whatever columns the table has.
        const int headerSize = qFromLittleEndian<quint16>(header.constData() + 8);
        const int rowSize = qFromLittleEndian<quint16>(header.constData() + 10);
        ASSERT_TRUE(file.seek(headerSize + 2 * rowSize + id.offset));
        QByteArray other(4, '\0');
        qToLittleEndian<qint32>(3000, other.data());
        // The number is written in the form the column has in the file, binary or as digits; the
        // index goes on listing the row under 3.
        file.write(id.type == FieldType::Integer ? other : QByteArray::number(3000).rightJustified(id.width));
    }
    session.closeTables();
    // Each entry reaches row 3 through the tag on tran_id, including one whose visitor changes
    // rows during the scan and one that asks for the old id directly.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"scan", [&] { session.scan(tran::table, tran::tran_id > 0, [](const Record&) {}); }},
        {"scan whose visitor writes",
         [&] {
             Transaction writing{session};
             Table ledger = session.table(tran::table);
             session.scan(tran::table, tran::tran_id > 0, [&](const Record& row) {
                 Record changed = row;
                 ledger.update(changed.set(tran::gltranamt, 1));
             });
         }},
        {"count", [&] { session.count(tran::table, tran::tran_id > 0); }},
        {"locate, which stops at the first row", [&] { session.locate(tran::table, tran::tran_id > 0); }},
        {"select of the row", [&] { session.select(tran::table, tran::tran_id == 3); }},
        {"query",
         [&] {
             session.query({"select count(*) from tran where ?", tran::tran_id > 0});
         }},
    };
    for (const auto& [way, read] : ways) {
        SCOPED_TRACE(way);
        EXPECT_THAT(read, testing::ThrowsMessage<TableError>(testing::HasSubstr("TRAN.CDX' is damaged")));
    }
    // This condition does not search by id, so the table itself still gives all its rows.
    EXPECT_EQ(session.count(tran::table, tran::comp == "01" || tran::comp == "02"), 400);
}

TEST_F(SelectionTest, ReportParametersFilterTheColumnsOfTheirKind)
{
    ParamObject params = getParamObjectX(session);
    EXPECT_EQ(params.date, today);
    // Parameters that are not filled in must not filter.
    EXPECT_TRUE(params.buildWhere().isEmpty());

    params.comp = "01";
    params.begReference = params.endReference = "O'Neil]";
    params.endDate = march.addDays(30);
    const Condition byHand = tran::comp == "01" && tran::reference == "O'Neil]";
    EXPECT_EQ(idsOf(session.query({"select * from tran where ?", params.buildWhere()})),
              idsOf(session.select(tran::table, byHand && tran::trandt <= params.endDate)));
    // The end date is still set, but as TranProd it takes no part, so the count is that of the
    // other two conditions alone.
    EXPECT_EQ(session.count(tran::table, params.as(ParamKind::TranProd).buildWhere()),
              session.count(tran::table, byHand));

    params.begGL = params.begUnit = "1";
    const std::pair<ParamKind, const char*> kinds[] = {{ParamKind::JibHist, "jibhist"},
                                                       {ParamKind::WhdInfo, "whdinfo"},
                                                       {ParamKind::Cust, "cust"},
                                                       {ParamKind::Emp, "emp"}};
    // No rows are needed here: a condition that named a column its table lacks would make the
    // query throw.
    for (const auto& [kind, table] : kinds)
        EXPECT_NO_THROW(session.query({"select 1 from ? where ?", Sql::name(table), params.as(kind).buildWhere()}));
    EXPECT_NO_THROW(
        session.query({"select 1 from unit where ?", UnitParamObject{"1", "1", "1", "1", "1", "1"}.buildWhere()}));
}

}  // namespace
}  // namespace talvo
