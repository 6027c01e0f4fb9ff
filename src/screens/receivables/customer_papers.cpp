// What goes out to customers, printed or by e-mail: invoices, monthly statements and past-due reminders.
#include "books/mail/report_emailer.h"
#include "books/mods/m_invoice_ar.h"
#include "catalogue/install.h"
#include "ui/screen.h"
#include "ui/templates/posting_fields.h"

namespace talvo {
namespace {

// Gives the three customer papers their common base: the company and owner filter, the e-mail
// command, the Setup button and the InvoiceAR object. Each derived form adds its own choices in
// its constructor and turns them into a cursor in onGetReportCursor. E-mailing goes through
// reportIt with the EmailOld mode and is handled in reportIt_EmailOld, where paper_ tells the
// mailer which kind is being sent. Printed invoices have one more step, in which they can be
// marked as dropped.
class ar_report_paper : public app_frm_data_print {
protected:
    ar_report_paper(const QString& caption, const QString& layout, CustomerPaper paper)
        : app_frm_data_print({.caption = caption, .area = Area::AR, .layout = layout}), paper_(paper)
    {
        filter().exact<lookup::company>(tran::comp);
        filter().range<lookup::owner>("Owner", tran::reference);
        offerEmail([this] { reportIt(ReportMode::EmailOld); });
    }

    // Adds a button that opens the named settings form. It takes focus by mouse click but not by
    // Tab.
    void offerSetup(const QString& form)
    {
        leftButtons()
            .button("Setup",
                    [this, form] {
                        oTaskManager().loadForm(form, FormType::Modal);
                        // Follows the modal form, so the controls are brought up to date after the
                        // settings were edited.
                        get_controlsState();
                    })
            .setFocusPolicy(Qt::ClickFocus);
    }

    /// Invoices and statements share these settings.
    void addHeadingAndComments(ReportManager& manager) const
    {
        const Record settings = installSettings(*this);
        manager.set("PrtHding", settings[install::arhead]).set("optInvPos", settings[install::optinvpos]);
        int line = 0;
        // The counter is raised before use, so the entries of install::arcom become Comment1,
        // Comment2 and so on; reordering that list would move the texts in the layout.
        for (const auto& comment : install::arcom) manager.set(QString("Comment%1").arg(++line), settings[comment]);
    }

    InvoiceAR& invoices_ = addBizObj<InvoiceAR>();

private:
    void reportIt_EmailOld(const Report& report) override
    {
        constexpr int failuresNamed = 10;
        ArInvEmailer emailer(session());
        // A false result ends the whole attempt with the message about the mail server, so the
        // counts below are read only after a run that took place.
        if (!emailer.email_Send(paper_, cReportName, report)) return dialogs().inform(noMailServer);

        const int sent = emailer.nEmailSendCount;
        QString text = sent > 0 ? QString::number(sent) + " email(s) have been sent." : "No emails have been sent.";
        if (!emailer.failures.empty()) {
            // The number is that of all failures, but the list stops at ten: with 14 failures the
            // text says 14 and names the first ten. With fewer, mid returns what there is.
            text += QString("\n\n%1 could not be sent:\n").arg(emailer.failures.size()) +
                    emailer.failures.mid(0, failuresNamed).join('\n');
        }
        // Information needs at least one e-mail sent and no failure; five sent and one failed is
        // shown as a warning.
        dialogs().show({text, sent > 0 && emailer.failures.empty() ? Icon::Information : Icon::Warning});
    }

    CustomerPaper paper_;
};

// Prints or e-mails invoices, by default those dated from today on, and offers to drop them after
// printing.
class ar_report_invoices : public ar_report_paper {
public:
    ar_report_invoices() : ar_report_paper("Print - A/R Invoices", "ArInvoice.frx", CustomerPaper::Invoice)
    {
        // The cursor has to outlive the report, because onAfterReportIt passes curReport to
        // dropPrintedInvoices.
        bCloseReportCursorAfterReport = false;
        filter().matching<invoice_number>("Invoice", tran::docnum);
        const auto dates = filter().range<date_calendar>("Transaction Date", tran::trandt);
        dates.from.startsAt(DefaultDate::Today).remembered(false);
        dates.to.remembered(false);
        includeDropped_ = &page().add<chk>("Include dropped Invoices").remembered();
        includeZero_ = &page().add<chk>("List Zero Balance Invoices");
        customerNumber_ = &page().add<chk>("Print Customer Number");
        offerSetup("set_ar_invoice");
    }

private:
    Cursor onGetReportCursor(ReportManager& manager) override
    {
        addHeadingAndComments(manager);
        manager.set("PrtCustNo", customerNumber_->get_value());
        // An empty condition adds no restriction, so ticking the box lets dropped invoices
        // through; otherwise those carrying the mark are left out.
        const Condition wanted = includeDropped_->get_value() ? Condition() : tran::misc != droppedMark;
        return invoices_.getReport_Invoices(filter().createExpr() && wanted, includeZero_->get_value());
    }

    void onAfterReportIt() override
    {
        // The order matters: the question comes only after something was printed, dropping only
        // after a yes, and the message only if at least one invoice was dropped.
        if (bDidPrint && dialogs().ask("Drop Invoices?") && invoices_.dropPrintedInvoices(curReport) > 0)
            dialogs().inform("Printed Invoices have been dropped.");
    }

    chk* includeDropped_;
    chk* includeZero_;
    chk* customerNumber_;
};

// Prints or e-mails monthly statements; the ticked balance choices decide which of the other
// balance fields can be used.
class ar_report_mthstmts : public ar_report_paper {
public:
    ar_report_mthstmts()
        : ar_report_paper("Print - A/R Monthly Statements", "ArMthStm.frx", CustomerPaper::MonthlyStatement)
    {
        dueDate_.startsAt(DefaultDate::Latest);
        includeZero_.onChange([this] { followChoices(); });
        includeCredit_.onChange([this] { followChoices(); });
        // Called once by hand so that the fields match the boxes before either of them is changed.
        followChoices();
    }

private:
    // The minimum applies only when neither box is ticked, and the date only with the zero balance
    // box. With just the credit box ticked, both are disabled.
    void followChoices()
    {
        const bool byMinimum = !includeZero_.get_value() && !includeCredit_.get_value();
        zeroDate_.enableIt(includeZero_.get_value());
        minimum_.enableIt(byMinimum);
        // Disabling is not enough: the report is given the minimum's value whether or not the
        // field is enabled, so an old amount has to be removed.
        if (!byMinimum) minimum_.clear();
    }

    Cursor onGetReportCursor(ReportManager& manager) override
    {
        addHeadingAndComments(manager);
        manager.set("StmtDate", statementDate_.get_valueAsChar());
        return invoices_.getReport_MonthlyStatements(filter().createExpr(),
                                                     {.includeZero = includeZero_.get_value(),
                                                      .includeCredit = includeCredit_.get_value(),
                                                      .excludeInactive = excludeInactive_.get_value(),
                                                      .minBalance = minimum_.get_value(),
                                                      .zeroBalanceInvoiceDate = zeroDate_.get_value()});
    }

    date_calendar& statementDate_ = page().add<date_calendar>("Date For Statements");
    // Belongs to the filter and so reaches the query through createExpr, unlike the page's fields,
    // which are passed as named options.
    date_calendar& dueDate_ = filter().atMost<date_calendar>("Due Date For Invoices", tran::due_date);
    chk& excludeInactive_ = page().add<chk>("Exclude Inactive Owners");
    Panel& which_ = page().section("Balances");
    txtnumeric& minimum_ =
        which_.row().add<txtnumeric>("List Statements for Owners with a Total Amount Due more than", "99999999.99");
    // The captions of the box and the date in this row read on as one sentence, so they have to
    // stay side by side and in this order.
    Panel& zeroRow_ = which_.row();
    chk& includeZero_ = zeroRow_.add<chk>("List all Credit balance invoices and Zero");
    date_calendar& zeroDate_ = zeroRow_.add<date_calendar>("balances for invoice date equal to or after");
    chk& includeCredit_ = which_.row().add<chk>("List Credit Invoices");
};

// Prints or e-mails reminders, with a heading and text lines taken from settings of their own
// instead of those that invoices and statements share.
class ar_report_pastdue : public ar_report_paper {
public:
    ar_report_pastdue() : ar_report_paper("Print - A/R Past Due", "Ar_pastdue.frx", CustomerPaper::PastDue)
    {
        filter().exact<lookup::unit>(tran::lease);
        ageDate_ = &page().add<date_calendar>("Date For Aging");
        reportDate_ = &page().add<date_calendar>("Report Date");
        endDate_ = &page().add<date_calendar>("Ending Transaction Date");
        // The option's number, counted from 1, is cast straight to PastDue, so the order here must
        // match that enumeration: "30-59" is passed as 2.
        type_ = &page().add<opt>("Report Type").options({"1-29", "30-59", "60-89", "90+", "All"}, Qt::Horizontal);
        offerSetup("set_ar_pastdue");
    }

private:
    Cursor onGetReportCursor(ReportManager& manager) override
    {
        const Record settings = installSettings(*this);
        manager.set("PrtHding", settings[install::pasthead]).set("pastDuePos", settings[install::pastduepos]);
        manager.set("ReportDate", reportDate_->get_valueAsChar()).set("AgeDate", ageDate_->value());
        QStringList lines;
        for (const auto& line : install::arpast) {
            lines << settings[line];
            // The size is taken after the line was added, so the first line becomes Line1.
            manager.set(QString("Line%1").arg(lines.size()), lines.back());
        }
        // Offers the same lines as one text. Blank lines at either end are cut off and those in
        // between stay: "Please pay", "", "Thank you", "" gives two lines of text with an empty
        // one between them.
        manager.set("Reminder", lines.join('\n').trimmed());
        return invoices_.getReport_PastDue(filter().createExpr(), ageDate_->get_value(),
                                           static_cast<PastDue>(type_->get_value()), endDate_->get_value());
    }

    date_calendar* ageDate_;
    date_calendar* reportDate_;
    date_calendar* endDate_;
    opt* type_;
};

const FormClass<ar_report_invoices> invoicesForm{"ar_report_invoices"};
const FormClass<ar_report_mthstmts> statementsForm{"ar_report_mthstmts"};
const FormClass<ar_report_pastdue> remindersForm{"ar_report_pastdue"};

}  // namespace
}  // namespace talvo
