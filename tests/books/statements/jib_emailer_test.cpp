/*
 * Sends a two-owner statement run by email, once to a server that takes the mail and once to one
 * that stays mute. The fixture writes the run, has the mailer turn it into the pending email file,
 * loads that file into the list of owners and marks each for sending. Each test then points the
 * account at its server and sends.
 */
#include "books/statements/jib_emailer.h"

#include "books/statements/statement_files.h"
#include "catalogue/cust.h"
#include "support/smtp_server.h"
#include "support/test_books.h"

#include <netinet/in.h>
#include <unistd.h>

namespace talvo {
namespace {

/// Takes connections on loopback and never says a word.
class SilentServer {
public:
    SilentServer()
    {
        // Port 0 lets the system choose a free port, which getsockname then reads back. Nothing
        // calls accept: a listening socket completes connections in its backlog, so a client
        // connects and then waits for a greeting.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        auto* any = reinterpret_cast<sockaddr*>(&address);
        if (bind(socket_, any, size) == 0 && listen(socket_, 8) == 0 && getsockname(socket_, any, &size) == 0)
            port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(socket_); }

    // Stays 0 when binding or listening failed, which the test checks before it sends.
    int port = 0;

private:
    int socket_ = socket(AF_INET, SOCK_STREAM, 0);
};

class JibEmailerTest : public BooksTest {
public:
    JibEmailerTest()
    {
        QString run = "<HTML>\n<PRE>\nCompany Number...... 01\n</PRE>\n";
        for (const char* owner : {"10001", "10002"}) {
            addOwner(owner, {{cust::emailop, "Y"}, {cust::email, "owner@example.com"}});
            const QString page = QString("<page><!--^OWNERID=%1^--><!--^NO_E--><!--^PG=%2^/PG-->\n").arg(owner);
            run += page.arg(1) + "Spacer<!--\n-->rows<!--^NO_E-->\nHeading\n<!--^HEADING_END^-->\nOil\n";
            run += page.arg(2) + QString("Again").repeated(29) + "\n<!--^HEADING_END^-->\nPumping\n";
        }
        QFile file(files.path("RUN.OPS"));
        // Flushed because the file is still open when the mailer reads it by name.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(run.toLatin1()) > 0 && file.flush());
        mailer.email_OpRunToEmail("RUN.OPS");
        mailer.email_LoadData(files.path(StatementFiles::pendingEmail));
        for (Record& owner : mailer.curEmailOwners) owner.set(emailOwner::sendit, 1);
    }

    const StatementFiles files{dataPath()};
    JIB_Emailer mailer{session};
    MailAccount account{session};
};

TEST_F(JibEmailerTest, LongLinesThatAreNotForEmailGoWhole)
{
    const SmtpServer server;
    account.server = server.settings();
    ASSERT_EQ(mailer.email_Send_SSL(account, {.from = "office@example.com", .attachmentOnly = true}).nEmailSendCount,
              2);

    const ReceivedMail mail = server.received().front();
    EXPECT_TRUE(mail.body.startsWith("Please find attached your Operating Statement<br />"));
    // The text between the two NO_E marks of page 1 is gone, and so is the 145-character heading
    // of page 2, which leaves Pumping alone from that page.
    EXPECT_EQ(QString(mail.attachments["Statement.html"]).section("<BODY>", 1).simplified(),
              "Heading <!--^HEADING_END^--> Oil Pumping </BODY> </HTML>");
}

TEST_F(JibEmailerTest, AServerThatHangsIsAnErrorForEachOwner)
{
    const SilentServer server;
    ASSERT_NE(server.port, 0);
    account.server = {.host = "127.0.0.1", .port = server.port, .timeoutSeconds = 1};
    const JIB_Emailer::Outcome outcome = mailer.email_Send_SSL(account, {.from = "office@example.com"});
    EXPECT_EQ(outcome.failed, 2);
    EXPECT_TRUE(outcome.unreachable) << outcome.cErrMsg.toStdString();
    EXPECT_EQ(mailer.curEmailOwners[1][emailOwner::status], "Error");
}

}  // namespace
}  // namespace talvo
