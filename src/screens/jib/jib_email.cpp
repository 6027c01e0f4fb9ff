// Email JIB: choose a run, tick its owners, and mail them their statements.
#include "base/error.h"
#include "books/statements/jib_emailer.h"
#include "books/statements/statement_files.h"
#include "catalogue/cust.h"
#include "screens/jib/statement_list.h"
#include "ui/screen.h"

#include <QTabBar>
#include <QTemporaryFile>

namespace talvo {
namespace {

constexpr char noServer[] =
    "Email cannot be sent. It looks like you have not supplied 'Your out going mail server'. This is required to send "
    "email.  Click the 'Setup' button and enter there.";
// Begins with a space because report appends it to the count of failed emails.
constexpr char noConnection[] =
    " A connection could not be established to your mail server. Check if your internet connection is working.  Click "
    "the 'Setup' button and verify if 'Your out going mail server', 'Port', and 'Use Secure connection' are correct.";
constexpr char attachmentHelp[] =
    "Use this feature to send the Operating Statement as an attachment only. If this feature is chosen, the Operating "
    "Statement will NOT appear in the body of the email and will ONLY appear as an attachment in the email. ";

// One window with two pages, Runs and Owners. loadData opens a run in mailer_ and moves to Owners;
// back closes it and returns. The list of owners lives in mailer_.curEmailOwners and is shown in a
// grid that the user edits, so send first copies the grid's rows to the mailer and afterwards
// copies the results back.
class jib_email : public frm_data {
public:
    /// With "CURRENT_ONLY" it begins at the owners of the current run, and offers no other.
    explicit jib_email(const QString& which)
        : frm_data({.caption = "Email JIB", .area = Area::JIB, .modal = true}), currentOnly_(which == "CURRENT_ONLY")
    {
        // The user cannot switch pages by tab; showPage does it from code, so that Owners is not
        // reached without a loaded run.
        pages_.tabBar()->hide();
        pages_.beforePageChange = [](int) { return false; };
        addStatementColumns(runs_);
        // Must be set before the next line, which gives the menu item the same action.
        runs_.onActivate = [this] { selectNextPage(); };
        runs_.addMenuItem("Select Owners", runs_.onActivate);
        listStatementFiles(runs_, files_.emailedStatements(), "No Past Emailed Operating Statements Found.");

        owners_.check("Send", emailOwner::sendit).centered();
        owners_.column("Number", cust::number);
        owners_.column("Name", cust::name).width(28);
        owners_.column("Email", cust::email).width(32).stretch();
        owners_.column("Status", emailOwner::status).width(7);
        selectAll_.onChange([this] { tickAll(); });

        // The buttons follow the current page: Next and View Filter work while a run is being
        // chosen, Back and Send afterwards.
        const auto choosingRun = [this] { return pages_.currentIndex() == Runs; };
        leftButtons().button("View Filter", [this] { viewFilter(); }).enabledWhen(choosingRun);
        leftButtons().button("Setup", [] { oTaskManager().loadForm("set_email", FormType::Modal); });
        // With currentOnly_ there is no list of runs to go back to.
        addButton("< Back", [this] { back(); }).enabledWhen(std::not_fn(choosingRun)).enableIt(!currentOnly_);
        addButton("Next >", [this] { selectNextPage(); }).icon({}).enabledWhen(choosingRun);
        addButton("Send", [this] { send(); }).enabledWhen(std::not_fn(choosingRun));
        addCloseButton();
    }

private:
    // The values serve as page indexes, so they must match the order in which runs_ and mail_
    // create the pages below.
    enum Page { Runs, Owners };

    bool onInit() override
    {
        // When no owner of the current run has an email address, loadData warns and its false
        // becomes the answer of onInit.
        if (currentOnly_) return loadData(StatementFiles::pendingEmail);
        showPage(Runs, " Select JIB File to Email");
        return true;
    }

    void onClose() override
    {
        // Runs however the window is closed, even after back or a failed load has already closed
        // the data, so closing twice must be harmless.
        guarded([this] { mailer_.email_CloseLoadedData(); });
    }

    void showPage(Page page, const QString& text)
    {
        pages_.setCurrentIndex(page);
        step_.setText(text);
        refreshForm();
        (page == Runs ? runs_ : owners_).setFocus();
    }

    /// Empty, after a message, when there is none.
    QString getSelectedFile()
    {
        // value(0) gives an empty string when nothing is selected, where indexing would fail.
        const QString name = selectedStatementFiles(runs_).value(0);
        if (name.isEmpty()) dialogs().warn("A file has not been selected.");
        return name;
    }

    void selectNextPage()
    {
        if (const QString name = getSelectedFile(); !name.isEmpty()) loadData(name);
    }

    bool loadData(const QString& name)
    {
        // Whether a run has owners to email is known only after loading it, so a run without them
        // is closed again here.
        mailer_.email_LoadData(files_.path(name));
        if (mailer_.curEmailOwners.empty()) {
            dialogs().warn("No Owners or Customers have email addresses for this run.");
            mailer_.email_CloseLoadedData();
            return false;
        }
        owners_.setRows(mailer_.curEmailOwners);
        from_.set_value(MailAccount(session()).email);
        subject_.set_value("Please find attached your Operating Statement");
        // The assignment takes place before set_value is called, so if setting the box calls
        // tickAll, it finds no change and leaves the ticks as loaded.
        selectAll_.set_value(allTicked_ = false);
        status_.setText(R"(Click "Send" to begin)");
        showPage(Owners, " Select Owners to Email From - " + statementTitle(name));
        return true;
    }

    void back()
    {
        mailer_.email_CloseLoadedData();
        showPage(Runs, " Select JIB File to Email");
    }

    // Loads the run just to read its filter and closes it again. This would drop the data behind
    // the Owners page, which is why the button is enabled on the Runs page only.
    void viewFilter()
    {
        const QString name = getSelectedFile();
        if (name.isEmpty()) return;
        mailer_.email_LoadData(files_.path(name));
        const QByteArray filter = toCodePage(mailer_.email_OpFilterToText().join("\r\n"));
        mailer_.email_CloseLoadedData();
        QTemporaryFile text;
        // The filter form gets only the file's name, so the text must be flushed to disk before
        // the form opens. The file is deleted when this method ends, so it has to last until the
        // form has read it.
        if (!text.open() || text.write(filter) < 0 || !text.flush()) throw Error("The filter could not be written.");
        oTaskManager().loadForm("jib_oppast_filter", FormType::Modal, {text.fileName()});
    }

    void tickAll()
    {
        // Tabbing past the box must not undo the ticks made by hand.
        if (std::exchange(allTicked_, selectAll_.get_value()) == selectAll_.get_value()) return;
        for (Record& owner : mailer_.curEmailOwners) owner.set(emailOwner::sendit, allTicked_ ? 1 : 0);
        owners_.setRows(mailer_.curEmailOwners);
    }

    void send()
    {
        if (!validateInput()) return;
        const MailAccount account(session());
        // Without a server nothing is attempted, and the grid keeps its ticks.
        if (!account.hasServer()) return void(dialogs().show({noServer}));

        // Brings the ticks made by hand in the grid to the mailer, which would otherwise send by
        // its older list.
        mailer_.curEmailOwners = owners_.rows();
        const JIB_Emailer::Outcome outcome =
            mailer_.email_Send_SSL(account, {.from = from_.get_value().trimmed(),
                                             .cc = cc_.get_value().trimmed(),
                                             .subject = subject_.get_value(),
                                             .priority = static_cast<MailPriority>(priority_.index()),
                                             .confirm = confirm_.get_value(),
                                             .attachmentOnly = attachmentOnly_.get_value()});
        // Takes the mailer's rows back into the grid. They are assigned directly, so the grid has
        // to be told of the change.
        owners_.rows() = mailer_.curEmailOwners;
        owners_.rowsChanged();
        status_.setText("Finished.");
        report(outcome);
    }

    // Sent and failed emails are told separately: with 3 sent and 2 failed, the user gets the
    // count of 3 and then the response form for the other 2. With no owner ticked and no failure,
    // only the warning appears.
    void report(const JIB_Emailer::Outcome& outcome)
    {
        if (outcome.nEmailSendCount > 0) {
            get_controlsState();
            dialogs().inform(QString::number(outcome.nEmailSendCount) + " email(s) have been sent.");
        } else {
            dialogs().warn("No emails have been sent.");
        }
        if (outcome.failed == 0) return;
        // A server that cannot be reached gets a fixed code and advice on the connection; other
        // failures show the mailer's own message.
        const QString error = outcome.unreachable ? "ERROR_CONNECTING_TO_MAIL_SERVER" : outcome.cErrMsg;
        const QString solution =
            QString::number(outcome.failed) + " email(s) could not be sent." +
            (outcome.unreachable ? noConnection : " Please check your email settings and try again");
        oTaskManager().loadForm("jib_email_response", FormType::Modal, {error, solution});
    }

    const bool currentOnly_;
    bool allTicked_ = false;
    JIB_Emailer& mailer_ = addBizObj<JIB_Emailer>();
    const StatementFiles files_{session().dataDirectory().path()};

    // These initializers build the window in the order of declaration, and later ones use earlier
    // ones, as runs_ uses pages_. Moving a member can therefore change the layout or use a
    // reference before it is set.
    QLabel& step_ = body().heading({});
    pgf& pages_ = body().pages();
    Grid& runs_ = pages_.page("Runs").grid("Runs");
    Panel& mail_ = pages_.page("Owners");
    Grid& owners_ = mail_.grid("Owners");
    chk& selectAll_ = mail_.add<chk>("Select All");
    Panel& message_ = mail_.section("Message");
    txt& from_ = message_.add<txt>("From:", 60).required().displayName("From Email Address").remembered();
    txt& cc_ = message_.add<txt>("CC:", 150).displayName("Carbon Copy");
    txt& subject_ = message_.add<txt>("Subject:", 150).required().displayName("Subject");
    // send casts the chosen index to MailPriority, so these must stay in the order of its
    // enumerators.
    cbo& priority_ = message_.add<cbo>("Priority:").choices({"Low", "Normal", "High"}).initially("High");
    chk& confirm_ = message_.add<chk>("Ask Recipient for Confirmation");
    chk& attachmentOnly_ = message_.add<chk>("Send Attachment ONLY");
    [[maybe_unused]] cmd& help_ = message_.beside().button("Help", [this] { dialogs().inform(attachmentHelp); });
    QLabel& status_ = mail_.note();
};

// The QString is the constructor's argument, which tells whether the form is limited to the
// current run.
const FormClass<jib_email, QString> form{"jib_email"};

}  // namespace
}  // namespace talvo
