// A real SMTP server (aiosmtpd) on loopback, which reads what it receives with Python's own mail parser.
// It turns away recipients whose address begins with "refused".
#pragma once

#include "outside/mail.h"

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace talvo {

struct ReceivedMail {
    QString sender;  ///< Of the envelope, as are the recipients.
    QStringList recipients;
    QMap<QString, QString> headers;  ///< Decoded.
    QString body;
    bool html;
    QMap<QString, QByteArray> attachments;
};

class SmtpServer {
public:
    /// With a `user` it insists on that login. Its certificate is trusted for as long as it lives.
    explicit SmtpServer(MailSecurity security = MailSecurity::None, const QString& user = {},
                        const QString& password = {});
    ~SmtpServer();

    /// How to reach it. The port has five digits.
    const MailServer& settings() const { return settings_; }
    /// In the order in which they came.
    std::vector<ReceivedMail> received() const;

private:
    QTemporaryDir folder_;
    QProcess process_;
    MailServer settings_;
};

}  // namespace talvo
