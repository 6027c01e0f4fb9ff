/*
 * Builds small runs of operating statements by hand, posts them with the update and compares the
 * books with figures worked out beforehand. The fixture's helpers lay a run row by row: the
 * partners, a row for each unit, a totals row for each owner and last the two closing rows of
 * endRun(). update() posts what is stored, while post() also closes the run, checks the message
 * and moves on to the next month, so that the runs of one test follow each other. balanceOf() and
 * openAR() read the results back from the live postings. A group of tests near the end is about
 * the stored statement's files and links laid at their names.
 */
#include "update_test.h"

#include "books/ledger/op_stamp.h"
#include "books/masters/whd_info.h"
#include "books/statements/statement_files.h"
#include "catalogue/bank.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/install.h"
#include "catalogue/invnum.h"
#include "catalogue/jibhist.h"
#include "catalogue/jibrec.h"
#include "catalogue/statement_options.h"
#include "support/files.h"
#include "support/pdf.h"
#include "support/programs.h"
#include "xbase/files/file.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace talvo {

using namespace revtotal;
using testing::ElementsAre;
using testing::HasSubstr;

// Gives the owner a quarter of each of the units A and B. The terms of 30 days set the due date of
// its invoices: 03/31/2021 leads to 04/30/2021.
void UpdateTest::addPartner(const QString& owner, const QString& netout)
{
    addOwner(owner, {{cust::netout, netout}, {cust::terms, 30}});
    for (const char* unit : {"A", "B"})
        addInterest(owner, unit, ownerType::working, 0.25_d, 0.25_d, {{doi::netoutdoi, "Y"}});
}

// The caller's values go after the defaults, since a later value for a field is meant to replace
// an earlier one. ownerRow() relies on this order, as its rlname takes the place of the date set
// here.
void UpdateTest::unitRow(const QString& owner, const QString& unit, const QString& nettedOut, const Values& values)
{
    Values all{{rcomp, "01"},           {rowner, owner},
               {runit, unit},           {nettedout, nettedOut},
               {hasupdated, "N"},       {rlname, dateText(getBegMonth(monthEnd))},
               {rprodmonth, "03/2021"}, {rcheckdate, dateText(monthEnd)}};
    all.insert(all.end(), values.begin(), values.end());
    addRow(revtotal::table, all);
}

// An owner's totals are a row of the same table with "Y" for the unit. The defaults of unitRow()
// come first, then the two set here, then the caller's, so a test can replace the check number or
// the unit.
void UpdateTest::ownerRow(const QString& owner, const QString& nettedOut, const Values& values)
{
    Values all{{rlname, "OWNER TOTALS"}, {rchecknum, "0000000501"}};
    all.insert(all.end(), values.begin(), values.end());
    unitRow(owner, "Y", nettedOut, all);
}

// Adds one line of a held stub. The swhold of "Y" marks it as withheld; a later run that releases
// the owner's money takes its history from such lines.
void UpdateTest::heldStub(const QString& owner, const QString& unit, const QString& kind, const Decimal& amount)
{
    using namespace revstub;
    addRow(revstub::table, {{scomp, "01"},
                            {sowner, owner},
                            {sunit, unit},
                            {stype, kind},
                            {sosamount, amount},
                            {snetout, "N"},
                            {swhold, "Y"},
                            {strandate, dateText(monthEnd)}});
}

// Closes a run with two rows: the first carries the type of the statements, the second, under keys
// of Z, the end of the period, which readTrailer() gives back as endDate. Call it after the last
// unit and owner row.
void UpdateTest::endRun(const QString& type)
{
    addRow(revtotal::table, {{rprodmonth, dateText(getBegMonth(monthEnd))}, {rcheckdate, "WRO"}, {rinvnum, type}});
    addRow(revtotal::table, {{rowner, "ZZZZZ"},
                             {runit, "ZZZZZZZZ"},
                             {rprodmonth, dateText(monthEnd)},
                             {rcheckdate, "10:00am"},
                             {rinvnum, dateText(today)}});
}

// Three partners settle in three ways. 10001 has revenue only: 250.05 - 17.55 = 232.50 by check.
// 10002 nets its expenses: 375.08 - 26.32 = 348.76, less 150.01, leaves a check of 198.75 and a
// paid invoice. 10003 does not net, so its check is 348.76 and JIB103102 stays open at 150.01.
// This makes 2 + 6 + 4 = 12 postings, three bank rows and three history rows, and the counts in
// many tests rest on these numbers.
void UpdateTest::storeMarchRun()
{
    addPartner("10001", "N");
    unitRow("10001", "A", "N",
            {{rostotrev, 250.05_d}, {rostottax, -17.55_d}, {rpayfund, 232.50_d}, {rcheckamt, 232.50_d}});
    ownerRow("10001", "N", {{rpayfund, 232.50_d}, {rcheckamt, 232.50_d}});
    for (const auto& [owner, netout, invoice, check] :
         {std::tuple{"10002", "C", "JIB103101", 198.75_d}, std::tuple{"10003", "N", "JIB103102", 348.76_d}}) {
        addPartner(owner, netout);
        unitRow(owner, "A", netout,
                {{rostotrev, 375.08_d},
                 {rostottax, -26.32_d},
                 {rostot[74], -150.01_d},
                 {rostotexp, -150.01_d},
                 {rinvnum, invoice},
                 {rpayfund, 348.76_d},
                 {rcheckamt, 348.76_d}});
        // The check differs only here: the unit's rcheckamt is 348.76 for both owners, while the
        // totals row holds 198.75 for the one that nets.
        ownerRow(owner, netout, {{rpayfund, 348.76_d}, {rcheckamt, check}});
    }
    endRun();
}

bool UpdateTest::update(bool backup)
{
    // The stamp follows the clock, so without this step a second update in the same test would
    // take the stamp of the first and be refused as a duplicate.
    clock.advance(60);
    return opupd(session, printers, {.trandate = monthEnd, .glcash = "10100", .mopbak = backup});
}

// Closes and posts the rows added so far and accepts no message but the one of success. Afterwards
// monthEnd is the end of the next month, by way of its first day: 03/31, 04/01, 04/30. Rows added
// later belong to that new period.
void UpdateTest::post(const QString& type)
{
    endRun(type);
    ASSERT_TRUE(update());
    EXPECT_THAT(dialogs.takeShown(), ElementsAre(" Update Successfully Completed! "));
    monthEnd = getEndMonth(monthEnd.addDays(1));
}

// Agrees to whatever run the backup holds.
bool UpdateTest::restore()
{
    return restoreUpdateBackup(session, [](const RunTrailer&) { return true; });
}

// Turns the sign of signedAmount() round, so that debits count up and credits down: a check of 70
// credited to 10100 gives -70.
Decimal UpdateTest::balanceOf(const QString& glnum)
{
    Decimal balance;
    for (const Record& posting : session.select(tran::table, isLive() && tran::glnum == glnum))
        balance -= signedAmount(posting);
    return balance;
}

// Adds up the receivable postings by document number and drops the sums of zero, so that a test
// names only what is open. JIB103101 of the March run is debited and credited 150.01 and
// disappears; JIB103102 remains with 150.01.
UpdateTest::Balances UpdateTest::openAR()
{
    Balances open;
    for (const Record& posting : session.select(tran::table, isLive() && tran::glnum == account::receivable))
        open[posting[tran::docnum]] -= signedAmount(posting);
    std::erase_if(open, [](const auto& invoice) { return invoice.second == 0; });
    return open;
}

TEST_F(UpdateTest, PostsAMonthToTheLedgerTheBankAndTheHistory)
{
    storeMarchRun();
    ASSERT_TRUE(update());

    QStringList legs;
    for (const Record& leg : rows(tran::table)) {
        legs << QStringList{leg[tran::reference], leg[tran::cd],     leg[tran::glnum], leg[tran::gltranamt].toString(),
                            leg[tran::docnum],    leg[tran::chknum], leg[tran::desc]}
                    .join('|');
    }
    // The legs come in pairs that balance. 10001 has one pair, for its check; 10002 has an
    // invoice, its payment out of revenue and a check; 10003 has an invoice and a check, with no
    // payment between them.
    EXPECT_THAT(
        legs,
        ElementsAre(
            "10001|C|10100|232.50||501|CK#0000000501 RV 10001", "10001|D|76330|232.50||501|CK#0000000501 RV 10001",
            "10002|C|76320|150.01|JIB103101||Total Expenses", "10002|D|11300|150.01|JIB103101||Total Expenses",
            "10002|D|76330|150.01|JIB103101|501|Pay A/R from Rev NetOut",
            "10002|C|11300|150.01|JIB103101|501|Pay A/R from Rev NetOut",
            "10002|C|10100|198.75||501|CK#0000000501 RV 10002", "10002|D|76330|198.75||501|CK#0000000501 RV 10002",
            "10003|C|76320|150.01|JIB103102||Total Expenses", "10003|D|11300|150.01|JIB103102||Total Expenses",
            "10003|C|10100|348.76||501|CK#0000000501 RV 10003", "10003|D|76330|348.76||501|CK#0000000501 RV 10003"));
    const std::vector<Record> ledger = rows(tran::table);
    // The payment's first leg leads to the invoice it pays through inv_id, and the invoice's first
    // leg names the second in offset_id.
    EXPECT_EQ(ledger[4][tran::inv_id], ledger[2][tran::tran_id]);
    EXPECT_EQ(ledger[2][tran::offset_id], ledger[3][tran::tran_id]);
    EXPECT_EQ(ledger[2][tran::due_date], QDate(2021, 4, 30));
    ASSERT_EQ(rows(bank::table).size(), 3);
    // The second check is the one of 10002, and its bank row points to the leg on 10100, the
    // seventh posting.
    EXPECT_EQ(rows(bank::table)[1][bank::b_fk_tran], ledger[6][tran::tran_id]);
    // The counter follows the highest invoice of the run: 102, from JIB103102.
    EXPECT_EQ(rows(invnum::table)[0][invnum::arcus], "102");

    const Record history = rows(jibhist::table).at(1);
    EXPECT_EQ(history[jibhist::upd_code], ",X2,X5");
    EXPECT_EQ(history[jibhist::rev], 375.08_d);
    EXPECT_EQ(history[jibhist::exp[74]], -150.01_d);
    EXPECT_EQ(history[jibhist::stamp], "2459411-36060");
    // The run has left revtotal, but its trailer can still be read from the table of the last
    // update.
    EXPECT_FALSE(hasStoredRun(session));
    EXPECT_EQ(readTrailer(session.table(lastUpdateTable))->endDate, "03/31/2021");
    // The credits are 232.50 + 150.01 + 150.01 + 198.75 + 150.01 + 348.76 = 1,230.04, and the
    // debits come to the same.
    EXPECT_TRUE(printers.texts.at(0).simplified().contains("TOTALS -1,230.04 1,230.04 0.00"))
        << qPrintable(printers.texts[0]);
}

// An update started in the second of one whose history stands is refused before anything is posted, however the
// history's stamp is padded with blanks; once the history is gone it posts.
TEST_F(UpdateTest, AnUpdateWhoseStampTheHistoryHoldsIsRefusedWhateverBlanksSurroundIt)
{
    storeMarchRun();
    for (const char* padding : {"%1", " %1", "%1 ", "  %1 "}) {
        // update() moves the clock on by 60 seconds before it posts, so this is the very stamp
        // that it will take.
        const QString stamp = QString(padding).arg(stampAt(clock.now().addSecs(60)));
        SCOPED_TRACE(("'" + stamp + "'").toStdString());
        addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::owner, "10001"}, {jibhist::stamp, stamp}});
        EXPECT_FALSE(update());
        EXPECT_THAT(dialogs.takeShown(), ElementsAre("Duplicate update stamp found.  Cannot continue."));
        EXPECT_EQ(livePostings(), 0);
        EXPECT_TRUE(hasStoredRun(session));
        // Empties the history for the next padding. The refused run is still stored and needs no
        // new rows.
        Transaction emptying{session};
        session.table(jibhist::table).zap();
        emptying.commit();
    }
    ASSERT_TRUE(update());
    EXPECT_EQ(livePostings(), 12);
}

TEST_F(UpdateTest, AFigurePastItsFieldInTheOwnerHistoryIsRefusedInWordsBeforeAnythingIsPosted)
{
    // The owner history holds each figure in N(10,2): no less than -999,999.99 and no more than 9,999,999.99.
    struct Case {
        const char* name;
        Values values;
        std::vector<const char*> said;
    };
    // The interest's gross revenue in suspense, N(11,2), holds no more than 99,999,999.99.
    const std::vector<Case> cases{
        {"revenue put to suspense on top of what the interest holds there",
         {{rostotrev, 5'000'000}, {rnettosus, 5'000'000}},
         {"Owner 10001, unit A: 103,000,000.00 in GRSSUSLTD of the interest, which holds no more than "
          "99,999,999.99."}},
        {"half of a month's sales less a sale taken back",
         {{rostotrev, -1'200'000}},
         {"Owner 10001, unit A: -1,200,000.00 in REV of the owner history, which holds no less than -999,999.99."}},
        {"an expense group",
         {{rostot[74], -1'000'000}, {rostotexp, -1'000'000}},
         {"-1,000,000.00 in EXP74 of the owner history"}},
        {"revenue put to suspense",
         {{rostotrev, 10'500'000}, {rnettosus, 10'500'000}},
         {"10,500,000.00 in NETREV of the owner history, which holds no more than 9,999,999.99.",
          "10,500,000.00 in REV"}},
    };
    addPartner("10001", "N");
    change(doi::table, {{doi::grssusltd, 98'000'000}}, doi::owner == "10001" && doi::lnumber == "A");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        {
            // A refused run stays stored, so the one of the case before has to go before the next
            // is laid.
            Transaction emptying{session};
            session.table(revtotal::table).zap();
            emptying.commit();
        }
        unitRow("10001", "A", "N", each.values);
        ownerRow("10001", "N", {});
        endRun();
        EXPECT_FALSE(update());
        const QStringList shown = dialogs.takeShown();
        ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join('\n'));
        EXPECT_THAT(shown[0].toStdString(), HasSubstr("These Operating Statements cannot be updated"));
        for (const char* line : each.said) EXPECT_THAT(shown[0].toStdString(), HasSubstr(line));
        EXPECT_EQ(rows(jibhist::table).size(), 0u);
        EXPECT_EQ(livePostings(), 0);
        EXPECT_TRUE(hasStoredRun(session));
    }
}

// The update stores on each posting of its run the unit's shares of it, in N(11,2). A run stored without that check,
// one of whose postings of converted books is too large for a share, is refused the same way, and nothing is posted.
TEST_F(UpdateTest, APostingWhoseShareIsPastItsFieldIsRefusedInWordsBeforeAnythingIsPosted)
{
    storeMarchRun();
    // The three partners' quarters of unit A's revenue: 0.75 x 500,000,000.00.
    const int key = getKey(session, tran::table.name);
    // Being listed in jibrec makes the posting part of the run, so the update has to store shares
    // on it. 375,000,000.00 has nine digits before the point, and N(11,2) has room for eight.
    table(jibrec::table)
        .append(addRow(tran::table, {{tran::tran_id, key},
                                     {tran::inv_id, key},
                                     {tran::comp, "01"},
                                     {tran::tran_code, TranCode::GL},
                                     {tran::glnum, "30100"},
                                     {tran::lease, "A"},
                                     {tran::status, 1},
                                     {tran::cd, side::credit},
                                     {tran::gltranamt, 500'000'000},
                                     {tran::trandt, QDate(2021, 3, 15)}}));
    const int before = livePostings();
    EXPECT_FALSE(update());
    const QStringList shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join('\n'));
    EXPECT_THAT(shown[0].toStdString(),
                HasSubstr("These Operating Statements cannot be updated: the update would have to write figures past "
                          "the limits of their fields.\n\nUnit A, the posting of 500,000,000.00 to 30100 on "
                          "03/15/2021: 375,000,000.00 in WI_AMT of the ledger, which holds no more than "
                          "99,999,999.99.\n\nSplit each of these postings in parts whose shares fit"));
    EXPECT_EQ(rows(jibhist::table).size(), 0u);
    EXPECT_EQ(livePostings(), before);
    // The posting is the last row still, and no share has been written to it.
    EXPECT_EQ(rows(tran::table).back()[tran::wi_amt], 0);
    EXPECT_TRUE(hasStoredRun(session));
}

TEST_F(UpdateTest, NegativeSalesArePaidOnlyWithWhatTheStatementTookOffTheCheck)
{
    addPartner("10001", "E");
    // Unit A's revenue of 100 is used up by its own invoice of 100. Nothing is left for the 30
    // that unit B's negative sale makes the owner owe, so NEG103102 stays open and the revenue
    // offset comes to 100 - 30 = 70.
    unitRow("10001", "A", "E",
            {{rostotrev, 100}, {rostot[71], -100}, {rostotexp, -100}, {rinvnum, "JIB103101"}, {rpayfund, 100}});
    unitRow("10001", "B", "E", {{rostotrev, -30}, {rnegrev, "NEG103102"}});
    ownerRow("10001", "E", {{rpayfund, 100}, {rcheckamt, -30}});
    post();
    EXPECT_EQ(openAR(), (Balances{{"NEG103102", 30}}));
    EXPECT_EQ(balanceOf(account::revenueOffset), 70);

    // This month the statement takes 20 off the check: 50 - 20 = 30. Those 20 pay NEG104103 and
    // not the older NEG103102, and the offset grows by 50 - 20 to 100.
    unitRow("10001", "A", "E", {{rostotrev, 50}, {rpayfund, 50}, {rcheckamt, 50}});
    unitRow("10001", "B", "E", {{rostotrev, -20}, {rnegrev, "NEG104103"}});
    ownerRow("10001", "E", {{rpayfund, 50}, {rcheckamt, 30}});
    post();
    EXPECT_EQ(openAR(), (Balances{{"NEG103102", 30}}));
    EXPECT_EQ(balanceOf(account::revenueOffset), 100);
}

TEST_F(UpdateTest, ACreditFundsTheCheckAndItsNumberIsNotIssuedAgain)
{
    addPartner("10001", "E");
    // The credit of 100 covers the 30 of negative sales and leaves a check of 70, so nothing stays
    // open. Its number stands before the letters, unlike in the other invoices, and 124 still has
    // to be recorded as used.
    unitRow("10001", "A", "E",
            {{rostotrev, -30},
             {rnegrev, "NEG103123"},
             {rostot[72], 100},
             {rostotexp, 100},
             {rinvnum, "124JIBC"},
             {rcheckamt, 70}});
    ownerRow("10001", "E", {{rcheckamt, 70}});
    post();
    EXPECT_EQ(openAR(), Balances{});
    EXPECT_EQ(balanceOf("10100"), -70);
    EXPECT_EQ(rows(invnum::table)[0][invnum::arcus], "124");
}

TEST_F(UpdateTest, SuspenseGoesByTheRunAndIsReleasedOnlyWhenItIsPaid)
{
    change(install::table, {{install::opsetup, withOption({}, StatementOption::ReleaseRegisters, true)}});
    workplace.cProgramDirectory = sourcePath("");  // For the layout.
    addPartner("10001", "N");                      // Taken off suspense after the run was made.
    // What goes to suspense is 100 - 10 - 24 = 66. The figures of the run decide this, although
    // the partner is no longer on suspense when it is posted.
    unitRow("10001", "A", "N",
            {{rostotrev, 100}, {rostottax, -10}, {rbwhdamt, -24}, {rnettosus, 66}, {rtaxtosus, -10}});
    ownerRow("10001", "N", {});
    post();
    EXPECT_EQ(balanceOf(account::suspense), -66);
    EXPECT_EQ(balanceOf(account::federalWithholding), -24);
    EXPECT_EQ(rows(jibhist::table)[0][jibhist::upd_code], ",X3,X1");

    // A run of expenses in between is paid out of a prepayment, and has to leave the held revenue
    // held.
    unitRow("10001", "A", "N", {{rostot[71], -5}, {rostotexp, -5}, {rpreused, 5}, {rinvnum, "JIB104101"}});
    ownerRow("10001", "N", {});
    post(statementType::expenses);
    EXPECT_EQ(rows(jibhist::table)[0][jibhist::suspense], Suspense::Held);
    EXPECT_EQ(balanceOf(account::prepayment), 5);
    EXPECT_EQ(openAR(), Balances{});

    // Back on suspense after the run, and with the held row dated after the run's period.
    change(doi::table, {{doi::suspense, "Y"}});
    change(jibhist::table, {{jibhist::upd_date, QDate(2021, 12, 31)}});
    // The release pays out the 66, which clears the suspense account. The revenue offset ends at
    // 90, the 100 of March's revenue less its 10 of tax.
    unitRow("10001", "A", "N", {{rnetrelamt, 66}, {rtaxrelamt, 10}, {rpayfund, 66}, {rcheckamt, 66}});
    ownerRow("10001", "N", {{rnetrelamt, 66}, {rpayfund, 66}, {rcheckamt, 66}});
    post();
    EXPECT_EQ(rows(jibhist::table)[0][jibhist::suspense], Suspense::Released);
    EXPECT_EQ(balanceOf(account::suspense), 0);
    EXPECT_EQ(balanceOf(account::revenueOffset), 90);
    // The third run posted is the one of May, and its date stands in the name without leading
    // zeros: 2021, 5, 31.
    EXPECT_TRUE(pdfText(dataPath() + "/Sus_Register_01-2021531.pdf").contains("Unit A"));
}

TEST_F(UpdateTest, WhatIsWithheldUnderTheMinimumIsWhatIsReleased)
{
    change(install::table, {{install::opsetup, withOption({}, StatementOption::ReleaseRegisters, true)}});
    workplace.cProgramDirectory = sourcePath("");  // For the layout.
    addPartner("10001", "N");
    // Unit A comes to 44 - 4 = 40, and all of it is withheld. Unit B's -10 has an invoice number
    // of its own and does not lessen the 40.
    unitRow("10001", "A", "N", {{rostotrev, 44}, {rostottax, -4}, {rpayfund, 40}, {rcheckamt, 40}, {rwhold, "Y"}});
    unitRow("10001", "B", "N", {{rostotrev, -10}, {rnegrev, "NEG103101"}, {rwhold, "Y"}});
    ownerRow("10001", "N", {{runit, "N"}, {rpayfund, 40}, {ramttowhd, 40}, {rwhold, "Y"}});
    heldStub("10001", "A", lineKind::revenue, 44);
    heldStub("10001", "A", lineKind::tax, -4);
    heldStub("10001", "B", lineKind::revenue, -10);
    post();
    EXPECT_EQ(balanceOf(account::minimumCheck), -40);
    EXPECT_EQ(WhdInfo(session).heldFor("01", "10001"), 40);
    // Withheld revenue reaches the owner history only when it is released, so there is no row yet.
    EXPECT_TRUE(rows(jibhist::table).empty());

    // The releasing run has no unit rows. The history is made from the stubs held in the month
    // before: 44 - 10 = 34 of revenue and -4 of tax.
    ownerRow("10001", "N", {{rlname, "OWNER TOTALS (RELWHD)"}, {ramtrelwhd, 40}, {rcheckamt, 40}});
    post();
    EXPECT_EQ(balanceOf(account::minimumCheck), 0);
    EXPECT_EQ(WhdInfo(session).heldFor("01", "10001"), 0);
    EXPECT_EQ(session.select(jibhist::table, jibhist::upd_code == ",W1").sum(jibhist::rev), 34);
    EXPECT_EQ(session.select(jibhist::table, jibhist::upd_code == ",W2").sum(jibhist::tax), -4);
    EXPECT_TRUE(pdfText(dataPath() + "/MC_Register_01-2021430.pdf").contains("Owner 10001"));
}

TEST_F(UpdateTest, TheOperatorGetsOnlyHistoryAndWithholdingAndALostInterestIsSkipped)
{
    addPartner("10001", "N");
    addPartner("99990", "C");
    // No interest exists for the unit GONE, so its row is passed over and named in the printed
    // text, and the update goes on to the next owner.
    unitRow("10001", "GONE", "N", {{rostot[71], -5}, {rostotexp, -5}, {rinvnum, "JIB103101"}});
    ownerRow("10001", "N", {});
    unitRow("99990", "A", "C", {{rostotrev, 100}, {rtwhdamt, -5}, {rostot[71], -20}, {rostotexp, -20}, {rpayfund, 95}});
    ownerRow("99990", "C", {{rpayfund, 95}, {rcheckamt, 75}});
    post();
    // Of the row of 99990 only the 5 of state withholding is posted, as two legs. Its revenue, its
    // expenses and its check of 75 leave no postings.
    EXPECT_EQ(livePostings(), 2);
    EXPECT_EQ(balanceOf(account::stateWithholding), -5);
    EXPECT_EQ(rows(jibhist::table).size(), 1);
    EXPECT_EQ(session.table(lastUpdateTable).read(1)[hasupdated], "N");
    EXPECT_TRUE(printers.texts.at(0).contains("and Unit:GONE not found."));
}

TEST_F(UpdateTest, IsRefusedWhileTheRunIsHeldElsewhereAndOnceItIsGone)
{
    storeMarchRun();
    const auto other = otherWorkstation();
    // Having the run's table open at another workstation is enough for the update to be refused.
    other->session.table(revtotal::table);
    EXPECT_FALSE(update());
    other->session.closeTables();
    // An empty trailer differs from the stored run's, as if another run had been on the screen:
    // only the run that was shown may be posted.
    EXPECT_FALSE(opupd(session, printers, {.trandate = monthEnd, .glcash = "10100", .shownRun = RunTrailer{}}));
    EXPECT_EQ(livePostings(), 0);

    ASSERT_TRUE(update());
    // Lets go of the tables, so that the other workstation is refused because the run is gone and
    // not because it is held.
    session.closeTables();
    EXPECT_FALSE(opupd(other->session, printers, {.trandate = monthEnd, .glcash = "10100"}));
    EXPECT_TRUE(other->dialogs.takeShown().at(0).startsWith("No records found"));
    EXPECT_EQ(livePostings(), 12);
}

TEST_F(UpdateTest, ACancelledUpdateLeavesTheEmailAndThePagesWhereTheyAre)
{
    storeMarchRun();
    const StatementFiles files(dataPath());
    for (const char* name : {StatementFiles::pendingEmail, StatementFiles::pendingPages}) files.append(name, {});
    const UpdateRequest request{
        .trandate = monthEnd, .glcash = "10100", .prtout = true, .prtgl = true, .storedName = "March"};

    // The cancel has to take effect before any file is moved, and has to leave the run stored, as
    // the same request is made again below.
    printers.cancels = true;
    EXPECT_FALSE(opupd(session, printers, request));
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("Update has been canceled."));
    EXPECT_TRUE(files.exists(StatementFiles::pendingEmail));

    printers.cancels = false;
    ASSERT_TRUE(opupd(session, printers, request));
    EXPECT_TRUE(pdfText(printers.jobs.at(0)).contains("G/L ACCOUNTS SUMMARY"));
    // The e-mail list has moved to file1.jib and the pages to the stored statement. The restore
    // below removes these names and puts the pending files back.
    EXPECT_TRUE(files.exists("file1.jib") && files.exists("March.OPS") && files.exists("March.OPC"));

    ASSERT_TRUE(restore());
    EXPECT_TRUE(files.exists(StatementFiles::pendingEmail) && files.exists(StatementFiles::pendingPages));
    EXPECT_FALSE(files.exists("file1.jib") || files.exists("March.OPS") || files.exists("March.OPC"));
}

TEST_F(UpdateTest, TheStoredStatementAndItsMarkTakeThePlaceOfALinkAtTheirNames)
{
    // Laid while the update posts, after it has taken away the marks of earlier updates.
    const StatementFiles files(dataPath());
    putFile(files.path(StatementFiles::pendingPages), "<PRE>\r\nthe pages of the run\r\n");
    const QTemporaryDir elsewhere;
    const QString kept = putFile(elsewhere.filePath("kept.txt"), "a file that a link at the name leads to");
    // Both names lead to the same file elsewhere, which would be changed if either were written
    // through its link.
    for (const char* name : {"March.OPS", "March.OPC"}) ASSERT_TRUE(QFile::link(kept, dataPath() + '/' + name));

    files.createStoredStatement("March", true);
    EXPECT_EQ(fileContent(kept), "a file that a link at the name leads to");
    for (const char* name : {"March.OPS", "March.OPC"}) {
        EXPECT_FALSE(QFileInfo(dataPath() + '/' + name).isSymLink()) << name;
        EXPECT_EQ(fileContent(dataPath() + '/' + name), "<PRE>\r\nthe pages of the run\r\n") << name;
    }
    EXPECT_FALSE(files.exists(StatementFiles::pendingPages));
}

// Whoever may write the books may lay a link at the pending pages' name to a file of the user's elsewhere: the update
// neither stores it as the statement nor copies it into the books as its mark, and says so; the link and its file stay
// as they were. A link to a file of the books is stored as the file it leads to.
TEST_F(UpdateTest, PendingPagesThatAreALinkOutOfTheBooksAreNeitherStoredNorCopied)
{
    const StatementFiles files(dataPath());
    const QTemporaryDir elsewhere;
    const QString secret = putFile(elsewhere.filePath("private.txt"), "secret words");
    const QString pages = files.path(StatementFiles::pendingPages);
    ASSERT_TRUE(QFile::link(secret, pages));
    try {
        files.createStoredStatement("March", true);
        // Marks the failure without leaving the test, so the checks on the link and the files
        // still run.
        ADD_FAILURE() << "stored";
    } catch (const Error& refusal) {
        EXPECT_THAT(refusal.message().toStdString(),
                    HasSubstr(("File '" + pages + "' is a link to " + secret).toStdString()));
        EXPECT_THAT(refusal.message().toStdString(), HasSubstr("not stored"));
    }
    EXPECT_EQ(QFile::symLinkTarget(pages), secret);
    EXPECT_EQ(fileContent(secret), "secret words");
    EXPECT_FALSE(files.exists("March.OPS") || files.exists("March.OPC"));

    QFile::remove(pages);
    putFile(dataPath() + "/pages.kept", "<PRE>\r\nthe pages of the run\r\n");
    // The target is relative, so it is looked up in the folder of the link itself, which is the
    // books.
    ASSERT_TRUE(QFile::link("pages.kept", pages));
    files.createStoredStatement("March", true);
    EXPECT_EQ(fileContent(dataPath() + "/March.OPC"), "<PRE>\r\nthe pages of the run\r\n");
    EXPECT_FALSE(QFileInfo(dataPath() + "/March.OPC").isSymLink());
    EXPECT_FALSE(files.exists(StatementFiles::pendingPages));
}

/// Lays a link to `secret` at the name of the run's pages just as they are moved to be the stored statement, after
/// they were judged, as a colleague who may write the books may.
class PagesSwappedAtTheirMove : public Disk {
public:
    // Puts this object in place of the disk until its destructor. It is registered by address,
    // hence no copies.
    explicit PagesSwappedAtTheirMove(QString secret) : secret_(std::move(secret)) { use(this); }
    PagesSwappedAtTheirMove(const PagesSwappedAtTheirMove&) = delete;
    ~PagesSwappedAtTheirMove() override { use(nullptr); }

    int renameAt(int folder, const QString& from, const QString& to) override
    {
        // Acts on the move of the pending pages to an .OPS name and, once the link is laid, not
        // again.
        if (from.endsWith(StatementFiles::pendingPages) && to.endsWith(".OPS") && !swapped) {
            // symlinkat() fails where a name is taken, so the link is made under another name and
            // renamed over the pages. Both calls go straight to the system and not through this
            // object.
            swapped = ::symlinkat(QFile::encodeName(secret_).constData(), folder, "laid.lnk") == 0 &&
                      ::renameat(folder, "laid.lnk", folder, StatementFiles::pendingPages) == 0;
        }
        return Disk::renameAt(folder, from, to);
    }
    bool swapped = false;

private:
    QString secret_;
};

TEST_F(UpdateTest, PagesSwappedForALinkAsTheyAreStoredAreNotKeptAsTheStatement)
{
    const StatementFiles files(dataPath());
    putFile(files.path(StatementFiles::pendingPages), "<PRE>\r\nthe pages of the run\r\n");
    const QTemporaryDir elsewhere;
    const QString secret = putFile(elsewhere.filePath("private.txt"), "secret words");
    // Still empty after the block, it means that the pages were stored without a refusal.
    std::optional<QString> refusal;
    {
        PagesSwappedAtTheirMove colleague(secret);
        try {
            files.createStoredStatement("March", true);
        } catch (const Error& refused) {
            refusal = refused.message();
        }
        // Without the swap, a refusal would show nothing about it.
        EXPECT_TRUE(colleague.swapped);
    }
    ASSERT_TRUE(refusal) << "stored";
    EXPECT_THAT(refusal->toStdString(), HasSubstr("March.OPS was changed for another file as it was stored"));
    EXPECT_THAT(refusal->toStdString(), HasSubstr("The run's pages are not stored as a statement."));
    // The link has been moved to March.OPS by the time it is noticed, so it has to be taken away
    // again. Both checks are needed: exists() follows a link and would overlook one that leads
    // nowhere.
    for (const char* name : {"March.OPS", "March.OPC"}) {
        EXPECT_FALSE(QFileInfo(dataPath() + '/' + name).isSymLink()) << name;
        EXPECT_FALSE(QFileInfo::exists(dataPath() + '/' + name)) << name;
    }
    EXPECT_EQ(fileContent(secret), "secret words");
}

TEST_F(UpdateTest, StateWithholdingNeedsItsAccountsBeforeTheUpdateIsOffered)
{
    addPartner("10001", "N");
    unitRow("10001", "A", "N", {{rostotrev, 100}, {rnonrtaxg, -5}, {rnonrtaxn, -4}});
    // The check is 100 - 5 - 4 = 91, after both state taxes.
    ownerRow("10001", "N", {{rcheckamt, 91}, {dirdep, "Y"}});
    endRun();
    change(install::table, {{install::ok_nr_gl, "2"}});
    EXPECT_FALSE(confirmRunCanBeUpdated(session));
    EXPECT_TRUE(dialogs.takeShown().at(0).startsWith("You need to setup a valid State Tax GL."));
    // The accounts are now named but not yet in the chart, which gives two messages. Only once
    // both are added can the run be updated.
    change(install::table, {{install::ok_nr_gl, "21998"}, {install::nm_nr_gl, "21999"}});
    EXPECT_FALSE(confirmRunCanBeUpdated(session));
    EXPECT_EQ(dialogs.takeShown().size(), 2);
    addAccount("21998");
    addAccount("21999");
    EXPECT_TRUE(confirmRunCanBeUpdated(session));
}

}  // namespace talvo
