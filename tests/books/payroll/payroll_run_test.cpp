// A week's payroll from the printed checks to the ledger, and back out again by the restore.
#include "books/mods/m_invoice.h"
#include "books/payroll/eftps.h"
#include "books/payroll/payroll_checks.h"
#include "books/payroll/payroll_postings.h"
#include "books/payroll/payroll_update.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "catalogue/bank.h"
#include "catalogue/chksetup.h"
#include "catalogue/codes.h"
#include "catalogue/emp.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payhrs.h"
#include "catalogue/payreg.h"
#include "catalogue/paytran.h"
#include "catalogue/qtrytd.h"
#include "output/old_print.h"
#include "support/full_disk.h"
#include "support/killed_runs.h"
#include "support/paid_week.h"
#include "support/pdf.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace talvo {
namespace {

using enum Answer;
using testing::ElementsAre;

// Default date of the checks and of the update, and the end of the pay period. The literals below
// depend on it: the worksheet name eft_01_11052021.eft is built from it, and the filing period
// 2112 is the last month of its quarter, so a new date here means new text there.
const QDate updateDay{2021, 11, 5};

// Takes a week through three steps that must come in this order: enterWeek stores the employee and
// the pending pay, printChecks turns the ticked rows of `list` into checks and rows of PAYTRAN and
// PAYREG, and update posts these to the ledger and the bank. Answers to the questions are queued
// with dialogs.willAnswer before the step that asks them. A run of checks takes five answers; one
// that goes on to direct deposit advices takes seven, the fourth saying whether to go on.
class PayrollRun : public BooksTest {
protected:
    /// Hourly at 10.00 a week, 40 hours, and what Calculate Tax makes of them with the test table.
    void enterWeek(const QString& enumb, bool byDeposit = false, const Values& changes = {})
    {
        // 40 hours at 10.00 give the gross pay of 400.00 on which the expected amounts rest. The
        // tests with amounts find 24.80 for FICA, 5.80 for Medicare and 44.15 for federal tax
        // withheld, which leaves 400.00 - 74.75 = 325.25 net.
        addRow(emp::table, {{emp::comp, "01"},
                            {emp::enumb, enumb},
                            {emp::ename, "EMPLOYEE " + enumb},
                            {emp::eadd1, "12 Main St"},
                            {emp::ecity, "Tulsa"},
                            {emp::est, "OK"},
                            {emp::ezip, "74101"},
                            {emp::epaytype, "H"},
                            {emp::ehourrate, 10},
                            {emp::epayperiod, "W"},
                            {emp::emarital, "S"},
                            {emp::ealien, "Y"},
                            {emp::evacbal, 40},
                            {emp::esicbal, 16},
                            {emp::ereghrs, 40},
                            {emp::directdep, byDeposit}});
        // The 1,200 paid earlier in the year lets a test tell the period from the year to date:
        // the stub must show 400.00 and 1,600.00.
        addRow(qtrytd::table, {{qtrytd::comp, "01"}, {qtrytd::enumb, enumb}, {qtrytd::ytotpay, 1'200}});
        Record pending = addRow(paqtrytd::table, paidWeekPending(enumb));
        // The changes go to this employee's pending row alone, after it is stored, so a test can
        // name just the fields that differ from the usual week.
        if (!changes.empty()) change(paqtrytd::table, changes, paqtrytd::tenumb == enumb);
        // Rows join the list in the order of the calls, so list[0] is the first employee entered.
        // They stay there after a run; a test that prints twice must untick or clear them, or the
        // earlier employee is paid again.
        list.append().set(view::printCheck, true).set(paqtrytd::tenumb, enumb);
    }

    // Prints the ticked employees of `list`. The pay period stays the week up to updateDay even
    // when another check date is given, as the date tests vary nothing but the date on the check.
    CheckRunResult printChecks(OutputKind kind = OutputKind::Printer, QDate checkDate = updateDay)
    {
        OldPrint oprint(session, printers, kind);
        // The first check number is 1001 for each run, so a second run in the same test starts at
        // 1001 again; within a run the numbers go up from there.
        const PayrollCheckRun run{.company = "01",
                                  .checkDate = checkDate,
                                  .begDate = updateDay.addDays(-7),
                                  .endDate = updateDay,
                                  .glChecking = "10100",
                                  .getCheckNumber = [] { return 1001; }};
        return paychk(oprint, run, list, session.select(qtrytd::table));
    }

    // Posts the printed run and, if that succeeded, writes the worksheet from the rows just
    // posted. The answer is that of the posting; the result of the worksheet is not looked at
    // here.
    bool update(bool backup = true, QDate on = updateDay)
    {
        Invoice posting(session);
        const bool posted = payupd(posting, {.comp = "01", .trandate = on, .backup = backup});
        // The register belongs to `posting`, so the worksheet is made while that object still
        // holds the rows of this update. After a refusal no worksheet is written, and the name for
        // the day stays free.
        if (posted) eftpsWorkSheet(session, posting.curRegister(), "01", on, "1-800-555-3453");
        return posted;
    }

    /// A week updated with its backup, and the next week's checks printed.
    void updateAWeekAndPrintTheNext()
    {
        // The assertions in this helper leave the helper, not the test that calls it. Callers wrap
        // it in ASSERT_NO_FATAL_FAILURE so that they stop too.
        enterWeek("00001");
        dialogs.willAnswer({No, Yes, Yes, No, No});
        ASSERT_TRUE(printChecks().isAccepted());
        ASSERT_TRUE(update());
        enterWeek("00002");
        // The first employee is still in the list; without this the second run would pay 00001
        // again along with 00002.
        list[0].set(view::printCheck, false);
        dialogs.willAnswer({No, Yes, Yes, No, No});
        ASSERT_TRUE(printChecks().isAccepted());
    }

    // Account, side and amount of the rows in the ledger or the bank, as "10100 C 325.25". The
    // table is told by its address, and whatever is not tran::table is read with the bank's
    // fields, so no third table can be passed.
    QStringList postings(const TableDef& table = tran::table)
    {
        QStringList texts;
        for (const Record& row : rows(table)) {
            // Rows whose key is zero or less are left out, so that the sizes and lists the tests
            // compare cover posted rows alone.
            if (&table == &tran::table && row[tran::tran_id] <= 0) continue;
            if (&table == &bank::table && row[bank::b_id] <= 0) continue;
            const bool isTran = &table == &tran::table;
            texts << QString("%1 %2 %3")
                         .arg(row[isTran ? tran::glnum : bank::glnum], row[isTran ? tran::cd : bank::cd],
                              Decimal(row[isTran ? tran::gltranamt : bank::gltranamt]).toString(2));
        }
        return texts;
    }

    // The printed run as it waits in PAYTRAN, in the order of its rows, with account, side, amount
    // and description. The order counts, since the tests compare it with ElementsAre.
    QStringList payTran()
    {
        QStringList texts;
        for (const Record& row : rows(paytran::table))
            texts << row[paytran::tglnum] + ' ' + row[paytran::tcd] + ' ' + row[paytran::tgltranamt].toString(2) + ' ' +
                         row[paytran::tdesc].trimmed();
        return texts;
    }

    // Keeps each print job as a document, whose text the tests read with pdfText: jobs.at(0) is
    // the first run and jobs.last() the latest.
    RecordingPrinters printers;
    // The employees offered for payment, with the tick that printChecks obeys; it stands in for
    // the rows a user would tick on the screen.
    Cursor list{Schema({view::printCheck, view::checkPrinted, paqtrytd::tenumb})};
};

// Follows one check all the way: print, post, worksheet, a second update that finds nothing,
// restore, and the same update again. Each part starts from the state that the one before it left.
TEST_F(PayrollRun, AWeekFromCheck1001ToTheLedgerTheWorksheetAndBackByTheRestore)
{
    enterWeek("00001");
    dialogs.willAnswer({No, Yes, Yes, No, No});
    ASSERT_TRUE(printChecks().isAccepted()) << qPrintable(dialogs.takeShown().join('\n'));
    // The employer's share of FICA and Medicare stands twice, as a liability in 22110 and 22115
    // and as an expense in 77200 and 77205. Debits are 400.00 + 24.80 + 5.80 = 430.60, and the
    // credits come to the same.
    EXPECT_THAT(payTran(), ElementsAre("10100 C 325.25 CK#0000001001 PR 00001", "22100 C 24.80 P/R Tot Employee FICA",
                                       "22110 C 24.80 P/R Tot Employer FICA", "22105 C 5.80 P/R Tot Emp'ee Medicare",
                                       "22115 C 5.80 P/R Tot Emp'er Medicare", "22120 C 44.15 P/R Tot Federal Tax",
                                       "77100 D 400.00 P/R Tot Expenses", "77200 D 24.80 P/R Tot Emp'er FICA Exp",
                                       "77205 D 5.80 P/R Tot Emp'er Medi Exp"));
    ASSERT_EQ(rows(payreg::table).size(), 1);
    EXPECT_EQ(rows(payreg::table)[0][payreg::chkno], "0000001001");

    // The stub adds the period to the year so far.
    const QString check = pdfText(printers.jobs.at(0));
    EXPECT_TRUE(check.contains("***325*Dollars*And*25*Cents***"));
    EXPECT_TRUE(check.contains("TOTAL PAY 400.00 1,600.00 NET PAY 325.25 325.25")) << qPrintable(check);

    dialogs.takeShown();
    ASSERT_TRUE(update());
    EXPECT_EQ(postings().size(), 9);
    Decimal debits, credits;
    // One update writes one entry: its rows share a stamp, by which the restore finds them, and
    // the key of the first row is the inv_id of them all.
    for (const Record& row : rows(tran::table)) {
        (row[tran::cd] == side::debit ? debits : credits) += row[tran::gltranamt];
        EXPECT_EQ(row[tran::upd_stamp], rows(tran::table)[0][tran::upd_stamp]);
        EXPECT_EQ(row[tran::inv_id], rows(tran::table)[0][tran::tran_id]);
        EXPECT_EQ(row[tran::docnum], "PAYROLL");
        EXPECT_EQ(row[tran::typ], "E");
    }
    EXPECT_EQ(debits, 430.60_d);
    EXPECT_EQ(credits, 430.60_d);
    // The ledger holds the check number without leading zeros, while the bank holds it in ten
    // digits, so the two cannot be compared as text.
    EXPECT_EQ(rows(tran::table)[0][tran::chknum], "1001");
    EXPECT_THAT(postings(bank::table), ElementsAre("10100 C 325.25"));
    EXPECT_EQ(rows(bank::table)[0][bank::chknum], "0000001001");
    EXPECT_EQ(rows(bank::table)[0][bank::chktype], "O");
    EXPECT_EQ(rows(payhrs::table).size(), 1);
    // The update empties the three working tables, which is what makes the second update below
    // find nothing to post.
    EXPECT_TRUE(rows(paqtrytd::table).empty());
    EXPECT_TRUE(rows(paytran::table).empty());
    EXPECT_TRUE(rows(payreg::table).empty());

    QFile sheet(QDir(dataPath()).filePath("eft_01_11052021.eft"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // Lines end in a carriage return and a line feed, and the first one is empty, so index 15 is
    // the sixteenth line of the sheet.
    const QStringList lines = QString::fromLatin1(sheet.readAll()).split("\r\n");
    EXPECT_EQ(lines.at(15), "Enter 4 digit Tax Filing Period (YYMM) . 2112");
    // The deposit is the federal tax and both shares of FICA and Medicare: 44.15 + 2 x 24.80 + 2 x
    // 5.80 = 105.35.
    EXPECT_EQ(lines.at(16), "Enter the Tax Amount ...................         105.35");
    EXPECT_EQ(lines.at(19), "Federal W/H Amount .....................          44.15");
    EXPECT_TRUE(lines.at(0).isEmpty());

    dialogs.takeShown();
    // Pressing OK twice must not post twice: the pending rows are gone, the update is refused and
    // the ledger keeps its nine rows.
    EXPECT_FALSE(update());
    EXPECT_TRUE(dialogs.takeShown().join('\n').contains("No records in temporary file PAQTRYTD"));
    EXPECT_EQ(postings().size(), 9);

    dialogs.willAnswer({Yes});
    ASSERT_TRUE(payRest(session));
    EXPECT_TRUE(postings().isEmpty());
    EXPECT_TRUE(postings(bank::table).isEmpty());
    EXPECT_TRUE(rows(payhrs::table).empty());
    EXPECT_EQ(rows(paqtrytd::table).size(), 1);
    EXPECT_EQ(rows(paytran::table).size(), 9);

    // Updated again, the run posts once more, and a second worksheet of the day gets a letter.
    ASSERT_TRUE(update());
    EXPECT_EQ(postings().size(), 9);
    EXPECT_TRUE(QFile::exists(QDir(dataPath()).filePath("eft_01_11052021a.eft")));
}

// The restore finds the update's rows by their stamp without the blanks around it, as the update's own check of its
// stamp does: rows whose stamp another program wrote with a leading blank are withdrawn all the same.
TEST_F(PayrollRun, TheRestoreWithdrawsTheUpdatesRowsWhateverBlanksLeadTheirStamp)
{
    enterWeek("00001");
    dialogs.willAnswer({No, Yes, Yes, No, No});
    ASSERT_TRUE(printChecks().isAccepted()) << qPrintable(dialogs.takeShown().join('\n'));
    dialogs.takeShown();
    ASSERT_TRUE(update());
    // The blank goes to the ledger's rows and not to the bank's, so one restore meets both forms
    // of the same stamp.
    change(tran::table, {{tran::upd_stamp, " " + rows(tran::table)[0][tran::upd_stamp]}});
    dialogs.willAnswer({Yes});
    ASSERT_TRUE(payRest(session)) << qPrintable(dialogs.takeShown().join('\n'));
    EXPECT_TRUE(postings().isEmpty());
    EXPECT_TRUE(postings(bank::table).isEmpty());
    EXPECT_EQ(rows(paytran::table).size(), 9);
}

TEST_F(PayrollRun, AChecksDateInAnotherYearThanTheWorkingDatesIsRefusedWhoeverRunsIt)
{
    enterWeek("00001");
    // Must be set before the checks are printed: the year of the working date is what the check
    // date is held against.
    workplace.today = QDate(2021, 12, 31);
    // The first date is just a week after the working date and the second a whole year before it.
    // It is the change of year that counts, not the distance, and a date on either side is refused
    // before PAYTRAN or PAYREG gets a row.
    for (const QDate& other : {QDate(2022, 1, 7), QDate(2020, 12, 31)}) {
        EXPECT_FALSE(printChecks(OutputKind::Printer, other).bDidPrint);
        EXPECT_THAT(dialogs.takeShown().join("\n").toStdString(),
                    testing::HasSubstr("worked out on the year to date of 2021, the year of the working date, so no "
                                       "check can be dated " +
                                       dateText(other).toStdString()));
        EXPECT_TRUE(rows(paytran::table).empty());
        EXPECT_TRUE(rows(payreg::table).empty());
    }
    // The last day of the same year is taken, so the refusals above came from the date and not
    // from the week entered.
    dialogs.willAnswer({No, Yes, Yes, No, No});
    EXPECT_TRUE(printChecks(OutputKind::Printer, QDate(2021, 12, 31)).isAccepted())
        << qPrintable(dialogs.takeShown().join('\n'));
}

TEST_F(PayrollRun, TheUpdateTakesTheChecksDateAndIsRefusedInAnotherQuarterAndAskedAboutOnALaterDay)
{
    enterWeek("00001");
    // The working date is the first day of the second quarter and the checks are a week older, so
    // posting on the working date would move the wages into another quarter.
    workplace.today = QDate(2021, 4, 1);
    const QDate march25{2021, 3, 25};
    const QDate march31{2021, 3, 31};
    dialogs.willAnswer({No, Yes, Yes, No, No});
    ASSERT_TRUE(printChecks(OutputKind::Printer, march25).isAccepted());
    for (const Record& row : rows(paytran::table)) EXPECT_EQ(row[paytran::ttrandt], march25);
    // The proposal comes from the dates on the printed rows, not from the working date handed in,
    // which is April 1st.
    EXPECT_EQ(proposedUpdateDate(session, workplace.today), march25);
    dialogs.takeShown();

    // The working date, and a day of the year before, lie in other quarters: nothing is posted or backed up.
    for (const QDate& other : {QDate(2021, 4, 1), QDate(2020, 12, 31)}) {
        EXPECT_FALSE(update(true, other));
        const QString said = dialogs.takeShown().join('\n');
        EXPECT_THAT(said.toStdString(),
                    testing::HasSubstr("The checks of this run are dated 03/25/2021, in the first quarter of 2021, so "
                                       "the update cannot be dated " +
                                       dateText(other).toStdString() + ", in the " +
                                       (other.year() == 2021 ? "second quarter of 2021" : "fourth quarter of 2020") +
                                       ": the quarterly returns count the wages by the update's date"));
        EXPECT_TRUE(said.endsWith("Date the update 03/25/2021.")) << qPrintable(said);
        EXPECT_TRUE(postings().isEmpty());
        EXPECT_EQ(rows(paytran::table).size(), 9);
        EXPECT_FALSE(QFile::exists(QDir(dataPath()).filePath("PAYTRAN.PAC")));
    }

    // A later day of the quarter is asked about, naming what takes the update's date. No leaves all as it was.
    const std::string question =
        "The update is dated 03/31/2021, after the checks of this run (03/25/2021). Schedule B of the Form 941 puts "
        "their tax liability on the day of the update, not on the day they were paid, and line 1 of the Form 941 "
        "counts their pay periods back from the day of the update too, when it looks for the employees paid for the "
        "12th of the quarter's last month.\n\nUpdate the payroll as of 03/31/2021?";
    // One answer is queued here and none for the refusals above: a date in another quarter is
    // turned down outright, while a later day of the same quarter is left to the user.
    dialogs.willAnswer({No});
    EXPECT_FALSE(update(true, march31));
    EXPECT_EQ(dialogs.takeShown().join('\n').toStdString(), question);
    EXPECT_TRUE(postings().isEmpty());
    EXPECT_EQ(rows(paytran::table).size(), 9);
    EXPECT_FALSE(QFile::exists(QDir(dataPath()).filePath("PAYTRAN.PAC")));

    // Yes takes it; the ledger and the bank carry it.
    dialogs.willAnswer({Yes});
    ASSERT_TRUE(update(true, march31));
    EXPECT_EQ(dialogs.takeShown().front().toStdString(), question);
    // The key is tested as well as the date, to count posted rows alone; all nine take the day of
    // the update, not March 25th.
    EXPECT_EQ(session.count(tran::table, tran::tran_id > 0 && tran::trandt == march31), 9);
    EXPECT_EQ(rows(bank::table)[0][bank::trandt], march31);
    EXPECT_EQ(rows(payhrs::table)[0][payhrs::upd_date], march31);

    // The restore still finds exactly the update's rows, and the run it puts back is proposed on the update's day.
    dialogs.willAnswer({Yes});
    ASSERT_TRUE(payRest(session));
    EXPECT_TRUE(postings().isEmpty());
    EXPECT_TRUE(postings(bank::table).isEmpty());
    // After the restore the proposal is March 31st, no longer the 25th printed on the checks. An
    // update on that day is therefore not later than its run, and the question about Schedule B
    // does not come up again.
    EXPECT_EQ(proposedUpdateDate(session, workplace.today), march31);
    dialogs.takeShown();
    ASSERT_TRUE(update(true, march31));
    EXPECT_FALSE(dialogs.takeShown().join('\n').contains("Schedule B"));
    EXPECT_EQ(postings().size(), 9);

    // A run whose rows carry no date proposes the working date, and any is taken.
    EXPECT_EQ(proposedUpdateDate(session, workplace.today), workplace.today);
}

TEST_F(PayrollRun, AnUpdateOnTheDayOfARunsLatestChecksAsksAboutItsEarlierOnes)
{
    // Two check runs before one update: 00001 paid on March 15th, 00002 on the 19th.
    const QDate march15{2021, 3, 15};
    const QDate march19{2021, 3, 19};
    workplace.today = march19;
    enterWeek("00001");
    dialogs.willAnswer({No, Yes, Yes, No, No});
    ASSERT_TRUE(printChecks(OutputKind::Printer, march15).isAccepted());
    // Takes 00001 out of the list, so the second run pays 00002 alone and each employee keeps one
    // check date.
    list.clear();
    enterWeek("00002");
    dialogs.willAnswer({No, Yes, Yes, No, No});
    ASSERT_TRUE(printChecks(OutputKind::Printer, march19).isAccepted());
    // Of two check dates the later is proposed, even though the working date given here is later
    // still.
    EXPECT_EQ(proposedUpdateDate(session, {2021, 3, 22}), march19);
    dialogs.takeShown();

    // The proposed date puts the liability of the 15th's check on the 19th, which is said.
    EXPECT_EQ(updateDateRefusal(session, march19), QString());
    // March 19th is no refusal, being in the quarter of both checks, but it is later than the
    // check of the 15th. The question names that earlier date, 03/15/2021, so one older check in
    // the run is enough to raise it.
    dialogs.willAnswer({Yes});
    ASSERT_TRUE(update(false, march19));
    EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(),
                testing::HasSubstr("The update is dated 03/19/2021, after the checks of this run (03/15/2021). "
                                   "Schedule B of the Form 941 puts their tax liability on the day of the update"));
    EXPECT_EQ(session.count(payhrs::table, payhrs::upd_date == march19), 2);
}

TEST_F(PayrollRun, AStubShowsItsDetailOnlyWhereTheLayoutLeavesRoomForIt)
{
    enterWeek("00001");
    // A layout and the details expected from it. An empty secondStub means that the second stub is
    // switched off.
    struct Case {
        int stubLines;
        std::optional<int> secondStub;
        int details;
    };
    // A stub of 21 lines shows its detail and one of 15 does not. With 42 lines and a second stub
    // at row 23 both have room; at row 31 the second one is too near the end, and one detail is
    // left.
    for (const Case& layout : {Case{21, {}, 1}, Case{15, {}, 0}, Case{42, 23, 2}, Case{42, 31, 1}}) {
        // Names the layout in a failure as one number: 42 lines with the second stub at 31 give
        // 4231, and 21 lines without one give 2100.
        SCOPED_TRACE(layout.stubLines * 100 + layout.secondStub.value_or(0));
        change(chksetup::table, {{chksetup::itemrow, layout.stubLines}}, chksetup::chkitem == "STUBLINE");
        // With no second stub the row is still set, to 23, but the flag switches the item off, so
        // nothing is carried over from the case before.
        change(chksetup::table,
               {{chksetup::itemrow, layout.secondStub.value_or(23)},
                {chksetup::active, flag::of(layout.secondStub.has_value())}},
               chksetup::chkitem == "STUB2");
        dialogs.willAnswer({No, Yes, Yes, No, No});
        ASSERT_TRUE(printChecks().isAccepted());
        // "NET PAY" belongs to the detail and counts the stubs that had room for it. The period
        // heading is on each stub, with or without detail, so its count shows that the stub itself
        // was not dropped.
        EXPECT_EQ(pdfText(printers.jobs.last()).count("NET PAY"), layout.details);
        EXPECT_EQ(pdfText(printers.jobs.last()).count("For Payroll Period:"), layout.secondStub ? 2 : 1);
    }
}

TEST_F(PayrollRun, ChecksAscendAndAdvicesShareOneNumber)
{
    enterWeek("00001");
    // The direct deposit stands between two checks on purpose: it must not use up a number, so
    // 00003 gets 1002 and not 1003.
    enterWeek("00002", true);
    enterWeek("00003");
    dialogs.willAnswer({No, Yes, Yes, Yes, No, No, No});
    ASSERT_TRUE(printChecks().isAccepted()) << qPrintable(dialogs.takeShown().join('\n'));
    QStringList numbers;
    for (const Record& row : rows(payreg::table)) numbers << row[payreg::number] + ' ' + row[payreg::chkno];
    // Checks are registered first and advices after them, whatever the order of the list. An
    // advice has the fixed number DD00000000, which reaches the bank as ten zeros and the ledger
    // as 0.
    EXPECT_THAT(numbers, ElementsAre("00001 0000001001", "00003 0000001002", "00002 DD00000000"));

    ASSERT_TRUE(update());
    QStringList checks;
    for (const Record& row : rows(bank::table)) checks << row[bank::chknum] + ' ' + row[bank::chktype];
    EXPECT_THAT(checks, ElementsAre("0000001001 O", "0000001002 O", "0000000000 O"));
    EXPECT_EQ(session.count(tran::table, tran::chknum == "0"), 1);
}

TEST_F(PayrollRun, ARunStoppedBeforeTheAdvicesBalancesWhatItPrinted)
{
    enterWeek("00001");
    enterWeek("00002", true);
    // The fourth answer is No where a full run has Yes, which stops the run after the check of
    // 00001 and before the advice of 00002.
    dialogs.willAnswer({No, Yes, Yes, No});
    EXPECT_FALSE(printChecks().bDidPrint);
    // The run does not count as printed, yet the one check that came out has its full set of nine
    // rows, and these balance by themselves.
    EXPECT_EQ(payTranImbalance(session), 0);
    EXPECT_EQ(payTran().size(), 9);

    // A table that was cut short by other means is refused.
    change(paytran::table, {{paytran::tgltranamt, 390}}, paytran::tglnum == "77100");
    dialogs.takeShown();
    EXPECT_FALSE(update());
    EXPECT_TRUE(dialogs.takeShown().join('\n').contains("debits and credits differ by 10.00"));
    EXPECT_TRUE(postings().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(dataPath()).filePath("PAYTRAN.PAC")));
}

TEST_F(PayrollRun, RowsOfEmployeesNotPaidStayUnlessTheyPayNothing)
{
    enterWeek("00001");
    enterWeek("00002");
    // 00003 has no pay in the pending row and no regular hours on file, so there is nothing to put
    // on a check. 00002 has pay but is not ticked.
    enterWeek("00003", false, {{paqtrytd::ttotpay, 0}, {paqtrytd::tnetpay, 0}});
    change(emp::table, {{emp::ereghrs, 0}}, emp::enumb == "00003");
    list[1].set(view::printCheck, false);
    dialogs.willAnswer({No, Yes, Yes, No, No});
    ASSERT_TRUE(printChecks().isAccepted());
    ASSERT_TRUE(update()) << qPrintable(dialogs.takeShown().join('\n'));
    // 00001 was paid and 00003 had nothing to pay, so both rows go; 00002 still has a week to be
    // paid and must not lose it.
    ASSERT_EQ(rows(paqtrytd::table).size(), 1);
    EXPECT_EQ(rows(paqtrytd::table)[0][paqtrytd::tenumb], "00002");
    EXPECT_EQ(rows(emp::table)[0][emp::evacbal], 40);
}

TEST_F(PayrollRun, AnUpdateWithoutBackupLeavesNoOlderOneToRestore)
{
    ASSERT_NO_FATAL_FAILURE(updateAWeekAndPrintTheNext());
    ASSERT_TRUE(update(false));
    // The first week's backup would no longer fit books that hold a second update, so the restore
    // refuses and both weeks, 2 x 9 rows, stay posted.
    EXPECT_FALSE(payRest(session));
    EXPECT_EQ(postings().size(), 18);
}

TEST_F(PayrollRun, ABackupThatCannotBeMadeLeavesTheLastOneAndTheRunAsTheyWereAndTheLastUpdateCanBeRestored)
{
    ASSERT_NO_FATAL_FAILURE(updateAWeekAndPrintTheNext());
    // The tables are closed before each reading of the files, here and after the refused update,
    // so that the two sets of bytes are taken in the same state.
    session.closeTables();
    // A file that cannot be opened gives the word "missing", so one that appears or vanishes
    // between the readings shows up as a difference.
    const auto bytesOf = [&](const QString& name) {
        QFile file(QDir(dataPath()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    };
    // The backup files and the live tables together: a refused update may change neither, and a
    // backup half replaced would mix two weeks.
    const QStringList kept{"PAQTRYTD.PAC", "PAQTRYTD.PAX", "PAYTRAN.PAC", "PAYHRS.PAC", "EMP.PAC",
                           "PAYTRAN.DBF",  "PAQTRYTD.DBF", "PAYHRS.DBF",  "TRAN.DBF"};
    std::map<QString, QByteArray> before;
    for (const QString& name : kept) before[name] = bytesOf(name);
    // The user's own backup file, which he made read-only.
    const QByteArray readOnly = QFile::encodeName(QDir(dataPath()).filePath("PAQTRYTD.PAC"));
    // Makes just one of the backup files impossible to replace; the update must find this out
    // before it has replaced any of the others.
    ASSERT_EQ(::chmod(readOnly.constData(), 0444), 0);

    dialogs.takeShown();
    EXPECT_FALSE(update());
    const QString said = dialogs.takeShown().join('\n');
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("PAQTRYTD.PAC is read-only for this user"));
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("The backup of the last update is kept as it was."));
    session.closeTables();
    for (const QString& name : kept) EXPECT_EQ(bytesOf(name), before[name]) << qPrintable(name);

    // The first week's update is still the one that the restore undoes, and the second week's run is as printed.
    ASSERT_EQ(::chmod(readOnly.constData(), 0644), 0);
    dialogs.willAnswer({Yes});
    ASSERT_TRUE(payRest(session)) << qPrintable(dialogs.takeShown().join('\n'));
    EXPECT_TRUE(postings().isEmpty());
    EXPECT_EQ(rows(paytran::table).size(), 9);
    ASSERT_TRUE(update());
    EXPECT_EQ(postings().size(), 9);
}

TEST_F(PayrollRun, ARestoreCutShortByAFullDiskLeavesNoRunToPostTwiceAndCanBeDoneAgain)
{
    enterWeek("00001");
    dialogs.willAnswer({No, Yes, Yes, No, No});
    ASSERT_TRUE(printChecks().isAccepted());
    ASSERT_TRUE(update());
    // The withdrawal of the postings, then the copy that brings the printed run back. Once begun, the restore is
    // finished without asking again.
    dialogs.willAnswer({Yes});
    for (const char* file : {"TRAN.DBF", "PAYTRAN.DBF.talvo-new"}) {
        SCOPED_TRACE(file);
        {
            // The disk is full for as long as this object lives, so the inner block ends before
            // the update is tried: its refusal comes from the unfinished restore and not from a
            // lack of room.
            const FullDisk disk(file);
            // A restore that fails may answer false or throw an Error; both count as not restored.
            const bool restored = [&] {
                try {
                    return payRest(session);
                } catch (const Error&) {
                    return false;
                }
            }();
            EXPECT_FALSE(restored);
        }
        // How many postings are left depends on where the restore stopped, so the count is taken
        // here and compared, not written as a number.
        const qsizetype standing = postings().size();
        EXPECT_FALSE(update());
        EXPECT_EQ(postings().size(), standing);
        dialogs.takeShown();
    }
    // With room on the disk again, the third call finishes what the first one began, on the single
    // Yes queued before the loop.
    ASSERT_TRUE(payRest(session));
    EXPECT_TRUE(dialogs.takeShown().join('\n').contains("It has now been finished from the backup."));
    EXPECT_TRUE(postings().isEmpty());
    EXPECT_TRUE(rows(payhrs::table).empty());
    EXPECT_EQ(rows(paytran::table).size(), 9);
    ASSERT_TRUE(update());
    EXPECT_EQ(postings().size(), 9);
}

TEST_F(PayrollRun, AFullDiskAnywhereInTheUpdatePostsNothingAndOkAgainPostsOnce)
{
    enterWeek("00001");
    dialogs.willAnswer({No, Yes, Yes, No, No});
    ASSERT_TRUE(printChecks().isAccepted());
    // The first backup copy, then each file that the update's transaction writes.
    for (const char* file : {"PAYHRS.PAC.talvo-new", "PAYHRS.DBF", "PAQTRYTD.DBF", "PAQTRYTD.CDX", "NEXTKEY.DBF",
                             "TRAN.DBF", "TRAN.CDX", "BANK.DBF", "BANK.CDX", "PAYTRAN.DBF", "PAYREG.DBF"}) {
        SCOPED_TRACE(file);
        // Lives to the end of the round, so the checks below read the books while the disk is
        // still full. Each round must leave them as it found them, since the next one starts from
        // the same printed run.
        const FullDisk disk(file);
        const bool refused = [&] {
            try {
                return !update();
            } catch (const Error&) {
                return true;
            }
        }();
        EXPECT_TRUE(refused);
        EXPECT_TRUE(postings().isEmpty());
        EXPECT_TRUE(postings(bank::table).isEmpty());
        EXPECT_TRUE(rows(payhrs::table).empty());
        EXPECT_EQ(rows(paytran::table).size(), 9);
        EXPECT_EQ(rows(paqtrytd::table).size(), 1);
        EXPECT_EQ(rows(payreg::table).size(), 1);
        // A failed update leaves no backup behind, even when the failure comes in a file written
        // after the first copy; otherwise the restore would offer to undo an update that never
        // happened.
        EXPECT_FALSE(QFile::exists(QDir(dataPath()).filePath("PAYTRAN.PAC")));
    }
    EXPECT_FALSE(QFile::exists(QDir(dataPath()).filePath("PAYHRS.PAC")));

    ASSERT_TRUE(update());
    EXPECT_EQ(postings().size(), 9);
    EXPECT_EQ(rows(payhrs::table).size(), 1);
}

TEST(EftpsFileName, NamesOnlyFilesOfTheDataDirectory)
{
    // The date is written as month, day and year without separators, and the optional letter goes
    // straight after it.
    EXPECT_EQ(eftpsFileName("01", updateDay), "eft_01_11052021.eft");
    EXPECT_EQ(eftpsFileName("A7", updateDay, "c"), "eft_A7_11052021c.eft");
    // The company code becomes part of a file name, so an empty code, dots, either slash, a blank
    // or a star throws instead of giving a name.
    for (const QString comp : {"", "..", "0/", "0\\", " 1", "0*"}) EXPECT_THROW(eftpsFileName(comp, updateDay), Error);
}

TEST_F(PayrollRun, TheNinthWorksheetOfADayReplacesTheLastOneIfTheUserSaysSo)
{
    const QDir books(dataPath());
    // The plain name and the letters a to g are the eight names that a day has; with all of them
    // taken, the next worksheet can only replace the last.
    for (const QString suffix : {"", "a", "b", "c", "d", "e", "f", "g"}) {
        QFile older(books.filePath(eftpsFileName("01", updateDay, suffix)));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    // A cursor with the ledger's fields but no rows: the worksheet is still written, with 0.00 as
    // its amounts.
    const Cursor none{tran::table.schema()};
    // No gives an empty name back and leaves the file alone; Yes, at the second call, writes over
    // the one with the letter g.
    dialogs.willAnswer({No, Yes});
    EXPECT_EQ(eftpsWorkSheet(session, none, "01", updateDay, "1-800-555-3453"), "");
    EXPECT_EQ(eftpsWorkSheet(session, none, "01", updateDay, "1-800-555-3453"), "eft_01_11052021g.eft");
    QFile last(books.filePath("eft_01_11052021g.eft"));
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    EXPECT_TRUE(last.readAll().contains("Federal W/H Amount .....................           0.00"));
}

TEST_F(PayrollRun, AWorksheetKeepsTheCodePagesLettersOfTheCompanysNameAndBlanksItsControlCharacters)
{
    struct Case {
        QString name;
        QByteArray title;
    };
    const Case cases[] = {
        {QString::fromUtf16(u"\u0160KODA \u20AC \u017DITO"), "\x8AKODA \x80 \x8EITO"},
        {QString("MESA") + QChar(0x7F) + "OIL" + QChar(0x81) + "CO" + QChar(0x9D), "MESA OIL CO"},
        {QString("TAB\tAND\r\nBREAK") + QChar(0x8F), "TAB AND  BREAK"},
    };
    const QDir books(dataPath());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title.toStdString());
        change(glmhed::table, {{glmhed::compname, test.name}}, glmhed::compnum == "01");
        // Without this the second case would find the name taken and get the letter a, and the
        // name expected below would be wrong.
        QFile::remove(books.filePath("eft_01_11052021.eft"));
        ASSERT_EQ(eftpsWorkSheet(session, Cursor{tran::table.schema()}, "01", updateDay, "1-800-555-3453"),
                  "eft_01_11052021.eft");
        QFile sheet(books.filePath("eft_01_11052021.eft"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        // The title is the second line. Trimming takes off the carriage return and any blank left
        // by a control character at the end of the name, as in the last two cases.
        const QByteArray title = sheet.readAll().split('\n').value(1).trimmed();
        EXPECT_EQ(title, test.title);
    }
}

TEST_F(PayrollRun, AWorksheetLeavesOffAnEinWithAControlCharacterAndSaysSo)
{
    // Each kind of control character in the stored EIN: the line stays one line of the 23, with no blank in a digit's
    // place.
    const QDir books(dataPath());
    // Both the control characters below a blank and those from 0x7F up are covered, the line
    // breaks among them: a line feed let through would split the line and make 24 parts of the 23.
    for (const QChar control : {QChar(1), QChar('\t'), QChar('\n'), QChar('\r'), QChar(0x1F), QChar(0x7F), QChar(0x81),
                                QChar(0x8D), QChar(0x90), QChar(0x9D)}) {
        SCOPED_TRACE(static_cast<int>(control.unicode()));
        change(glmhed::table, {{glmhed::compid, QString("12-345") + control + "6789"}}, glmhed::compnum == "01");
        QFile::remove(books.filePath("eft_01_11052021.eft"));
        ASSERT_EQ(eftpsWorkSheet(session, Cursor{tran::table.schema()}, "01", updateDay, "1-800-555-3453"),
                  "eft_01_11052021.eft");
        EXPECT_THAT(dialogs.takeShown().join('|').toStdString(),
                    testing::HasSubstr("holds a control character, so the EFTPS worksheet leaves the EIN Number line "
                                       "empty"));
        QFile sheet(books.filePath("eft_01_11052021.eft"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = sheet.readAll().split('\n');
        EXPECT_EQ(lines.size(), 23);
        // The label stays and the number is left out whole, so no shortened or altered EIN can be
        // taken for the real one.
        EXPECT_EQ(lines.value(12), "EIN Number ............................. \r");
    }
    // The same number without the control character is printed in full and nothing is said, which
    // shows that the warning comes from the character alone.
    change(glmhed::table, {{glmhed::compid, "12-3456789"}}, glmhed::compnum == "01");
    QFile::remove(books.filePath("eft_01_11052021.eft"));
    eftpsWorkSheet(session, Cursor{tran::table.schema()}, "01", updateDay, "1-800-555-3453");
    QFile sheet(books.filePath("eft_01_11052021.eft"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_EQ(sheet.readAll().split('\n').value(12), "EIN Number ............................. 12-3456789\r");
    EXPECT_EQ(dialogs.takeShown(), QStringList());
}

TEST_F(PayrollRun, AWorksheetReplacesALinkLaidAtItsNameAndNeverWritesThroughIt)
{
    const QDir books(dataPath());
    // Opening for writing is enough to create the files; with these seven names taken, the link
    // below holds the eighth and last.
    for (const QString suffix : {"", "a", "b", "c", "d", "e", "f"})
        ASSERT_TRUE(QFile(books.filePath(eftpsFileName("01", updateDay, suffix))).open(QIODevice::WriteOnly));
    const QString last = books.filePath("eft_01_11052021g.eft");
    // The link leads to the ledger itself, so a worksheet written through it would overwrite the
    // postings.
    ASSERT_TRUE(QFile::link(books.filePath("TRAN.DBF"), last));
    QFile ledger(books.filePath("TRAN.DBF"));
    ASSERT_TRUE(ledger.open(QIODevice::ReadOnly));
    const QByteArray before = ledger.readAll();
    dialogs.willAnswer({Yes});
    EXPECT_EQ(eftpsWorkSheet(session, Cursor{tran::table.schema()}, "01", updateDay, "1-800-555-3453"),
              "eft_01_11052021g.eft");
    // The name must now be a plain file: the link was replaced, not followed. The ledger is then
    // read again from its start, since the first reading left the position at the end.
    EXPECT_FALSE(QFileInfo(last).isSymLink());
    ASSERT_TRUE(ledger.seek(0));
    EXPECT_EQ(ledger.readAll(), before);
}

TEST_F(PayrollRun, KilledAtAnyMomentTheUpdateIsWholeOrAbsentAndOkAgainPostsOnce)
{
    enterWeek("00001");
    enterWeek("00002", true);
    dialogs.willAnswer({No, Yes, Yes, Yes, No, No, No});
    ASSERT_TRUE(printChecks().isAccepted());
    // The books are closed here because other workstations open the same directory from now on.
    session.closeTables();

    std::set<bool> outcomes;
    // Calls payupd directly and not the fixture's update(), which works on this test's own session
    // and would add a worksheet to the changes.
    const auto post = [](Workstation& doomed) {
        Invoice posting(doomed.session);
        return payupd(posting, {.comp = "01", .trandate = updateDay});
    };
    // The assertions in the check leave just that function, so the whole call is wrapped to stop
    // the test at the first kill that leaves a wrong state.
    ASSERT_NO_FATAL_FAILURE(killAtEachChange(dataPath(), programPath(), post, [&](Workstation& next, const QString&) {
        const auto state = [&next] {
            return std::array{next.session.count(tran::table, tran::tran_id > 0),
                              next.session.count(bank::table, bank::b_id > 0),
                              next.session.table(payhrs::table).count(), next.session.table(paytran::table).count()};
        };
        // Rows of the ledger, the bank, PAYHRS and PAYTRAN. One check and one advice make 15 rows
        // in PAYTRAN; posted, these are 15 in the ledger with two in the bank and two in PAYHRS. A
        // mixture such as {15, 0, 0, 15} would be half an update and fails.
        constexpr std::array absent{0, 0, 0, 15}, whole{15, 2, 2, 0};
        const bool wasPosted = state() == whole;
        ASSERT_TRUE(wasPosted || state() == absent);
        outcomes.insert(wasPosted);

        next.clock.advance(60);
        Invoice posting(next.session);
        // The update is run again after each kill: it posts if the killed one had not and is
        // refused if it had, so both ways end in the same whole state.
        ASSERT_EQ(payupd(posting, {.comp = "01", .trandate = updateDay}), !wasPosted);
        ASSERT_EQ(state(), whole);
    }));
    // Both outcomes must have been seen. If each kill fell on the same side of the posting, the
    // checks above would pass without having tried the other.
    EXPECT_EQ(outcomes.size(), 2);
}

}  // namespace
}  // namespace talvo
