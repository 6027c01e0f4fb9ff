/*
 * Turns the rows of one report into a run of mails, each with a PDF of the rows that belong to it.
 * email_Send cuts the rows into one cursor for each mail, puts each in turn into its own copy of
 * the report and hands that to send, which words the message, makes the PDF and mails it. The
 * counter and the list of failures are reset when a run starts; a call that finds no mail server
 * leaves them as they were.
 */
#include "books/mail/report_emailer.h"

#include "base/error.h"
#include "base/progress.h"
#include "catalogue/cust.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/invoice_subject.h"
#include "catalogue/tran.h"
#include "data/session.h"

#include <QTemporaryDir>

namespace talvo {
namespace {

struct Wording {
    QString title;
    QString inSentence;
    QString file;
};

Wording wordingOf(CustomerPaper paper)
{
    switch (paper) {
    case CustomerPaper::Invoice: return {"Invoice", "invoice", "Invoice.pdf"};
    case CustomerPaper::MonthlyStatement: return {"Monthly Statement", "Monthly Statement", "MonthlyStatement.pdf"};
    default: return {"Past Due Statement", "Past Due Statement", "PastDue.pdf"};
    }
}

/// What the user has made the subject of invoices; empty for none.
QString chosenSubject(DataSession& session, CustomerPaper paper)
{
    const std::optional<Record> settings = session.locate(install::table, {});
    if (paper != CustomerPaper::Invoice || !settings) return {};
    const QString subject = (*settings)[install::aremsubj].trimmed();
    // A setting equal to firstInvoiceSubject counts as no choice, so send falls back on the title
    // and the company's name.
    return subject == install::firstInvoiceSubject ? QString() : subject;
}

std::vector<Cursor> rowsOfEachMail(CustomerPaper paper, const Cursor& rows)
{
    const auto mailOf = [&](const Record& row) {
        return std::tuple(row[tran::comp], row[tran::reference],
                          paper == CustomerPaper::Invoice ? row[tran::inv_id] : 0);
    };
    std::vector<Cursor> mails;
    for (const Record& row : rows) {
        if (isBlank(row[cust::email])) continue;
        // Compares with the last mail only, so rows of one mail that did not stand together would
        // make two. Statements have 0 in place of the invoice, so a customer's invoices within one
        // company share a mail.
        if (mails.empty() || mailOf(mails.back()[0]) != mailOf(row)) mails.emplace_back(rows.schema());
        mails.back().append(row);
    }
    return mails;
}

}  // namespace

bool ArInvEmailer::email_Send(CustomerPaper paper, const QString& layout, const Report& report)
{
    if (!account_.hasServer()) return false;
    nEmailSendCount = 0;
    failures.clear();

    // The attachments' names are fixed, and workstations may share the program directory.
    const QTemporaryDir folder;
    if (!folder.isValid()) throw Error("A folder for the attachments could not be made: " + folder.errorString());
    Report own = Report::of(session_.workplace(), "htm_" + layout, {}, report.variables);
    std::vector<Cursor> mails = rowsOfEachMail(paper, report.rows);
    ProgressScope progress(session_.progress(), "Sending AR " + wordingOf(paper).title, std::ssize(mails));
    for (Cursor& rows : mails) {
        progress.step(rows[0][cust::name]);
        own.rows = std::move(rows);
        send(paper, own, folder.path());
    }
    return true;
}

void ArInvEmailer::send(CustomerPaper paper, const Report& report, const QString& folder)
{
    const Wording wording = wordingOf(paper);
    const Record& first = report.rows[0];
    const QString from = " from " + first[glmhed::compname].trimmed();
    const QString chosen = chosenSubject(session_, paper);
    // The body is HTML, so the company's name is escaped there; the subject takes it as it is.
    const Mail mail{.from = account_.sender(account_.email),
                    .to = first[cust::email].trimmed(),
                    .subject = chosen.isEmpty() ? wording.title + from : chosen,
                    .body = "Please see attached " + wording.inSentence + from.toHtmlEscaped(),
                    .html = true,
                    .attachments = {folder + '/' + wording.file}};

    // Each mail of a run uses this same path, so the PDF has to be sent before the next one is
    // made.
    exportPdf(report, mail.attachments[0]);
    if (const QString failure = account_.send(mail); failure.isEmpty())
        ++nEmailSendCount;
    else
        failures << first[tran::reference] + "  " + first[cust::name] + ": " + failure;
}

}  // namespace talvo
