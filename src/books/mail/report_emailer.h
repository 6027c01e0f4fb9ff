// Mails customers their invoices, monthly statements or past-due reminders, each as a PDF of their own rows alone.
#pragma once

#include "books/mail/report_mail.h"
#include "output/report/report.h"

namespace talvo {

enum class CustomerPaper { Invoice, MonthlyStatement, PastDue };

class ArInvEmailer {
public:
    explicit ArInvEmailer(DataSession& session) : session_(session), account_(session) {}

    /// One mail for each invoice, or else for each customer of each company, made with the layout "htm_" + `layout`.
    /// The rows of one mail follow each other. False, with nothing sent, when the settings name no server.
    bool email_Send(CustomerPaper paper, const QString& layout, const Report& report);

    int nEmailSendCount = 0;
    /// Who did not get a mail although there is an address, and why.
    QStringList failures;

private:
    void send(CustomerPaper paper, const Report& report, const QString& folder);

    DataSession& session_;
    MailAccount account_;
};

}  // namespace talvo
