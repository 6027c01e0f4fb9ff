// Preparing, printing, posting and voiding computer checks, and the reports on what is owed.
#include "catalogue/apcheck.h"
#include "catalogue/vendor.h"
#include "outside/raw_printing.h"
#include "screen_support/screen_test.h"
#include "support/payables.h"
#include "support/pdf.h"
#include "support/print_server.h"

namespace talvo {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// The usual path is to post an invoice, list it under Prepare Checks, choose what to pay, and then
// print and update. Each step leaves its window open for the next, so the helpers rely on being
// called in that order.
class ApChecks : public ScreenTest {
protected:
    ApChecks()
    {
        addVendor("00042", {{vendor::name, "Prairie Pump & Supply"},
                            {vendor::add1, "12 Main St"},
                            {vendor::city, "Enid"},
                            {vendor::st, "OK"}});
    }

    // Sets up the amounts used below: 1,000.00 less the 20.00 discount is 980.00, 10 percent of
    // that is withheld as 98.00, and the check is for 882.00. The discount is dated today, so
    // paying at a later date loses it.
    int postDiscounted()
    {
        change(vendor::table, {{vendor::bwhdrate, 10}, {vendor::balance, 1000}});
        return postInvoice(books, 1000, {.docnum = "1234S", .dis_date = today, .dis_amt = 20});
    }

    void listOpenInvoices()
    {
        menu("A/P > Computer Checks > Prepare Checks");
        press("Get Data");
    }

    /// From the open print form. Answers the PDF.
    QString printChecks(const QString& firstNumber, Answer again = No)
    {
        // Nothing is chosen when the form opens, so the checks are selected first.
        tick("Select All");
        shot("print-checks");
        press("Print");
        expectMessage("DO NOT LOAD CHECKS");
        const QString pdf = printToPdf();
        expectMessage("Alignment Check", No);
        expectMessage("Total Checks required", Yes);
        type("Enter Beginning Check Number", firstNumber);
        press("OK");
        expectMessage("Printing AP Checks", Yes);
        expectMessage("Print Again?", again);
        // Only a final No leads on to the register question. After Yes the form is ready for
        // another run with a new first number.
        if (again == No) expectMessage("Check Register", No);
        return pdf;
    }

    // Expects the Prepare Checks window to be open, and closes it before printing. Answers the PDF
    // of the printed checks once they are posted.
    QString printAndUpdate()
    {
        press("Close");
        menu("A/P > Computer Checks > Print Checks");
        const QString pdf = printChecks("1001");
        expectMessage("UPDATE the A/P checks now?", Yes);
        type("Checking G/L Account", "10100");
        shot("update-checks");
        press("OK");
        expectMessage("Update complete.");
        // A second OK finds nothing left, so the same checks are not posted twice.
        press("OK");
        expectMessage("No checks to update");
        press("Cancel");
        return pdf;
    }

    // Prints from the open report window and answers the text lines. With TALVO_SHOTS set, a copy
    // of the PDF is also put in that folder under the given name.
    QStringList printReport(const QString& name)
    {
        press("Print");
        const QString pdf = printToPdf();
        if (qEnvironmentVariableIsSet("TALVO_SHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("TALVO_SHOTS") + '/' + name + ".pdf");
        return pdfLines(pdf);
    }

    // Posts and reads invoices directly on the session, without going through a screen.
    InvoiceAP books{session};
};

TEST_F(ApChecks, ACheckIsPrintedLessDiscountAndWithholdingPostedAndVoided)
{
    const int invId = postDiscounted();
    listOpenInvoices();
    press("Pay Full");
    shot("prepare-checks");
    EXPECT_THAT(printReport("prepared"), Contains("Report total 1,000.00 20.00 98.00 882.00"));
    EXPECT_THAT(pdfLines(printAndUpdate()), Contains("1234S 882.00 20.00 98.00 0.00"));
    // The three applications add up to the whole invoice: 882.00 + 20.00 + 98.00 = 1,000.00.
    EXPECT_THAT(applications(session),
                ElementsAre("1234S 10100 C 882.00", "1234S 44444 C 20.00", "1234S 21040 C 98.00"));
    EXPECT_THAT(bankRegister(session), ElementsAre("CK#0000001001 AP 00042 O 882.00"));
    // The balance falls from 1,000 to 0. The 1099 amount is the check plus the withholding, 882 +
    // 98 = 980, without the discount.
    const Record payee = rows(vendor::table)[0];
    EXPECT_THAT((std::vector{payee[vendor::balance], payee[vendor::ytd1099s], payee[vendor::bwhdamt]}),
                ElementsAre(0, 980, 98));

    menu("A/P > Void Checks");
    press("Get Data");
    // Data was fetched without a vendor or check number here; the test that fills in both can use
    // Void All.
    EXPECT_FALSE(isEnabled("Void All"));
    press("Void");
    type("G/L Number", "10100");
    shot("void");
    press("OK");
    // The void gives back the discount and the withholding along with the check, so all 1,000 is
    // owed again.
    EXPECT_EQ(books.getInvoiceBal(invId), 1000);
    EXPECT_THAT(bankRegister(session), ElementsAre("CK#0000001001 AP 00042 V 882.00"));
    press("Void");
    expectMessage("already been voided");
}

/// The first page, in grey at 20 dots to the inch, which leaves out how each renderer draws its letters.
QImage pictureOf(const QString& pdf)
{
    QProcess render;
    // Given no output name, pdftoppm writes the picture to its standard output. If it cannot run,
    // the output is empty and the image is null, which difference() counts as wholly different.
    render.start("pdftoppm", {"-r", "20", "-gray", "-singlefile", "-png", pdf});
    render.waitForFinished();
    return QImage::fromData(render.readAllStandardOutput());
}

/// From 0 for the same picture to 1.
double difference(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull()) return 1;
    // A printer is handed a landscape page turned upright.
    if (a.size() == b.size().transposed()) {
        // Which way the page was turned is not known, so both quarter turns are tried and the
        // closer one counts.
        const double right = difference(a.transformed(QTransform().rotate(90)), b);
        const double left = difference(a.transformed(QTransform().rotate(-90)), b);
        return std::min(right, left);
    }
    if (a.size() != b.size()) return 1;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) total += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    // The sum is divided by the largest possible one. A page with a tenth of its dots black, set
    // against a blank page, gives 0.1.
    return total / (255.0 * a.width() * a.height());
}

// On a real print server: a report and the checks go through the printer choice to a queue, whose PDF is read
// back, and a dot-matrix job reaches its printer as it was sent.
TEST_F(ApChecks, AReportTheChecksAndARawJobReachARealPrintQueue)
{
    // Declared first so that the server and its queues exist before any screen offers a choice of
    // printer.
    PrintServer cups;
    postDiscounted();
    listOpenInvoices();
    press("Pay Full");
    EXPECT_THAT(printReport("prepared"), Contains("Report total 1,000.00 20.00 98.00 882.00"));
    press("Print");
    choose("Printer", PrintServer::pdfQueue);
    press("Print");
    const QString report = cups.nextPdf();
    ASSERT_FALSE(report.isEmpty());
    // The queue's PDF keeps the pages but not the letters of their typefaces: it must look as our own does, far more
    // than a blank page would.
    const QImage own = pictureOf(QDir(programPath()).filePath("printed1.pdf"));
    QImage blank = own;
    blank.fill(Qt::white);
    // If a blank page differs from ours by 0.04, the queue's page must differ by less than 0.02. A
    // picture that cannot be read counts as 1, so a failed rendering fails here too.
    EXPECT_LT(difference(pictureOf(report), own), difference(blank, own) / 2);
    QFile::remove(report);

    press("Close");
    menu("A/P > Computer Checks > Print Checks");
    tick("Select All");
    press("Print");
    expectMessage("DO NOT LOAD CHECKS");
    // The same questions as in printChecks(), but the job goes to a queue instead of a PDF of our
    // own, so the steps are written out.
    choose("Printer", PrintServer::pdfQueue);
    press("Print");
    expectMessage("Alignment Check", No);
    expectMessage("Total Checks required", Yes);
    type("Enter Beginning Check Number", "1001");
    press("OK");
    expectMessage("Printing AP Checks", Yes);
    expectMessage("Print Again?", No);
    expectMessage("Check Register", No);
    expectMessage("UPDATE the A/P checks now?", No);
    const QString checks = cups.nextPdf();
    ASSERT_FALSE(checks.isEmpty());
    EXPECT_EQ(pdfPages(checks).size(), 1);
    // In points, 72 to the inch: 8.5 by 11 inches.
    EXPECT_EQ(pdfPageSize(checks), QSizeF(612, 792));
    QFile::remove(checks);

    // Holds escape and form feed bytes, so the comparison also shows that nothing on the way took
    // the job for text and changed it.
    const QByteArray dotMatrix = "\x1b@\x1b\x0f*** 882.00 ***\r\n\x0c";
    printRaw(PrintServer::rawQueue, dotMatrix);
    EXPECT_EQ(cups.nextRawJob(), dotMatrix);
}

TEST_F(ApChecks, MoreInvoicesThanAStubHoldsGiveASecondVoidForm)
{
    // Twenty invoices of 10 make one check of 200.00.
    for (int number = 101; number <= 120; ++number) postInvoice(books, 10, {.docnum = QString::number(number)});
    listOpenInvoices();
    press("Pay Full & Prepare All");
    expectMessage("All invoices have been prepared.");
    const QStringList forms = pdfPages(printAndUpdate());
    ASSERT_EQ(forms.size(), 2);
    EXPECT_THAT(forms[0].toStdString(), HasSubstr("200.00"));
    EXPECT_THAT(forms[1].toStdString(), HasSubstr("***VOID***"));
    // The overflow form uses up a check number of its own, 1002, which is entered in the register
    // as void for 0.00.
    EXPECT_THAT(bankRegister(session), ElementsAre("CK#0000001001 AP 00042 O 200.00", "CK#0000001002 AP 00042 V 0.00"));

    menu("A/P > Void Checks");
    type("Vendor", "00042");
    type("Check Number", "1001");
    press("Get Data");
    // Rows count from 0, so this is the last of the twenty.
    selectRow(19);
    press("Void");
    type("G/L Number", "10100");
    press("OK");
    // Voiding a single invoice already marks the whole check as void in the register; the other
    // nineteen are left for Void All.
    EXPECT_EQ(bankRegister(session)[0], "CK#0000001001 AP 00042 V 200.00");
    press("Void All");
    EXPECT_THAT(screenText().toStdString(), HasSubstr("Total Checks to Void: 19"));
    type("G/L Number", "10100");
    press("OK");
    // All twenty invoices are owed again.
    EXPECT_EQ(books.getViewDocuments({}, false).sum(view::invbal), 200);
}

TEST_F(ApChecks, APartialPaymentCountsWithItsDeductionsAndCanBeWithdrawn)
{
    postDiscounted();
    listOpenInvoices();
    press("Pay Partial");
    // More than the 1,000.00 invoice, so it is refused after the notice about withholding.
    type("Amount", "1050");
    expectMessage("reflect the withhold amounts");
    press("OK");
    expectMessage("more than you owe");
    type("Amount", "500");
    expectMessage("reflect the withhold amounts");
    focus("Amount");
    key("Tab");
    shot("pay-partial");
    press("OK");
    EXPECT_EQ(cell(0, "Previous Amt"), "500.00");
    press("Edit");
    type("Amount", "950.01");
    // With the 50.00 withheld on the first 500.00, this comes to 1,000.01, one cent over the
    // invoice.
    press("OK");
    expectMessage("more than you owe");
    press("Cancel");

    // Prepare Checks was not closed first, so the file is still in use and the update cannot have
    // it to itself.
    menu("A/P > Computer Checks > Update Printed Checks");
    expectMessage("");
    expectMessage("File Apcheck.dbf cannot be opened for Exclusive use.");

    menu("A/P > Computer Checks > Previously Prepared Checks");
    type("Company", "01");
    // Part of the document number 1234S is enough to find it.
    type("Invoice", "12");
    press("Get Data");
    // The 500.00 entered less 10 percent withheld; a partial payment takes no discount here.
    EXPECT_EQ(cell(0, "Amount"), "450.00");
    shot("previous");
    press("Delete");
    expectMessage("delete this record?", Yes);
    EXPECT_EQ(rowCount(), 0);
    menu("A/P > Computer Checks > Print Checks");
    // The deleted payment was the only one prepared, so there is nothing to print.
    expectMessage("No records found in the temporary file");
}

TEST_F(ApChecks, NumbersAreKeptOnlyFromAnAcceptedRunAndCanBeCleared)
{
    // Reads the stored row anew at each call, so it shows what was kept and not what the form
    // displays.
    const auto number = [&] { return rows(apcheck::table)[0][apcheck::chkno]; };
    postDiscounted();
    listOpenInvoices();
    press("Pay Full");
    press("Clear");
    EXPECT_EQ(rows(apcheck::table)[0][apcheck::ckamt], 0);
    // One day past the discount date. The discount is lost and 10 percent of the full 1,000.00 is
    // withheld, hence the 900.00 check below instead of 882.00.
    type("Payment Date", "07/16/2021");
    press("Pay Full");
    press("Close");
    menu("A/P > Computer Checks > Update Printed Checks");
    // The update is refused until the checks have been printed or viewed.
    expectMessage("You have not Printed/Displayed");

    menu("A/P > Computer Checks > Print Checks");
    EXPECT_EQ(cell(0, "Check Amount"), "900.00");
    printChecks("1001", Yes);
    // Asking to print again rejects the run, so its number is not kept.
    EXPECT_EQ(number(), "");
    printChecks("1002");
    expectMessage("UPDATE the A/P checks now?", No);
    // Declining the update posts nothing, but the accepted run keeps its number.
    EXPECT_EQ(number(), "1002");

    menu("A/P > Computer Checks > Print Checks");
    EXPECT_EQ(cell(0, "Check No."), "1002");
    shot("not-updated");
    press("Continue & Clear Update data");
    EXPECT_EQ(number(), "");

    // A run that is only viewed counts as well.
    tick("Select All");
    press("View");
    expectMessage("Total Checks required", Yes);
    type("Enter Beginning Check Number", "1003");
    press("OK");
    expectMessage("Printing AP Checks", Yes);
    shot("view-checks");
    // The questions about the run come only after the preview is closed.
    closeWindow();
    expectMessage("Print Again?", No);
    expectMessage("Check Register", No);
    expectMessage("UPDATE the A/P checks now?", No);
    EXPECT_EQ(number(), "1003");
}

TEST_F(ApChecks, TheReportsAgreeOnWhatIsOwed)
{
    addCompany("02");
    addVendor("00043", {{vendor::comp, "02"}});
    postInvoice(books, 7, {.comp = "02", .reference = "00043", .docnum = "9"});
    postInvoice(books, 500,
                {.docnum = "2", .notes = "RUSH", .due_date = today.addDays(5), .dis_date = today, .dis_amt = 5});
    Record paid =
        books.newInvoiceJE(postInvoice(books, 300, {.docnum = "1", .due_date = today.addDays(-30)}), DocType::Payment);
    // Pays 100 of the 300 invoice, leaving 200 on it. With the other two, 7 + 500 + 200 = 707 is
    // still owed.
    books.addInvoicePay({paid.set(tran::glnum, "10100").set(tran::gltranamt, 100).set(tran::chknum, "501")});

    menu("A/P > Reports > Posting Register");
    shot("register");
    tick("Include Notes on the Report");
    const QStringList posted = printReport("register");
    EXPECT_THAT(posted, Contains("Report total 707.00"));
    EXPECT_TRUE(posted.join(' ').contains("RUSH"));
    choose("Application Type", "Invoice");
    // Invoices alone, without the payment: 7 + 500 + 300 = 807.
    EXPECT_THAT(printReport("invoices"), Contains("Report total 807.00"));
    press("Close");

    menu("A/P > Reports > Cash Requirements");
    // Up to today only the 7 and the overdue 200 count; the 500 falls due in five days.
    EXPECT_THAT(printReport("due"), Contains("Cash required by 07/15/2021 207.00"));
    type("Due Date For Invoices", "07/31/2021");
    // The later date brings in the 500 and its discount of 5.
    EXPECT_THAT(printReport("cash"), Contains("Cash required by 07/31/2021 5.00 707.00"));
    press("Close");

    menu("A/P > Reports > Inquiry");
    for (const char* kind : {"Detail", "Summary", "Company Totals"}) {
        choose(kind);
        // All three layouts must give the same totals: 707 owed, of which 507 is not overdue and
        // 200 is.
        EXPECT_THAT(printReport(kind), Contains("Report total 707.00 507.00 200.00")) << kind;
    }
}

}  // namespace
}  // namespace talvo
