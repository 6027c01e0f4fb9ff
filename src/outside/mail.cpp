/*
 * Builds an e-mail from typed fields and sends it in one libcurl transfer. `sendMail` first checks
 * the sender and makes the headers, then adds the recipients to them, and finally attaches the
 * content and performs the transfer. Names and the subject pass through `Address` or `headerText`,
 * which keep them on one line and in a form that a header can carry. A bad address, host name or
 * attachment throws before `perform`, so nothing has been sent by then.
 */
#include "outside/mail.h"

#include "base/error.h"
#include "base/paths.h"
#include "outside/transfer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUuid>

#include <memory>

namespace talvo {
namespace {

const QString notSent = "The e-mail could not be sent";
/// More than any mail server takes in one message.
constexpr qint64 mostAttachmentBytes = qint64(64) << 20;

bool isPlainAscii(const QString& text)
{
    // Control characters fail as well as letters beyond ASCII. An empty text passes.
    return std::ranges::all_of(text, [](QChar c) { return c >= ' ' && c <= '~'; });
}

/// Typed text as a header can carry it: on one line, so that it cannot add headers of its own.
QString headerText(const QString& typed)
{
    const QString text = typed.simplified();
    if (isPlainAscii(text)) return text;
    // Eleven characters are at most 44 bytes of UTF-8, which make 60 of Base64 and, with the 12
    // around them, 72. Twelve characters could reach 76.
    constexpr int charactersPerWord = 11;  // An encoded word holds at most 75 bytes.
    // Cut by whole code points, since each encoded word must decode by itself and half a surrogate
    // pair would not.
    const QList<uint> characters = text.toUcs4();
    QStringList words;
    for (qsizetype at = 0; at < characters.size(); at += charactersPerWord) {
        const QList<uint> part = characters.mid(at, charactersPerWord);
        words << "=?UTF-8?B?" + QString::fromUcs4(part.constData(), part.size()).toUtf8().toBase64() + "?=";
    }
    // A line break followed by a space continues the header. Readers drop the space between two
    // encoded words, so the text joins up again.
    return words.join("\r\n ");
}

// One typed address, split into name and mailbox. The constructor throws on a bad one, so the
// other methods can rely on the mailbox's form.
struct Address {
    QString name;
    QString mailbox;

    explicit Address(const QString& typed) : mailbox(typed.trimmed())
    {
        if (const qsizetype bracket = mailbox.lastIndexOf('<'); bracket >= 0 && mailbox.endsWith('>')) {
            // Without quotes and backslashes the name can be put in quotes by `header` with no
            // escaping.
            name = mailbox.left(bracket).remove('"').remove('\\').simplified();
            mailbox = mailbox.mid(bracket + 1).chopped(1).trimmed();
        }
        // The mailbox goes into headers and the recipient list as it is, so spaces, control
        // characters, brackets and separators are kept out, and exactly one "@" is let in.
        static const QRegularExpression form(R"(\A[^\s\x00-\x1f<>@,;]+@[^\s\x00-\x1f<>@,;]+\z)");
        if (!form.match(mailbox).hasMatch())
            throw Error(QString("%1: \"%2\" is not an e-mail address.").arg(notSent, typed.simplified()));
    }

    QString bracketed() const { return '<' + mailbox + '>'; }
    QString header() const
    {
        if (name.isEmpty()) return mailbox;
        // An encoded name stays outside quotes, because within them it would be shown undecoded.
        return (isPlainAscii(name) ? '"' + name + '"' : headerText(name)) + ' ' + bracketed();
    }
};

/// Adds the header of an address list, and answers its mailboxes.
QStringList addRecipients(QStringList& headers, const QString& header, const QString& list)
{
    static const QRegularExpression entry(R"((?:"[^"]*"|[^,;])+)");
    QStringList shown;
    QStringList mailboxes;
    for (const QRegularExpressionMatch& match : entry.globalMatch(list)) {
        if (match.captured().trimmed().isEmpty()) continue;
        const Address address(match.captured());
        shown << address.header();
        mailboxes << address.bracketed();
    }
    // An empty list adds no header, as with a `cc` left blank.
    if (!shown.isEmpty()) headers << header + ": " + shown.join(", ");
    return mailboxes;
}

QStringList headersOf(const Mail& mail, const Address& sender)
{
    // The C locale gives the English day and month names that mail requires, whatever the user's
    // language; the time is UTC to agree with "+0000".
    const QString now = QLocale::c().toString(QDateTime::currentDateTimeUtc(), "ddd, dd MMM yyyy HH:mm:ss +0000");
    const QString id = QUuid::createUuid().toString(QUuid::Id128) + '@' + sender.mailbox.section('@', 1);
    QStringList headers{"Date: " + now, "Message-ID: <" + id + '>', "From: " + sender.header(),
                        "Subject: " + headerText(mail.subject)};
    // Holds a single address: a list fails the check in `Address` and throws.
    if (!mail.replyTo.trimmed().isEmpty()) headers << "Reply-To: " + Address(mail.replyTo).header();
    if (mail.priority == MailPriority::High)
        headers << "X-Priority: 1"
                << "Importance: High";
    if (mail.priority == MailPriority::Low)
        headers << "X-Priority: 5"
                << "Importance: Low";
    if (mail.askForReceipt) headers << "Disposition-Notification-To: " + sender.header();
    return headers;
}

void addPart(curl_mime* message, const QByteArray& content, const QString& type, const QString& fileName = {})
{
    curl_mimepart* part = curl_mime_addpart(message);
    // libcurl copies the bytes, so the caller's buffer may go once this returns.
    curl_mime_data(part, content.constData(), content.size());
    curl_mime_type(part, type.toUtf8());
    curl_mime_encoder(part, "base64");
    if (!fileName.isEmpty()) curl_mime_filename(part, fileName.simplified().toUtf8());
}

void addContent(curl_mime* message, const Mail& mail)
{
    addPart(message, mail.body.toUtf8(), mail.html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8");
    for (const QString& path : mail.attachments) {
        QByteArray content;
        try {
            // The limit is for each attachment, not for all of them together.
            content = readPlainFile(path, mostAttachmentBytes);
        } catch (const FileRefused& refused) {
            throw Error(notSent + ": the attachment " + refused.message());
        }
        // Judged by the file's name alone, without reading the file again.
        const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
        addPart(message, content, type, QFileInfo(path).fileName());
    }
}

QString urlOf(const MailServer& server)
{
    // With no slash, "@" or bare colon let through, the host cannot bring a path, a user or a port
    // of its own into the address. An IPv6 address must stand in square brackets.
    static const QRegularExpression hostName(R"(\A([\w.-]+|\[[0-9A-Fa-f:]+\])\z)");
    const QString host = server.host.trimmed();
    if (!hostName.match(host).hasMatch()) throw Error(notSent + ": \"" + host + "\" is not the name of a mail server.");
    const QString url = (server.security == MailSecurity::Tls ? "smtps://" : "smtp://") + host;
    // A port of 0 or less leaves the choice to libcurl's default for the scheme.
    return server.port > 0 ? url + ':' + QString::number(server.port) : url;
}

}  // namespace

void sendMail(const MailServer& server, const Mail& mail, std::function<void()> whileWaiting)
{
    const Address sender(mail.from);
    QStringList headers = headersOf(mail, sender);
    QStringList recipients = addRecipients(headers, "To", mail.to);
    recipients += addRecipients(headers, "Cc", mail.cc);
    // Someone listed in both "To" and "Cc" in the same spelling is named to the server once; the
    // headers still show both.
    recipients.removeDuplicates();
    if (recipients.isEmpty()) throw Error(notSent + ": it has no recipient.");

    // Declared empty because `curl_mime_init` needs the transfer's handle, and before the transfer
    // because locals are destroyed in reverse order.
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> message(nullptr, curl_mime_free);  // Outlives the transfer.
    Transfer transfer(urlOf(server), "smtp,smtps", server.timeoutSeconds, std::move(whileWaiting));
    message.reset(curl_mime_init(transfer.handle()));
    addContent(message.get(), mail);
    transfer.set(CURLOPT_PROXY, "");  // A web proxy does not carry mail.
    // Demands encryption: if the server does not offer it, the transfer fails instead of going on
    // in the clear.
    if (server.security == MailSecurity::StartTls) transfer.set(CURLOPT_USE_SSL, long{CURLUSESSL_ALL});
    if (!server.user.isEmpty()) {
        transfer.set(CURLOPT_USERNAME, server.user);
        transfer.set(CURLOPT_PASSWORD, server.password);
    }
    transfer.set(CURLOPT_MAIL_FROM, sender.bracketed());
    transfer.set(CURLOPT_MAIL_RCPT, recipients);
    transfer.set(CURLOPT_HTTPHEADER, headers);
    transfer.set(CURLOPT_MIMEPOST, message.get());
    transfer.perform(notSent);
}

// Compares with libcurl's result codes. A denied login or a certificate that fails its check has
// another code, and so answers false.
bool isConnectionFailure(const Error& failure)
{
    const int code = failure.number();
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT ||
           code == CURLE_SSL_CONNECT_ERROR;
}

}  // namespace talvo
