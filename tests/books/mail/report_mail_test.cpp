/*
 * Sends a report by way of a local SMTP server and reads back what arrived. The account is built
 * from the stored setup row, so that row has to be filled before MailAccount is constructed.
 */
#include "books/mail/report_mail.h"

#include "base/crypt.h"
#include "catalogue/esetup.h"
#include "support/smtp_server.h"
#include "support/test_books.h"

#include <QFile>

namespace talvo {
namespace {

using ReportMailTest = BooksTest;

TEST_F(ReportMailTest, GoesThroughTheStoredAccountAndItsPortAlsoWithoutASecureConnection)
{
    const SmtpServer server(MailSecurity::None, "office", "s3cret");
    change(esetup::table, {{esetup::name, "Acme Oil"},
                           {esetup::replyemail, "reply@example.com"},
                           {esetup::smtpserver, server.settings().host},
                           {esetup::smtpport, server.settings().port},
                           {esetup::smtpssl, 1},
                           {esetup::authname, "office"},
                           {esetup::authpass, scramble("s3cret")}});
    const MailAccount account(session);
    ReportMail report{MailedReport::OwnerPnl, "ann@example.com", "cpa@example.com", {}, programPath() + "/PnL.pdf"};
    EXPECT_FALSE(sendMailAttach(account, report)) << "there is no such file yet";

    QFile file(report.file);
    // The file stays open during the sending, so flush() is needed to get the bytes out of the
    // buffer for a reader that opens it by name.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF") && file.flush());
    EXPECT_TRUE(sendMailAttach(account, report));
    report.to = "refused@example.com";
    report.cc.clear();
    EXPECT_FALSE(sendMailAttach(account, report));

    const std::vector<ReceivedMail> mails = server.received();
    // Of three attempts only the second arrives: the first lacked its file and the third had its
    // recipient refused.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList({"ann@example.com", "cpa@example.com"}));
    EXPECT_EQ(mails[0].headers["From"], "Acme Oil <reply@example.com>");
    EXPECT_EQ(mails[0].headers["Subject"], "Your Owner P&L Report");
    EXPECT_EQ(mails[0].attachments["PnL.pdf"], "%PDF");
}

}  // namespace
}  // namespace talvo
