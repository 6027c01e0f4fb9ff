/*
 * Runs sanWithSus1099 for 2021 on small made-up books and pins which owners it lists, with what
 * amounts and what code. The helpers write an owner's interest, history and postings, check() runs
 * the comparison, and listed() turns its rows into strings to match. An owner passes when the
 * payments on the offset account plus the tax released in the history equal his 1099 revenue. The
 * calls in a test share one session, so a later check() sees all that was added or changed before
 * it. A run also writes to the books: it replaces the SAN1099 table and marks history rows in
 * badconv.
 */
#include "books/mods/m_doi.h"
#include "books/year_end/revenue_checker.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/tran.h"
#include "catalogue/whdinfo.h"
#include "support/test_books.h"

#include <QFile>

#include <sys/stat.h>

namespace talvo {
namespace {

class RevenueCheckerTest : public BooksTest {
protected:
    RevenueCheckerTest()
    {
        addUnit("WELL1");
        addUnit("WELL2");
    }

    /// An owner paid through the statement update: revenue and tax in the history, the check on the offset account.
    void addPaidOwner(const QString& owner, const Decimal& revenue, const Decimal& tax, const QString& unit = "WELL1")
    {
        // Lets a test give the same owner a second unit without adding his master record twice.
        if (!session.locate(cust::table, cust::number == owner)) addOwner(owner);
        addInterest(owner, unit, ownerType::royalty, 0.1_d);
        // Tax is stored negative and the posting is net of it. For 1000 with 70 of tax the history
        // holds 1000 and -70, the account gets 930, and the check arrives at 930 + 70 = 1000.
        addHistory(owner, unit, {{jibhist::rev, revenue}, {jibhist::tax, -tax}});
        addPosting(owner, "CK#0000001001 RV " + owner, side::debit, revenue - tax);
    }

    // The default day lies inside the checked year; pass a day of another year for a row that must
    // not count.
    void addHistory(const QString& owner, const QString& unit, const Values& values, QDate day = {2021, 3, 31})
    {
        Values all{{jibhist::comp, "01"},    {jibhist::owner, owner}, {jibhist::lnumber, unit},
                   {jibhist::upd_date, day}, {jibhist::erb, "B"},     {jibhist::stamp, "S" + owner + unit}};
        // The caller's values go last so that they override the defaults: a suspense row passes
        // its own erb and stamp, and is later found by that stamp.
        all.insert(all.end(), values.begin(), values.end());
        addRow(jibhist::table, all);
    }

    // The default account is the one check() asks for, so a posting counts as a payment only if
    // its account is left alone and its description and side qualify.
    void addPosting(const QString& owner, const QString& desc, const QString& cd, const Decimal& amount,
                    const QString& glnum = "76330")
    {
        addRow(tran::table, {{tran::tran_id, ++postings_},
                             {tran::comp, "01"},
                             {tran::glnum, glnum},
                             {tran::reference, owner},
                             {tran::typ, "O"},
                             {tran::cd, cd},
                             {tran::gltranamt, amount},
                             {tran::desc, desc},
                             {tran::trandt, QDate(2021, 4, 10)},
                             {tran::tran_code, 1}});
    }

    RevenueCheckResult check(const QString& gl = "76330")
    {
        return sanWithSus1099(session, {.comp = "01", .revenueGl = gl, .year = 2021});
    }

    // One string for each row: owner, 1099 revenue, amount paid, code, and the unit only where
    // fcurz is set. The cases below expect code 1 after an adjusted interest, 2 for a difference
    // equal to converted suspense, 3 where such suspense exists but does not match, and 4 where
    // none of these applies.
    static QStringList listed(const RevenueCheckResult& result)
    {
        QStringList rows;
        for (const Record& row : result.curRep) {
            rows << row[san1099::owner] + " " + row[san1099::doirev].toString(2) + " " +
                        row[san1099::tranrev1].toString(2) + " " + row[san1099::fcode] +
                        (row[san1099::fcurz] ? " " + row[san1099::bcunit] : QString());
        }
        return rows;
    }

    // Reads the mark as the last check() left it, so call it after the run. The stamp has to be
    // unique among the rows of the test.
    QString badconvOf(const QString& stamp)
    {
        return session.locate(jibhist::table, jibhist::stamp == stamp).value()[jibhist::badconv];
    }

    // Raised before each use, so the first posting gets id 1 and no two in a test share one.
    int postings_ = 0;
};

TEST_F(RevenueCheckerTest, AnOwnerPaidInFullPassesAndAnAdjustmentIsListedWithItsCode)
{
    addPaidOwner("10001", 1000, 70);
    RevenueCheckResult result = check();
    EXPECT_TRUE(result.curRep.empty());
    EXPECT_EQ(result.gowncount, 1);

    DOI interests(session);
    const Record before = interests.calcJibValues({.comp = "01", .date = today}).interests[0];
    // Only the year-to-date revenue differs between the two records, so 1250 now stands against
    // the 1000 accounted for and the owner is listed.
    interests.adjustValues({.comp = "01", .owner = "10001", .lnumber = "WELL1", .upd_date = {2021, 12, 31}}, before,
                           Record(before).set(doi::grevrelytd, 1250));
    result = check();
    EXPECT_THAT(listed(result), testing::ElementsAre("10001 1250.00 1000.00 1"));
    EXPECT_EQ(result.gowncount, 1);
    // The table of the run stays in the books, without the reasons.
    std::vector<Record> stored;
    session.table("SAN1099").scan([&](const Record& row) { stored.push_back(row); });
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_TRUE(stored[0][san1099::fcode].isEmpty());
}

TEST_F(RevenueCheckerTest, TheTableOfTheRunIsReplacedWholeAndOneThatTheUserMayNotWriteIsLeftAsItWas)
{
    addPaidOwner("10001", 1000, 70);
    check();
    const QString stored = dataPath() + "/SAN1099.DBF";
    // Opens the file by path at each call, so it also sees a file put in place of the old one. A
    // failed read gives an empty array, which is why the first copy is asserted not to be empty:
    // two failed reads would compare equal.
    const auto bytes = [&] {
        QFile file(stored);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray earlier = bytes();
    ASSERT_FALSE(earlier.isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(stored).constData(), 0444), 0);
    // A second owner makes the next table differ from the stored one; without him an unchanged
    // file would not show whether it had been replaced.
    addPaidOwner("10002", 500, 35);
    try {
        check();
        ADD_FAILURE() << "the table was replaced";
    } catch (const Error& refused) {
        EXPECT_THAT(refused.message().toStdString(), testing::HasSubstr("is read-only for this user"));
    }
    EXPECT_EQ(bytes(), earlier);

    // Gives write permission back, with a mode whose survival through the replacement is checked
    // below.
    ASSERT_EQ(::chmod(QFile::encodeName(stored).constData(), 0640), 0);
    check();
    EXPECT_NE(bytes(), earlier);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(stored).constData(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0640);
}

TEST_F(RevenueCheckerTest, CountsOnlyThePayingRowsOfTheOffsetAccount)
{
    addPaidOwner("10001", 500, 0);
    addPosting("10001", "Rev To Min Chk Whd", side::debit, 40);               // a transfer, not a payment
    addPosting("10001", "Negative Net Revenue", side::credit, 15);            // counts, as a credit
    addPosting("10001", "CK#0000001002 RV 10001", side::debit, 15, "10100");  // another account
    addPaidOwner("20001", 300, 30);
    addPosting("20001", "CK#0000001003 Voided", side::credit, 270);
    addPaidOwner("99991", 800, 0);  // the operator's own
    const RevenueCheckResult result = check();
    // For 10001 the 500 paid less the 15 credited leaves 485. For 20001 the void cancels the 270
    // paid, leaving only the 30 of tax.
    EXPECT_THAT(listed(result), testing::ElementsAre("10001 500.00 485.00 4", "20001 300.00 30.00 4"));
    EXPECT_TRUE(result.curRep[0][san1099::hadnegrev]);
    EXPECT_EQ(result.gowncount, 2);

    // With no account nothing was paid: the released tax alone stands against the revenue.
    EXPECT_THAT(listed(check("")), testing::ElementsAre("10001 500.00 0.00 4", "20001 300.00 30.00 4"));
}

TEST_F(RevenueCheckerTest, OwnersHeldAtTheEndOfTheYearAreNotChecked)
{
    addPaidOwner("10001", 500, 0);
    addPosting("10001", "CK#0000001009 RV 10001", side::debit, 1);  // a cent-exact difference would list it
    // Both stub dates get the same day; only strandate is moved later, and that alone brings the
    // owner back into the check.
    const auto held = [&](const QString& owner, QDate stub, const QString& netting, const Decimal& amount) {
        addRow(whdinfo::table, {{whdinfo::scomp, "01"},
                                {whdinfo::sowner, owner},
                                {whdinfo::sunit, "WELL1"},
                                {whdinfo::strandate, stub},
                                {whdinfo::swhddate, stub},
                                {whdinfo::swhold, "Y"},
                                {whdinfo::stype, "3"},
                                {whdinfo::snetout, netting},
                                {whdinfo::sclass, "R"},
                                {whdinfo::sosamount, amount}});
    };
    // He is paid 501 against 500, so an empty list can only come from the amount held at the end
    // of the year.
    held("10001", {2021, 11, 30}, "C", 20);
    EXPECT_TRUE(check().curRep.empty());

    // Held only from a stub of the next year, the owner was paid out at the end of this one.
    change(whdinfo::table, {{whdinfo::strandate, QDate(2022, 1, 31)}});
    EXPECT_THAT(listed(check()), testing::ElementsAre("10001 500.00 501.00 4"));
    EXPECT_EQ(session.locate(cust::table, cust::number == "10001").value()[cust::minwthytd], Decimal());

    // A later stub that the held total never took (a unit that came to less than nothing for an owner netted unit
    // by unit) is not taken off it either, so it cannot hide the owner.
    held("10001", {2022, 1, 31}, "E", -5);
    EXPECT_THAT(listed(check()), testing::ElementsAre("10001 500.00 501.00 4"));
}

TEST_F(RevenueCheckerTest, ConvertedSuspenseExplainsADifferenceToTheCent)
{
    change(install::table, {{install::convdate, QDate(2021, 2, 1)}});
    addPaidOwner("10001", 1000, 0);
    // Neither this 200 nor the 5 held in 2020 may enter the 2021 revenue, which stays at 1085.
    addHistory("10001", "WELL1", {{jibhist::rev, 200}}, {2020, 12, 7});  // released the year before
    // Converted suspense, with released twins of the same day: one with revenue, one without.
    addHistory("10001", "WELL1",
               {{jibhist::suspense, Suspense::Held},
                {jibhist::erb, ""},
                {jibhist::fedtax, 60},
                {jibhist::stamp, "Z1"},
                {jibhist::badconv, "Q"}},
               {2021, 3, 31});
    // Its twin of the same unit and day, T2, has no revenue, so this row ends as "Q" and its 25
    // goes to bcamount1. Z1 has a twin with 1000 and ends as "Z", with its 60 in bcamount.
    addHistory("10001", "WELL2",
               {{jibhist::suspense, Suspense::Held}, {jibhist::erb, ""}, {jibhist::fedtax, 25}, {jibhist::stamp, "Z2"}},
               {2021, 5, 31});
    addInterest("10001", "WELL2", ownerType::royalty, 0.1_d);
    addHistory("10001", "WELL2", {{jibhist::rev, 0}, {jibhist::stamp, "T2"}}, {2021, 5, 31});
    // Starts with a mark to show that the run clears one on a row from before the year.
    addHistory("10001", "WELL1",
               {{jibhist::suspense, Suspense::Held},
                {jibhist::erb, ""},
                {jibhist::fedtax, 5},
                {jibhist::stamp, "OLD"},
                {jibhist::badconv, "Z"}},
               {2020, 3, 31});

    // The owner's 1099 revenue is 1000 + 60 + 25 (suspense rows of the year count their fedtax).
    RevenueCheckResult result = check();
    EXPECT_EQ(badconvOf("Z1"), "Z");
    EXPECT_EQ(badconvOf("Z2"), "Q");
    EXPECT_EQ(badconvOf("OLD"), "");
    ASSERT_EQ(result.curRep.size(), 1);
    EXPECT_EQ(result.curRep[0][san1099::bcamount], Decimal(60));
    EXPECT_EQ(result.curRep[0][san1099::bcamount1], Decimal(25));
    // The difference is 85, not the 60 of the "Z" row, so the code is 3.
    EXPECT_THAT(listed(result), testing::ElementsAre("10001 1085.00 1000.00 3"));

    // Paid the 25 of the explained row, the rest is the converted row's to the cent.
    addPosting("10001", "CK#0000001004 RV 10001", side::debit, 25);
    result = check();
    // 1085 - 1025 leaves exactly 60, so the code becomes 2 and a second row names the unit of the
    // converted suspense. The owner still counts once.
    EXPECT_THAT(listed(result), testing::ElementsAre("10001 1085.00 1025.00 3", "10001 0.00 0.00 2 WELL1"));
    EXPECT_EQ(result.gowncount, 1);
    // Running again changes nothing.
    EXPECT_THAT(listed(check()), testing::ElementsAreArray(listed(result)));
}

}  // namespace
}  // namespace talvo
