// The register, the inquiry, reminders, and what is mailed to whom.
#include "catalogue/esetup.h"
#include "receivables_test.h"
#include "support/smtp_server.h"

namespace talvo {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class ArReports : public Receivables {
protected:
    // The question comes only when the report is closed after Email was pressed. What follows it,
    // sent or failed, is left for the caller to expect, and the form is still open then.
    void email(const QString& report)
    {
        menu("A/R > Reports > " + report);
        // This report also needs an age range, and All takes in invoices of 5 days as well.
        if (report.startsWith("Past Due")) choose("All");
        press("Email");
        press("Close");
        expectMessage("Do you want to email these", Yes);
    }

    // pdfText() reads from a path, so the attachment is written to disk first. The file is still
    // open when it is read, hence the flush. Each call overwrites the last one.
    std::string attached(const ReceivedMail& mail, const QString& name)
    {
        QFile file(programPath() + "/received.pdf");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(mail.attachments[name]) > 0 && file.flush());
        return pdfText(file.fileName()).toStdString();
    }
};

TEST_F(ArReports, TheRegisterAndTheInquiryFoot)
{
    // 500 - 200 leaves 300 from 45 days ago, and the 80 of today brings the total to 380.
    pay(post("1", 500, 45), 200);
    post("2", 80);
    menu("A/R > Reports > Posting Register");
    EXPECT_THAT(print("register"), HasSubstr("Total for Ann Lee 380.00"));
    // Narrowed to payments, the same register foots to the -200.00 alone.
    choose("Application Type", "PAY");
    EXPECT_THAT(print("payments"), HasSubstr("Total for Ann Lee -200.00"));
    press("Close");

    menu("A/R > Reports > Inquiry");
    // The three figures are the total, the part not yet past due and the older part: 380 = 80 +
    // 300. All the summaries have to agree on them.
    for (const auto& [type, line] : {std::pair("Detail", "CK0000000501 -200.00"),
                                     {"Summary", "10001 Ann Lee 380.00 80.00 300.00"},
                                     {"Summary (By Unit)", "(No unit) 380.00 80.00 300.00"},
                                     {"Company Totals", "01 Caliche Oil Company 380.00 80.00 300.00"}}) {
        choose(type);
        EXPECT_THAT(print(type), HasSubstr(line));
    }
}

TEST_F(ArReports, AReminderListsItsAgeAndShowsTheAddressInTheWindow)
{
    change(install::table, {{install::pasthead, "YY"},
                            {install::pastduepos, 2},
                            {install::arpast[1], "Our records show that these invoices are past due."},
                            {install::arpast[3], "If you have already paid them, thank you."}});
    // 29, 30 and 59 days test the edges of the range: both ends belong to it and the day before
    // does not. That gives 300 + 45 = 345.
    post("YOUNG", 10, 29);
    post("OLD", 300, 30);
    post("OLDER", 45, 59);
    menu("A/R > Reports > Past Due Reminders");
    choose("30-59");
    EXPECT_THAT(print("reminder"), AllOf(HasSubstr("Total Past Due $345.00"), HasSubstr("already paid"),
                                         HasSubstr("06/15/2021 30 300.00"), Not(HasSubstr("YOUNG"))));

    press("Print");
    const std::vector<PdfWord> words = pdfWords(printToPdf());
    // The envelope window in points, 72 to the inch: it starts 63 from the left and 144 from the
    // top, and is 306 wide and 81 high.
    const QRectF window(0.875 * 72, 2 * 72, 4.25 * 72, 1.125 * 72);
    // The first name and the zip code mark the first and last lines of the address, so both ends
    // of it are checked.
    for (const char* word : {"Ann", "73701"}) EXPECT_TRUE(window.contains(pdfWord(words, word).box)) << word;
}

TEST_F(ArReports, ALongStatementRunsOnAndTheNextCustomerBeginsANewPage)
{
    // A foreign address, printed from the province and postcode fields, with the code CA written
    // out as CANADA.
    addOwner("20002", {{cust::name, "Maple Leaf Royalty Holdings Limited"},
                       {cust::add1, "Suite 900"},
                       {cust::add2, "250 Fifth Avenue SW"},
                       {cust::city, "Calgary"},
                       {cust::foreign1, true},
                       {cust::province1, "AB"},
                       {cust::postcode1, "T2P 3H7"},
                       {cust::coucode1, "CA"}});
    // 45 invoices of 1,000 make 45,000 and need a second page.
    for (int number = 1; number <= 45; ++number) post(QString::number(number), 1000, number);
    post("77", 5, 0, "20002");
    menu("A/R > Reports > Monthly Statements");
    // The absence of Page 3 shows that the next customer's sheet is not numbered on from the first
    // one's.
    EXPECT_THAT(print("long"), AllOf(HasSubstr("Amount Due $45,000.00"), HasSubstr("Page 2"), Not(HasSubstr("Page 3")),
                                     HasSubstr("Calgary AB T2P 3H7"), HasSubstr("CANADA")));
}

TEST_F(ArReports, EachCustomerIsMailedTheirOwnPaperAndNoOneElses)
{
    addOwner("00002", {{cust::name, "No Address"}});
    addOwner("00003", {{cust::name, "Turned Away"}, {cust::email, "refused@example.com"}});
    addCompany("02", {{glmhed::compname, "Mesa Gas"}});
    // The same owner number as Ann's, but in company 02. Mail chosen by number alone would send
    // Bob's invoices to her.
    addOwner("10001", {{cust::comp, "02"}, {cust::name, "Bob Ray"}, {cust::email, "bob@example.com"}});
    post("ANN1", 100, 5);
    post("BOB1", 7, 5, "10001", "02");
    post("ANN2", 20, 5);
    post("NONE", 1, 5, "00002");
    post("AWAY", 1, 5, "00003");

    // No mail server is set up yet, so this attempt has to stop with a message.
    email("Monthly Statements");
    expectMessage("SMTP Server not specified.");
    press("Close");

    const SmtpServer server;
    change(esetup::table, {{esetup::email, "office@example.com"},
                           {esetup::smtpserver, server.settings().host},
                           {esetup::smtpport, server.settings().port}});
    for (const char* report : {"Monthly Statements", "Past Due Reminders"}) {
        email(report);
        // One mail per customer goes to Ann and Bob. The refused address is named, while the
        // customer without an address is neither counted nor listed.
        expectMessage("2 email(s) have been sent.\n\n1 could not be sent:\n00003  Turned Away");
        press("Close");
    }
    email("Invoices");
    // Invoices go out one to a mail: two for Ann and one for Bob.
    expectMessage("3 email(s) have been sent.");
    // No keeps the invoices in the report, so they can be mailed again further down.
    expectMessage("Drop Invoices?", No);

    const std::vector<ReceivedMail> mails = server.received();
    // Two statements, two reminders and three invoices. The checks below index into the list, so a
    // wrong count must end the test here.
    ASSERT_EQ(mails.size(), 7);
    // Ann's two invoices, 100 + 20, with nothing of Bob's. It fits her statement and her reminder,
    // but not a single invoice.
    const auto isAnns = AllOf(HasSubstr("Ann Lee"), HasSubstr("$120.00"), Not(HasSubstr("BOB1")));
    const auto isBobs = AllOf(HasSubstr("Mesa Gas"), HasSubstr("$7.00"), Not(HasSubstr("ANN")));
    for (const int ann : {0, 2, 4, 5}) EXPECT_EQ(mails[ann].recipients, QStringList("ann@example.com"));
    for (const int bob : {1, 3, 6}) EXPECT_EQ(mails[bob].recipients, QStringList("bob@example.com"));
    EXPECT_THAT(attached(mails[0], "MonthlyStatement.pdf"), isAnns);
    EXPECT_THAT(attached(mails[1], "MonthlyStatement.pdf"), isBobs);
    EXPECT_THAT(attached(mails[2], "PastDue.pdf"), isAnns);
    EXPECT_THAT(attached(mails[3], "PastDue.pdf"), isBobs);
    // Ann's second invoice travels alone, without the first.
    EXPECT_THAT(attached(mails[5], "Invoice.pdf"), AllOf(HasSubstr("ANN2"), Not(HasSubstr("ANN1"))));
    EXPECT_THAT(attached(mails[6], "Invoice.pdf"), isBobs);
    // The subject names the company that issued the paper, so Bob's has Mesa Gas.
    EXPECT_EQ(mails[1].headers["Subject"], "Monthly Statement from Mesa Gas");
    EXPECT_EQ(mails[4].headers["Subject"], "Invoice from Caliche Oil Company");

    press("Close");
    // A subject of the user's own takes the place of the standard one.
    change(install::table, {{install::aremsubj, "Your July bill"}});
    email("Invoices");
    expectMessage("3 email(s) have been sent.");
    expectMessage("Drop Invoices?", No);
    // back() is the latest mail, since the server still holds the seven earlier ones.
    EXPECT_EQ(server.received().back().headers["Subject"], "Your July bill");
}

}  // namespace
}  // namespace talvo
