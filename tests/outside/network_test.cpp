/*
 * Sends mail with `sendMail` and reads back what an `SmtpServer` received, then runs `httpGet` and
 * `httpRequest` against a small Python server in a child process. Both mail tests start from the
 * same constant message and change copies of it or borrow its sender. Refused mail must throw,
 * whereas `httpGet` answers a failed fetch with false.
 */
#include "base/error.h"
#include "outside/http.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/smtp_server.h"

namespace talvo {
namespace {

const Mail note{.from = "Lee, Ann <ann@example.com>", .to = "bob@example.com", .subject = "Hello", .body = "Hi"};

TEST(Mail, ArrivesWholeOverEachKindOfConnection)
{
    const QTemporaryDir folder;
    // The length is given because the text holds a zero byte, where a plain C string would end: 4
    // + 1 + 1 + 2 + 1 + 2 = 11 bytes.
    const QByteArray pdf("%PDF\0\xff\r\n.\r\n", 11);
    Mail mail = note;
    mail.cc = "\"Fox, Cy\" <cy@example.com>; dee@example.com";
    // A line break let through here would start a header of its own. One blank is expected in its
    // place, and no spy among the recipients.
    mail.subject = "Statement for Peña\r\nBcc: spy@example.com";
    mail.body = "<b>Señor</b>\n.\nend";
    mail.html = true;
    mail.attachments << putFile(folder.filePath("Invoice 7.pdf"), pdf);
    for (const MailSecurity security : {MailSecurity::None, MailSecurity::StartTls, MailSecurity::Tls}) {
        const SmtpServer server(security, "ann", "se cret");
        sendMail(server.settings(), mail);
        const ReceivedMail got = server.received().at(0);
        EXPECT_EQ(got.recipients, (QStringList{"bob@example.com", "cy@example.com", "dee@example.com"}));
        EXPECT_EQ(got.headers["From"], "\"Lee, Ann\" <ann@example.com>");
        EXPECT_EQ(got.headers["Subject"], "Statement for Peña Bcc: spy@example.com");
        EXPECT_EQ(got.body, mail.body);
        EXPECT_TRUE(got.html);
        EXPECT_EQ(got.attachments["Invoice 7.pdf"], pdf);
    }
}

TEST(Mail, EveryRefusalIsAnError)
{
    const SmtpServer server(MailSecurity::StartTls, "ann", "secret");
    MailServer wrongLogin = server.settings();
    wrongLogin.password = "guess";
    EXPECT_THROW(sendMail(wrongLogin, note), Error);
    for (const char* to : {"refused@example.com", "bob@example.com>\r\nRCPT TO:<spy@example.com", ""})
        EXPECT_THROW(sendMail(server.settings(), {.from = note.from, .to = to}), Error) << to;
    // OpenSSL takes its trusted certificates from the file this variable names. Cleared any
    // earlier, it would make the sends above throw for the certificate and hide whether login and
    // recipients are refused.
    qunsetenv("SSL_CERT_FILE");
    EXPECT_THROW(sendMail(server.settings(), note), Error) << "an unknown certificate";
    EXPECT_TRUE(server.received().empty());

    const SmtpServer plain;
    MailServer wantsTls = plain.settings();
    wantsTls.security = MailSecurity::StartTls;
    EXPECT_THROW(sendMail(wantsTls, note), Error);
}

TEST(Http, FetchesPostsAndGivesUp)
{
    QProcess server;
    // Port 0 lets the system pick a free port, which the script prints as its first line.
    server.start("/usr/bin/python3", {"-c", R"(
import http.server as h, time
class H(h.BaseHTTPRequestHandler):
    def reply(s, code, body): s.send_response(code); s.end_headers(); s.wfile.write(body)
    def do_GET(s): time.sleep(60) if s.path == '/slow' else s.reply(200 if s.path == '/file' else 404, s.path.encode())
    def do_POST(s): s.reply(200, s.rfile.read(int(s.headers['Content-Length'])).upper())
w = h.ThreadingHTTPServer(('127.0.0.1', 0), H); print(w.server_port, flush=True); w.serve_forever())"});
    ASSERT_TRUE(server.waitForReadyRead(60'000));
    const QString site = "http://127.0.0.1:" + server.readLine().trimmed();
    const QTemporaryDir folder;
    const QString file = folder.filePath("got");

    EXPECT_TRUE(httpGet(site + "/file", file));
    EXPECT_FALSE(httpGet(site + "/missing", file));
    EXPECT_FALSE(httpGet("file:///etc/hostname", file));
    // The 404 answer has the body "/missing", so this also shows that neither failed fetch wrote
    // over the file.
    EXPECT_EQ(fileContent(file), "/file");
    EXPECT_EQ(httpRequest({site, "<a/>"}).body, "<A/>");
    EXPECT_THROW(httpRequest({.url = site + "/slow", .timeoutSeconds = 1}), Error);
    EXPECT_THROW(httpRequest({.url = site + "/slow", .whileWaiting = [] { throw Halted(); }}), Halted);
    server.kill();
    server.waitForFinished();
}

}  // namespace
}  // namespace talvo
