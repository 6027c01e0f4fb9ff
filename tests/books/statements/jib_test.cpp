/*
 * Checks the sanity report, the deck check and the suspense summary against small books. The
 * fixture gives one unit, A, held wholly by owner 10001, and a filter for March 2021; a test adds
 * interests, postings or history rows and compares what comes back. A deck that does not add up
 * raises a question, so its answer is queued before the check runs.
 */
#include "books/mods/m_jib.h"
#include "catalogue/jibhist.h"
#include "support/test_books.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

namespace talvo {
namespace {

using testing::ElementsAre;

class JibTest : public BooksTest {
public:
    JibTest()
    {
        addUnit("A");
        addOwner("10001");
        addInterest("10001", "A", ownerType::working, 1, 1);
    }

    /// The failure lines, without their padding.
    QStringList failures(const QString& type)
    {
        // The type stays in the filter, so later calls that pass march use it too.
        march.typReport = type;
        QStringList lines = jib.sanity(march).page.filter(QRegularExpression("^     01 "));
        for (QString& line : lines) line = line.simplified();
        return lines;
    }

    JIB jib{session};
    SanityFilter march{.comp = "01", .begDate = {2021, 3, 1}, .endDate = {2021, 3, 31}};
};

TEST_F(JibTest, SanityNamesMissingMastersOnceAndUndatedSuspenseEachTime)
{
    EXPECT_TRUE(jib.sanity(march).isOk());
    for (const char* unit : {"A", "B<"}) addInterest("10002", unit, ownerType::royalty, 0, 0, {{doi::suspense, "Y"}});
    addInterest("10001", "B<", ownerType::working, 1, 1);
    // Code 2 comes for both suspended interests of 10002, code 3 for the first alone, though the
    // owner record is missing for both. The page escapes the < of the unit.
    EXPECT_THAT(failures("B"),
                ElementsAre("01 10002 A R 2", "01 10002 A R 3", "01 10002 B&lt; R 2", "01 10001 B&lt; W 4"));
    EXPECT_FALSE(jib.sanity(march).wasDoubleUpdateFailure);
    EXPECT_EQ(jib.sanity(march).totOwners, 2);
}

TEST_F(JibTest, SanityWarnsOfThePartsOfAPeriodThatWereUpdated)
{
    const auto updated = [this](const QString& type, QDate end) {
        addRow(jibhist::table, {{jibhist::comp, "01"},
                                {jibhist::owner, "10001"},
                                {jibhist::lnumber, "A"},
                                {jibhist::erb, type},
                                {jibhist::san_date, end}});
    };
    updated("B", {2021, 2, 28});
    EXPECT_THAT(failures("B"), ElementsAre());
    // March 1 is the first day of the period and counts. An R update draws no warning in a report
    // of type E, but does in one of type B.
    updated("R", {2021, 3, 1});
    EXPECT_THAT(failures("E"), ElementsAre());
    EXPECT_THAT(failures("B"), ElementsAre("01 10001 A W 03/01/2021 6"));
    updated("B", {2021, 3, 31});
    // The R row of March 1 is still there, yet one line comes, with the later date in both places.
    EXPECT_THAT(failures("B"), ElementsAre("01 10001 A W 03/31/2021 03/31/2021 7"));
    EXPECT_THAT(failures("E"), ElementsAre("01 10001 A W 03/31/2021 5"));
    // Owner 10001 holds a working interest, so with these types its update draws no warning.
    march.ownerTypes = "RO";
    EXPECT_TRUE(jib.sanity(march).isOk());
}

TEST_F(JibTest, DecksMustAddUpInUnitsWithPostingsInThePeriod)
{
    addInterest("10002", "A", ownerType::royalty, 0.125_d);
    // The deck already comes to 1 + 0.125 = 1.125, but A has no posting yet, so it is not listed.
    EXPECT_TRUE(jib.checkDOIPercent(march)->empty());

    addRow(tran::table, {{tran::comp, "01"}, {tran::lease, "A"}, {tran::trandt, march.endDate}});
    // Taken in order, one per check: after No the first returns no list, after Yes the second
    // returns the bad decks.
    dialogs.willAnswer({Answer::No, Answer::Yes});
    EXPECT_FALSE(jib.checkDOIPercent(march));
    march.typReport = statementType::expenses;
    const Cursor bad = *jib.checkDOIPercent(march);
    ASSERT_EQ(bad.size(), 1);
    EXPECT_EQ(bad[0][badDeck::type], "TAX");
    EXPECT_EQ(bad[0][badDeck::percent], 1.125_d);
}

TEST_F(JibTest, DeletedInterestsNeitherSpoilNorMakeUpADeck)
{
    addRow(tran::table, {{tran::comp, "01"}, {tran::lease, "A"}, {tran::trandt, march.endDate}});
    const auto deleteOwner = [this](const QString& owner) {
        session.update(doi::table, doi::owner == owner, [](Record& row) { row.setDeleted(true); });
    };
    // An owner taken out of the unit, whose share the others hold already.
    addInterest("10002", "A", ownerType::royalty, 0.125_d);
    deleteOwner("10002");
    EXPECT_TRUE(jib.checkDOIPercent(march)->empty());

    // An owner taken out whose share nobody was given: an eighth of the unit would go undivided.
    change(doi::table, {{doi::rev[1], 0.875_d}}, doi::owner == "10001");
    // Counted in, this eighth would bring the deck to 0.875 + 0.125 = 1; deleted, it leaves 0.875.
    addInterest("10003", "A", ownerType::royalty, 0.125_d);
    deleteOwner("10003");
    dialogs.willAnswer({Answer::Yes});
    const Cursor bad = *jib.checkDOIPercent(march);
    ASSERT_EQ(bad.size(), 1);
    EXPECT_EQ(bad[0][badDeck::type], "REV");
    EXPECT_EQ(bad[0][badDeck::percent], 0.875_d);
}

TEST_F(JibTest, TheSummaryListsInterestsWithSomethingInSuspense)
{
    EXPECT_TRUE(jib.getReport_NonReleasedSummary(session.select(doi::table), {}).empty());
    // One amount in suspense is enough to list the interest; the condition then picks among the
    // listed ones.
    change(doi::table, {{doi::taxsusltd, 5}});
    const Cursor interests = session.select(doi::table);
    EXPECT_EQ(jib.getReport_NonReleasedSummary(interests, doi::comp == "01").size(), 1);
    EXPECT_TRUE(jib.getReport_NonReleasedSummary(interests, doi::owner == "10002").empty());
}

TEST_F(JibTest, DamagedDigitsOfAnInterestNameTheirFileRowAndColumn)
{
    addInterest("10002", "A", ownerType::royalty, 0.90625_d);
    addRow(tran::table, {{tran::comp, "01"}, {tran::lease, "A"}, {tran::trandt, march.endDate}});
    // Digits that read as a number, but one far larger than the column has room for.
    const Table doi = session.table(doi::table);
    const Field& rev1 = doi.schema().at(doi::rev[1]);
    QFile file(doi.path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Bytes 8 and 9 of a DBF header hold its length, low byte first. The first row starts there,
    // so adding the column's offset lands on REV1 of row 1.
    const int headerSize = qFromLittleEndian<quint16>(file.read(32).constData() + 8);
    ASSERT_TRUE(file.seek(headerSize + rev1.offset));
    file.write(QByteArray(rev1.width, '9'));
    file.close();
    session.closeTables();

    dialogs.willAnswer({Answer::Yes});
    EXPECT_THAT([&] { jib.checkDOIPercent(march); },
                testing::ThrowsMessage<TableError>(testing::AllOf(
                    testing::HasSubstr("DOI.DBF' is damaged: row 1 holds"), testing::HasSubstr("column REV1"))));
}

}  // namespace
}  // namespace talvo
