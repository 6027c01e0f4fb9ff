/*
 * Reads the company's mail settings into an account, sends messages through it, and words the mail
 * that carries one report. The constructor copies the settings once, so an account keeps those of
 * the moment it was made. sendMailAttach builds on the account's sender and send, and reduces the
 * reason that send gives for a failure to false.
 */
#include "books/mail/report_mail.h"

#include "base/crypt.h"
#include "base/error.h"
#include "catalogue/esetup.h"
#include "data/session.h"

#include <QFileInfo>

namespace talvo {
namespace {

struct Wording {
    QString subject;
    QString attached;
    QString noun = "Report";
};

Wording wordingOf(MailedReport kind)
{
    switch (kind) {
    case MailedReport::OwnerDetail: return {"Your Owner Detail Report", "Attached is your 'Owner Detail Report'."};
    case MailedReport::OwnerSummary:
        return {
            "Your Owner Summary Chart",
            "Attached is your 'Owner Summary Chart'.  It is a condensed Operating Statement, in a Pie-Chart format.",
            "Chart"};
    case MailedReport::OwnerPnl: return {"Your Owner P&L Report", "Attached is your 'Owner P&L Report'."};
    default: return {"Your Talvo Report", "Attached is your Talvo Report."};
    }
}

}  // namespace

MailAccount::MailAccount(DataSession& session)
{
    const Table table = session.table(esetup::table);
    // With no settings row a blank one is read, which leaves the host empty and hasServer false.
    const Record settings = table.first().value_or(table.blank());
    name = settings[esetup::name].trimmed();
    email = settings[esetup::email].trimmed();
    replyemail = settings[esetup::replyemail].trimmed();

    server.host = settings[esetup::smtpserver].trimmed();
    server.user = settings[esetup::authname].trimmed();
    server.password = unscramble(settings[esetup::authpass]);
    // A port of 0 or less keeps the default of MailServer.
    if (settings[esetup::smtpport] > 0) server.port = settings[esetup::smtpport];
    // The stored number may be none of the enum's, so it is taken over only when it is one of the
    // two named below; otherwise the server keeps its default.
    const auto security = static_cast<MailSecurity>(settings[esetup::smtpssl]);
    if (security == MailSecurity::StartTls || security == MailSecurity::Tls) server.security = security;
}

QString MailAccount::sender(const QString& address) const
{
    return name.isEmpty() ? address : name + " <" + address + '>';
}

QString MailAccount::send(const Mail& mail) const
{
    // Only an Error becomes an answer; an exception of another type passes through to the caller.
    try {
        sendMail(server, mail);
        return {};
    } catch (const Error& failure) {
        return failure.message();
    }
}

bool sendMailAttach(const MailAccount& account, const ReportMail& report)
{
    if (!QFileInfo::exists(report.file)) return false;
    const Wording wording = wordingOf(report.kind);
    const Mail mail{.from = account.sender(account.replyemail),
                    .to = report.to,
                    .cc = report.cc,
                    .subject = isBlank(report.subject) ? wording.subject : report.subject,
                    .body = "\r\n\r\n" + wording.attached + "\r\nTo view your " + wording.noun +
                            ", please open the attached PDF file. \r\n",
                    .attachments = {report.file}};
    return account.send(mail).isEmpty();
}

}  // namespace talvo
