// Mail from the company: its stored account, and the message that carries one report to an owner.
#pragma once

#include "outside/mail.h"

namespace talvo {

class DataSession;

inline constexpr char noMailServer[] = "SMTP Server not specified.  Email can not be sent.";

/// The e-mail settings as they are now. The server's password is in the clear, and is never to be shown or logged.
struct MailAccount {
    explicit MailAccount(DataSession& session);

    bool hasServer() const { return !server.host.isEmpty(); }
    /// `address` with the sender's name, if the settings have one.
    QString sender(const QString& address) const;
    /// Answers why the message did not go out, and nothing when it did: one refusal never ends a run.
    QString send(const Mail& mail) const;

    MailServer server;
    QString name;
    QString email;
    QString replyemail;
};

enum class MailedReport { Other, OwnerDetail, OwnerSummary, OwnerPnl };

struct ReportMail {
    MailedReport kind = MailedReport::Other;
    QString to;
    QString cc;
    QString subject;  ///< Empty for the usual one of its kind.
    QString file;     ///< The PDF's path.
};

/// Sends it from the reply address. False when it did not go out, or there is no such file.
bool sendMailAttach(const MailAccount& account, const ReportMail& report);

}  // namespace talvo
