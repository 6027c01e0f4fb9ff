// One well and three owners, from the postings to the checks and the ledger.
#include "books/ledger/trade_invoice.h"
#include "books/mods/m_customers.h"
#include "books/statements/update_backup.h"
#include "catalogue/bank.h"
#include "catalogue/jibrec.h"
#include "catalogue/revstub.h"
#include "months.h"

namespace talvo {
namespace {

using namespace revtotal;
using testing::ElementsAre;

// Revenue is divided 0.25 + 0.375 + 0.375 and expenses 0.5 + 0.5, so each side adds up to the
// whole well. The royalty bears no expenses, and of the two equal working interests only 10002 has
// them netted against revenue. The tests share these owners and expect figures worked out from
// enterMonth.
struct MarchTest : MonthsTest {
    MarchTest()
    {
        addUnit("WELL1");
        addOwner("10001", {{cust::netout, netting::none}});
        addOwner("10002", {{cust::netout, netting::combined}});
        addOwner("10003", {{cust::netout, netting::none}});
        addInterest("10001", "WELL1", ownerType::royalty, 0.25_d);
        addInterest("10002", "WELL1", ownerType::working, 0.375_d, 0.5_d);
        addInterest("10003", "WELL1", ownerType::working, 0.375_d, 0.5_d);
        enterMonth();
    }

    // The amounts are chosen so that shares end in part cents. 1000.20 x 0.375 = 375.075 becomes
    // 375.08, and the three owners together get 1000.21, a cent more than was posted.
    void enterMonth()
    {
        post("WELL1", oil, 1000.20_d);
        post("WELL1", severance, -70.18_d);
        post("WELL1", pumping, -300.01_d);
    }

    // Called after the first update and again after a restore, so it must hold for both. The
    // debits equal the net revenue, 232.50 + 348.76 + 348.76 = 930.02, plus the expenses charged,
    // 2 x 150.01 = 300.02.
    void expectPosted(const Cursor& legs)
    {
        EXPECT_EQ(legs.size(), 12);
        EXPECT_EQ(legs.where(tran::cd == side::debit).sum(tran::gltranamt), 1230.04_d);
        EXPECT_EQ(balanceOf(legs), 0);
        // The second check is what netting leaves to 10002: 348.76 - 150.01 = 198.75.
        EXPECT_THAT(show(bank::table, {bank::chknum, bank::gltranamt}, bank::b_fk_tran > 0),
                    ElementsAre("3000 232.50", "3001 198.75", "3002 348.76"));
        // The invoice of 10002 is settled by netting and drops out at zero, which leaves that of
        // 10003 open.
        const Cursor open = Customers(session).getArBalances({}).where(view::invbal != 0);
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open[0][tran::docnum], "JIB103102");
        EXPECT_EQ(open[0][view::invbal], 150.01_d);
    }
};

TEST_F(MarchTest, DividesTheWellAmongItsOwners)
{
    const QString text = plain(runStatements());
    // For a working interest, 375.08 - 26.32 = 348.76. The unit row of 10002 still shows this
    // figure, and the 150.01 comes off only in the row of owner totals. Zero and empty columns are
    // left out of the text, so 10001 shows neither expenses nor an invoice.
    EXPECT_THAT(show(revtotal::table, {rowner, runit, rostotrev, rostottax, rostotexp, rinvnum, rcheckamt, nettedout,
                                       rlname, rcheckdate}),
                ElementsAre("10001 WELL1 250.05 -17.55 232.50 N 03/15/2021 03/31/2021",
                            "10001 N 250.05 -17.55 232.50 N OWNER TOTALS 03/31/2021",
                            "10002 WELL1 375.08 -26.32 -150.01 JIB103101 348.76 C 03/15/2021 03/31/2021",
                            "10002 N 375.08 -26.32 -150.01 198.75 C OWNER TOTALS 03/31/2021",
                            "10003 WELL1 375.08 -26.32 -150.01 JIB103102 348.76 N 03/15/2021 03/31/2021",
                            "10003 N 375.08 -26.32 -150.01 348.76 N OWNER TOTALS 03/31/2021", "B WRO",
                            "ZZZZZ ZZZZZZZZ 03/31/2021 1:05pm"));
    EXPECT_THAT(
        show(revstub::table, {revstub::stype, revstub::samount, revstub::sosamount}, revstub::sowner == "10002"),
        ElementsAre("3 1000.20 375.08", "5 -70.18 -26.32", "7 -300.01 -150.01"));
    EXPECT_EQ(rows(jibrec::table).size(), 3u);

    for (const char* expected : {"Total Amount You Receive 232.50 ", "Total Amount You Receive 198.75 ",
                                 "Invoice: JIB103101 Total Expenses This Unit -300.01 -150.01 Amount You Receive",
                                 "Total Amount You Receive 348.76 Total Amount You Owe 150.01"})
        EXPECT_TRUE(text.contains(expected)) << expected;
}

TEST_F(MarchTest, PostsTakesBackAndPostsAgain)
{
    runStatements();
    printChecks();
    expectPosted(update());

    // The callback agrees to the restore. Neither statements nor checks are run again before the
    // second update, so the restore has to bring back what the update reads, check numbers
    // included.
    ASSERT_TRUE(restoreUpdateBackup(session, [](const RunTrailer&) { return true; }));
    // The month's three postings as they stood before the update, six ledger rows in all.
    EXPECT_EQ(session.count(tran::table, tran::tran_id > 0), 6);
    EXPECT_EQ(session.count(bank::table, bank::b_fk_tran > 0), 0);
    expectPosted(update());
}

TEST_F(MarchTest, HoldsASmallCheckUntilItReachesTheMinimum)
{
    // The 232.50 due to 10001 is below this minimum of 250, so March pays that owner no cash.
    change(cust::table, {{cust::minckamt, 250}}, cust::number == "10001");
    EXPECT_TRUE(plain(runStatements()).contains("Minimum Check Withholding 232.50"));
    printChecks();
    const Condition paid = tran::reference == "10001" && tran::glnum == cash;
    EXPECT_EQ(balanceOf(update(), paid), 0);

    turnTo({2021, 4, 1});
    enterMonth();
    // April earns another 232.50, and together with the amount held the 465.00 passes the minimum
    // and is paid in one check.
    EXPECT_TRUE(plain(runStatements()).contains("Min Check Withhold Release 232.50 Total Amount You Receive 465.00"));
    printChecks();
    EXPECT_EQ(balanceOf(update(), paid), -465);
}

TEST_F(MonthsTest, AMonthWhoseShareDoesNotFitTheOwnerHistoryIsRefusedBeforeItsChecksPrint)
{
    // Half of March's sales of 100,000.00 less a sale taken back of 2,500,000.00: -1,200,000.00 for each owner, past
    // the -999,999.99 that the owner history holds.
    addUnit("WELL9");
    for (const char* owner : {"20001", "20002"}) {
        addOwner(owner, {{cust::netout, netting::none}});
        addInterest(owner, "WELL9", ownerType::working, 0.5_d, 0.5_d);
    }
    post("WELL9", oil, 100'000);
    post("WELL9", oil, -2'500'000);
    // An empty result stands for a run that was refused. The message must name both owners at
    // once, so that the user need not run again to find the second.
    EXPECT_EQ(runStatements(), QString());
    const QStringList shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join('\n'));
    for (const char* line :
         {"The statements were not stored, and no check can be printed for them",
          "Owner 20001, unit WELL9: -1,200,000.00 in REV of the owner history, which holds no less than -999,999.99.",
          "Owner 20002, unit WELL9: -1,200,000.00 in REV"})
        EXPECT_THAT(shown[0].toStdString(), testing::HasSubstr(line));
    // Nothing may stay behind in the totals, as the checks are printed from them.
    EXPECT_EQ(session.table(revtotal::table).count(), 0);
}

// The update stores the working interests' share of each posting in N(11,2): a sale of 110,000,000.00 among twelve
// working interests of 0.08 is 105,600,000.00 of it, while each owner's 8,800,000.00 fits his history.
TEST_F(MonthsTest, AMonthWithAPostingWhoseShareDoesNotFitItsFieldIsRefusedBeforeItsChecksPrint)
{
    addUnit("WELL8");
    // Twelve are needed to pass the limit: eleven would come to 110,000,000 x 0.88 =
    // 96,800,000.00, which the field still holds.
    for (int n = 1; n <= 12; ++n) {
        const QString owner = QString::number(30000 + n);
        addOwner(owner, {{cust::netout, netting::none}});
        addInterest(owner, "WELL8", ownerType::working, 0.08_d, 0.08_d);
    }
    post("WELL8", oil, 110'000'000);
    EXPECT_EQ(runStatements(), QString());
    const QStringList shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join('\n'));
    // The text is matched in one piece from the opening to the blank line after the posting, so a
    // complaint about an owner's history could not stand in front of it.
    EXPECT_THAT(shown[0].toStdString(),
                testing::HasSubstr("The statements were not stored, and no check can be printed for them: the update "
                                   "would have to write figures past the limits of their fields.\n\nUnit WELL8, the "
                                   "posting of 110,000,000.00 to " +
                                   oil.toStdString() +
                                   " on 03/15/2021: 105,600,000.00 in WI_AMT of the ledger, which holds no more than "
                                   "99,999,999.99.\n\n"));
    EXPECT_EQ(session.table(revtotal::table).count(), 0);
}

}  // namespace
}  // namespace talvo
