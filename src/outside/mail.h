// Sends e-mail through an SMTP server. On a secure connection the server's certificate is always checked.
#pragma once

#include <QStringList>

#include <functional>

namespace talvo {

class Error;

/// Numbered as the e-mail settings store it.
enum class MailSecurity { None = 1, StartTls = 2, Tls = 3 };
enum class MailPriority { Low, Normal, High };

struct MailServer {
    QString host;
    int port = 25;
    MailSecurity security = MailSecurity::None;
    QString user;  ///< Empty when the server asks for no login.
    QString password;
    int timeoutSeconds = 60;  ///< Of silence, not of the whole message.
};

/// An address is "ann@example.com" or "Ann Lee <ann@example.com>". `to` and `cc` may list several, parted by commas
/// or semicolons.
struct Mail {
    QString from;
    QString to;
    QString cc;
    QString replyTo;
    QString subject;
    QString body;
    bool html = false;
    QStringList attachments;  ///< Paths.
    MailPriority priority = MailPriority::Normal;
    bool askForReceipt = false;
};

/// Throws `Error` unless the server took the message for every recipient. `whileWaiting` is called now and then, to
/// keep the window painted; what it throws ends the sending.
void sendMail(const MailServer& server, const Mail& mail, std::function<void()> whileWaiting = {});
/// Whether `sendMail` failed because the server could not be reached, or fell silent.
bool isConnectionFailure(const Error& failure);

}  // namespace talvo
