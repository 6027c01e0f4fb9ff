// From the Starter books to a finished July, through the screens alone.
#include "books/statements/opupd.h"
#include "journeys/month_entries.h"
#include "screen_support/screen_test.h"
#include "support/full_disk.h"
#include "support/payables.h"
#include "support/pdf.h"
#include "support/recording_printers.h"
#include "tools/month_end/month_end.h"

#include <QDir>

namespace talvo {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

/// One well sells oil for 800.00 and costs 1,000.00, so its royalty owner is paid and its working owner is billed.
class FirstMonth : public ScreenTest {
protected:
    // Entries are typed in the order they are listed, one after another, so a field that depends
    // on an earlier one belongs after it.
    void fill(const std::vector<std::pair<QString, QString>>& fields)
    {
        for (const auto& [label, entry] : fields) type(label, entry);
    }

    // Works only while the file has no records: the two messages are expected in this order, and
    // the Yes opens the form for a first record. A second call for the same file would wait for
    // messages that belong to an empty one.
    void beginFile(const QString& entry)
    {
        menu("File Maintenance > " + entry);
        expectMessage("No records found.");
        expectMessage("Input data now?", Yes);
    }

    // Takes a name relative to the program directory, where the first July run prints. The later
    // runs print into folders of their own and are read by full path instead.
    QStringList lines(const QString& pdf) { return pdfLines(QDir(programPath()).filePath(pdf)); }

    // The order matters: the shares name the well and both owners, so those are saved first. The
    // vendor stands alone, but must be there before an invoice is entered.
    void addMasterFiles()
    {
        beginFile("Unit/Well");
        typeText("01\ncaprock1\nCaprock No. 1\n");
        press("Save");
        key("Tab");
        typeText("c\t01\t");
        key("Space");
        press("OK");
        expectMessage("Copying the chart of accounts complete");
        closeWindow();

        beginFile("Owner/Customer File");
        typeText("01\n10001\nAda Reyes\n");
        press("Save");
        press("New");
        typeText("01\n20001\nCora O'Hara\n");
        press("Save");
        closeWindow();

        beginFile("Division of Interest");
        // This share brings revenue to 87.5% only, so saving it asks whether to go on. The next
        // adds 0.125, making 0.875 + 0.125 = 1 for revenue and 1 + 0 = 1 for expenses, and no
        // message is expected.
        addShare("10001", "W", "0.875", "1");
        expectMessage("is not equal to 100%.", Yes);
        press("New");
        addShare("20001", "R", "0.125", "0");
        closeWindow();

        beginFile("Vendor");
        typeText("01\npump1\nMesa Pumping\n");
        press("Save");
        closeWindow();
    }

    void addShare(const QString& owner, const QString& ownerType, const QString& revenue, const QString& expenses)
    {
        typeText("01\n" + owner + "\ncaprock1\n" + ownerType + "\n");
        focus("Revenue 1");
        // The doubled line break passes over the field between revenue and expenses and leaves it
        // as it is.
        typeText(revenue + "\n\n" + expenses + "\n");
        press("Save");
    }

    // Pays for the working owner, 10001, into the operating account. The bank register and the
    // reconciliation later know the deposit by its check number 9 and its amount.
    void receivePayment(const QString& amount)
    {
        menu("A/R > Pay Oldest Invoice First");
        fill({{"Company", "01"}, {"Owner", "10001"}});
        press("Get Data");
        fill({{"Check Amount", amount}, {"Check Number", "9"}, {"G/L Account", "10100"}});
        press("Show Payment");
        press("Save Payment");
        expectMessage("Payment saved.");
        press("Close");
    }

    // Items are found by their printed amount, so each amount must point to one row. The row is
    // looked up again for each, which stays right even if clearing one moves the others.
    void clearItems(const QString& step, const QStringList& amounts)
    {
        choose(step);
        press("OK");
        press("Get Data");
        for (const QString& amount : amounts) {
            selectRow(findRow(amount));
            press("Clear Current");
        }
        press("Close");
    }

    /// The royalty owner has not cashed her check yet.
    void reconcile()
    {
        menu("Bank > Reconcile");
        // Expects the owner's 300.00 to have been received already, since it is cleared below as a
        // deposit.
        fill({{"Company", "01"}, {"Cash Account", "10100"}, {"Ending Transaction Date", "07/31/2021"}});
        // The bank has seen 800.00 and 300.00 come in and 1,000.00 go out, which leaves 100.00.
        // Taking off the royalty check still outstanding, 100.00, gives the balance of 0.00 that
        // the report must show.
        type("Bank Statement Ending Balance", "100");
        clearItems("Step 3 - Reconcile Withdrawals", {"1,000.00"});
        clearItems("Step 4 - Reconcile Deposits", {"800.00", "300.00"});
        choose("Step 5 - Print Reconciliation Report");
        press("OK");
        press("Print");
        EXPECT_THAT(pdfLines(printToPdf()),
                    IsSupersetOf({"TOTAL CHECKS OUTSTANDING 100.00", "TOTAL DEPOSITS 0.00", "BALANCE 0.00"}));
        // The preview may or may not still be open after printing, and only the form behind it is
        // to be closed by the next line.
        if (isOpen("Print Preview")) press("Close");
        closeWindow();
    }

    /// July's one invoice, with its statements and checks printed; the update form is open.
    void printJuly(MonthEnd& july)
    {
        july.open();
        // The vendor, the well and its shares have to exist before the invoice that is charged to
        // them.
        addMasterFiles();
        journey::enterInvoice(*this, "PUMP1", "77");
        july.printStatements();
        july.printChecks();
    }

    /// July printed as a month's run, then posted by another workstation whose disk fills up after the posting.
    void postJulyCutOffAtItsEnd()
    {
        MonthEnd july(*this, today, programPath());
        printJuly(july);
        // Leaves the update form without updating, so the posting below is the only one that July
        // gets.
        press("Cancel");
        stop();
        {
            RecordingPrinters printers;
            // Lives to the end of this block only, so the disk has room again when a later test
            // step finishes the update.
            const FullDisk disk("_JIBTRAN.DBF.talvo-new");
            // The update counts as done although its end failed, because the posting itself went
            // through. The stored name is the one whose file the tests look for afterwards.
            ASSERT_TRUE(opupd(session, printers,
                              {.trandate = {2021, 7, 31}, .glcash = scripted::cashAccount, .storedName = "OP2021-07"}));
        }
        EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(),
                    HasSubstr("The update has been posted, but could not be finished."));
        // Lets go of the tables before the caller opens the program on the same books again.
        session.closeTables();
    }

    // The lines are joined into one string, so a caller can look for part of a line without
    // knowing the rest of it.
    std::string printFinancial(const QString& report)
    {
        menu("Financials > " + report);
        fill({{"Company", "01"}, {"Ending Date", "07/31/2021"}});
        press("Print");
        const QString pdf = printToPdf();
        press("Close");
        return pdfLines(pdf).join('\n').toStdString();
    }
};

TEST_F(FirstMonth, GoesFromTheStarterBooksToABackup)
{
    MonthEnd july(*this, today, programPath());
    july.open();
    addMasterFiles();
    journey::enterInvoice(*this, "PUMP1", "77");
    // Gives the month its revenue of 800.00. Without it there would be no royalty to pay and
    // nothing to set against the working owner's costs.
    journey::enterRunCheck(*this);
    EXPECT_TRUE(pdfText(journey::payVendors(*this, {"Mesa Pumping"})).contains("Mesa Pumping"));

    july.printStatements();
    // The working owner has 0.875 of 800.00, which is 700.00, and bears all of the 1,000.00, so he
    // is billed 300.00.
    EXPECT_THAT(lines("statements.pdf").join('\n').toStdString(), AllOf(HasSubstr("700.00"), HasSubstr("300.00")));
    july.printChecks();
    // The royalty owner has 0.125 of 800.00 and no expenses: 100.00.
    EXPECT_THAT(lines("checks.pdf"), Contains("Cora O'Hara $******100.00"));
    july.update();
    // Cash is 800.00 less the vendor's 1,000.00 and the royalty check of 100.00, hence (300.00).
    // The receivable is what the working owner still owes.
    EXPECT_THAT(printFinancial("Balance Sheet"),
                AllOf(HasSubstr("Cash - Operating (300.00)"), HasSubstr("Accounts Receivable 300.00")));
    // Pays exactly what was billed, which brings both cash and receivables to zero in the trial
    // balance below.
    receivePayment("300");
    EXPECT_THAT(bankRegister(session),
                ElementsAre("Cash - Operating D 800.00", "CK#0000000501 AP PUMP1 O 1000.00",
                            "CK#0000001001 RV 20001 O 100.00", "CK#0000000009 AR 10001 D 300.00"));
    reconcile();

    july.printTrialBalance();
    // Columns are opening balance, debits, credits and closing balance. Cash takes in 800.00 +
    // 300.00 and pays out 1,000.00 + 100.00. Receivables are charged 1,000.00 and relieved by
    // 700.00 of revenue and the 300.00 received.
    EXPECT_THAT(lines("trial-balance.pdf"), IsSupersetOf({"10100 Cash - Operating 0.00 1,100.00 1,100.00 0.00",
                                                          "11300 Accounts Receivable 0.00 1,000.00 1,000.00 0.00",
                                                          "21000 Accounts Payable 0.00 1,000.00 1,000.00 0.00",
                                                          "Total 0.00 4,900.00 4,900.00 0.00"}));
    // The operator has no interest of its own: all that it sold and spent was passed on.
    EXPECT_THAT(printFinancial("Company P&L"),
                AllOf(HasSubstr("TOTAL REVENUE 800.00"), HasSubstr("NET INCOME (LOSS) 0.00")));

    const QString backup = QDir(programPath()).filePath("July");
    QDir().mkpath(backup);
    menu("Tools > Backup/Restore > Make a Complete Backup");
    type("Backup To", backup);
    press("OK");
    expectMessage("Routine completed...");
    // The copy must hold as many postings as the live books, read from the backup folder itself.
    EXPECT_EQ(Directory{backup}.open("TRAN").count(), rows(tran::table).size());
}

TEST_F(FirstMonth, WithoutRevenueHasNoChecksAndIsUpdatedAllTheSame)
{
    MonthEnd july(*this, today, programPath());
    printJuly(july);
    july.update();
    july.printTrialBalance();
    // With no revenue to net, the whole 1,000.00 is billed and stays open.
    EXPECT_THAT(lines("trial-balance.pdf"), Contains("11300 Accounts Receivable 0.00 1,000.00 0.00 1,000.00"));
}

TEST_F(FirstMonth, TheMonthAfterAnUpdateCutOffAtItsEndFinishesThatUpdateAndGoesOn)
{
    postJulyCutOffAtItsEnd();
    const QDate later{2021, 8, 16};
    // The clock moves on before the program is opened again, so that it starts in August.
    clock.set(later.startOfDay().addSecs(10 * 3600));
    const QString out = QDir(programPath()).filePath("August");
    QDir().mkpath(out);
    MonthEnd august(*this, later, out);
    august.open();
    // A number other than July's 77, as the vendor is the same.
    journey::enterInvoice(*this, "PUMP1", "78");
    EXPECT_TRUE(august.printStatements());
    august.printChecks();
    august.update();
    august.printTrialBalance();
    // The opening 1,000.00 is July's bill, posted once, and August adds its own 1,000.00. July
    // posted twice would open at 2,000.00.
    EXPECT_THAT(pdfLines(out + "/trial-balance.pdf"),
                Contains("11300 Accounts Receivable 1,000.00 1,000.00 0.00 2,000.00"));
    // July's stored statements show that the update cut off was finished, August's that the new
    // one ran to its end.
    EXPECT_TRUE(QFile::exists(dataPath() + "/OP2021-07.OPS"));
    EXPECT_TRUE(QFile::exists(dataPath() + "/OP2021-08.OPS"));
}

TEST_F(FirstMonth, TheVeryMonthOfAnUpdateCutOffAtItsEndIsDoneOnceThatUpdateIsFinished)
{
    postJulyCutOffAtItsEnd();
    clock.set(QDate(2021, 8, 5).startOfDay().addSecs(9 * 3600));
    const QString out = QDir(programPath()).filePath("July again");
    QDir().mkpath(out);
    // The clock stands in August, but the run is still given July's date, so it asks for the month
    // already posted.
    MonthEnd july(*this, today, out);
    july.open();
    // Nothing of July is left to bill, so no statements are made and no PDF is written.
    EXPECT_FALSE(july.printStatements());
    EXPECT_FALSE(QFile::exists(out + "/statements.pdf"));
    july.printTrialBalance();
    // Billed once: a second update of July would have doubled it.
    EXPECT_THAT(pdfLines(out + "/trial-balance.pdf"),
                Contains("11300 Accounts Receivable 0.00 1,000.00 0.00 1,000.00"));
    EXPECT_TRUE(QFile::exists(dataPath() + "/OP2021-07.OPS"));
}

}  // namespace
}  // namespace talvo
