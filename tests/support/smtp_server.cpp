/*
 * Runs a Python mail server as a child process and reads back what it received from a temporary
 * folder that both use. The constructor makes a certificate for an encrypted connection, starts
 * the server and takes its port from its output; `received` then turns each JSON file of the
 * folder into a mail.
 */
#include "support/smtp_server.h"

#include "support/programs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace talvo {

SmtpServer::SmtpServer(MailSecurity security, const QString& user, const QString& password)
    : settings_{.host = "127.0.0.1", .security = security, .user = user, .password = password}
{
    if (security != MailSecurity::None) {
        const QString certificate = folder_.filePath("certificate.pem");
        outputOf("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
                             "/CN=Test server", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                             folder_.filePath("key.pem"), "-out", certificate});
        // Holds for the whole process, until the destructor takes it back.
        qputenv("SSL_CERT_FILE", certificate.toUtf8());
    }
    const QString mode = security == MailSecurity::None ? "none" : security == MailSecurity::Tls ? "tls" : "starttls";
    process_.start("/usr/bin/python3",
                   {sourcePath("tests/support/smtp_server.py"), folder_.path(), mode, user, password});
    // The port is the first line printed; without output within a minute it stays 0 and the
    // expectation below fails.
    process_.waitForReadyRead(60'000);
    settings_.port = process_.readLine().trimmed().toInt();
    EXPECT_GT(settings_.port, 0) << process_.readAllStandardError().toStdString();
}

SmtpServer::~SmtpServer()
{
    qunsetenv("SSL_CERT_FILE");
    process_.kill();
    // Killing does not wait for the end, and the folder is removed with this object.
    process_.waitForFinished();
}

std::vector<ReceivedMail> SmtpServer::received() const
{
    std::vector<ReceivedMail> mails;
    for (const QString& name : QDir(folder_.path()).entryList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QVariantMap json = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
        // The reference is good only until the next mail is added, as the vector may then move its
        // elements.
        ReceivedMail& mail = mails.emplace_back(ReceivedMail{.sender = json["sender"].toString(),
                                                             .recipients = json["recipients"].toStringList(),
                                                             .body = json["body"].toString(),
                                                             .html = json["html"].toBool()});
        for (const auto& [header, value] : json["headers"].toMap().toStdMap()) mail.headers[header] = value.toString();
        for (const auto& [fileName, content] : json["attachments"].toMap().toStdMap())
            mail.attachments[fileName] = QByteArray::fromBase64(content.toByteArray());
    }
    return mails;
}

}  // namespace talvo
