// Operating Statement Update: the last step of the month.
#include "base/codes.h"
#include "base/dates.h"
#include "books/mods/m_jib.h"
#include "books/statements/opupd.h"
#include "books/statements/statement_files.h"
#include "books/upkeep/gate/file_targets.h"
#include "catalogue/install.h"
#include "catalogue/statement_options.h"
#include "screens/jib/run_summary.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// onInit() fills the fields from the stored run, updateRun() gathers them into one request for
// opupd(), and offerReports() follows a successful update. run_ is read once on opening and serves
// the summary, the request and the reports alike.
class jib_opstmt_update : public frm_data {
public:
    jib_opstmt_update() : frm_data({.caption = "Operating Statement Update", .area = Area::JIB, .modal = true})
    {
        tranDate_.onChange([this] { proposeName(); });
        // The G/L summary can be chosen separately only while the printout of the update is
        // declined.
        printUpdate_.onChange([this] { printGl_.enableIt(!isYes(printUpdate_)); });
        // This only warns; a No is still passed on to the update.
        makeBackup_.onChange([this] {
            if (!isYes(makeBackup_))
                dialogs().warn(
                    "You are strongly advised to make a temporary backup before updating Operating Statements.");
        });
        addButton("OK", [this] { updateRun(); });
        addCloseButton("Cancel");
    }

private:
    static bool isYes(const txt& field) { return field.get_value() == flag::yes; }
    // Empty when the pages of the run are not there to be stored, whatever the field holds.
    QString storedName() const { return bCanPrtStr_ ? name_.get_value().trimmed() : QString(); }

    lookup::gl& addAccount(const QString& label, const QString& hint)
    {
        lookup::gl& field = accounts_.add<lookup::gl>(label);
        accounts_.beside().note(hint);
        return field;
    }

    bool onInit() override
    {
        if (!confirmRunCanBeUpdated(session())) return false;
        const Table totals = session().table(revtotal::table);
        // The first record gives the company and the check date, the trailer the conditions of the
        // run. An unreadable trailer leaves run_ empty and does not stop the form.
        const Record first = totals.read(1);
        run_ = readTrailer(totals).value_or(RunTrailer{});
        summary_.show(run_);
        cCompany = first[revtotal::rcomp];
        // namedFor_ gets its value before the field does, so a change signalled by set_value()
        // finds the same date and proposes no name.
        tranDate_.set_value(namedFor_ = parseDate(first[revtotal::rcheckdate]));
        requeryCombox();
        glJibOff_.set_value(account::expenseOffset);
        glRevOff_.set_value(account::revenueOffset);
        // The first proposal goes by today's date, not by the transaction date. With a check date
        // of 31 March and today 4 April the name is made for 4 April, until the user picks another
        // transaction date.
        name_.set_value(StatementFiles::proposedName(today()));

        bCanPrtStr_ = files_.exists(StatementFiles::pendingPages);
        if (!bCanPrtStr_) {
            dialogs().warn(
                "The file used to create 'Stored' Operating Statements is not found.\n\nThis file is created "
                "when Operating Statements are run.  You will need to run Operating Statements again to "
                "create this file.");
            // The update can still be run without the pages. Only the storing is left out: the
            // section is hidden, onFormValid() skips the name and storedName() is empty.
            storing_.hide();
        }
        return true;
    }

    void proposeName()
    {
        const QDate date = tranDate_.get_value();
        // Proposes again only when the date really differs from the last one, so that setting the
        // same date keeps a name the user has typed.
        if (std::exchange(namedFor_, date) != date) name_.set_value(StatementFiles::proposedName(date));
    }

    bool onFormValid() override
    {
        if (!bCanPrtStr_ || isNameAccepted(storedName())) return true;
        name_.mySetFocus();
        return false;
    }

    bool isNameAccepted(const QString& name)
    {
        // The tests run from the plainest to the costliest, and each failure gives its own message
        // and falls through to the false at the end. The period is tested ahead of the other
        // characters, so "MARCH.X" is told about the extension. The question of overwriting comes
        // only for a name that passed everything else.
        if (name.isEmpty())
            dialogs().warn("A File name has not been entered.");
        else if (name.contains('.'))
            dialogs().inform("Please remove the file extension from the file name.  A file extension is automatically "
                             "provided by the system");
        else if (!isValidFilename(name))
            dialogs().show({R"(Invalid filename.  Filename cannot contain the following characters &/\,* or spaces.)",
                            Icon::Question});
        else if (const std::optional<QString> refusal = refusalOfStoredPlace(name))
            dialogs().warn(*refusal);
        else
            return !files_.exists(name + StatementFiles::storedExtension) ||
                   dialogs().ask("This file already exists.  Do you want to overwrite it?");
        return false;
    }

    /// The stored statement and its mark take the places of their names among the books' files.
    std::optional<QString> refusalOfStoredPlace(const QString& name) const
    {
        // Both files that a name stands for are tested, and the first refusal is returned.
        for (const char* extension : {StatementFiles::storedExtension, StatementFiles::markExtension})
            if (std::optional<QString> refusal =
                    refusalOfBooksPlace(files_.path(name + extension), "a stored statement"))
                return refusal;
        return std::nullopt;
    }

    void updateRun()
    {
        if (!validateInput()) return;
        WindowPrinters printers{this, "Statement Update"};
        // shownRun is the run as the user saw it on opening, not a fresh reading of the table.
        const UpdateRequest request{.trandate = tranDate_.get_value(),
                                    .glprepay = glPrePay_.get_validvalue(),
                                    .gljiboff = glJibOff_.get_validvalue(),
                                    .glcash = glCash_.get_validvalue(),
                                    .glrevoff = glRevOff_.get_validvalue(),
                                    .prtout = isYes(printUpdate_),
                                    .prtgl = isYes(printGl_),
                                    .mopbak = isYes(makeBackup_),
                                    .storedName = storedName(),
                                    .shownRun = run_};
        // The reports are offered only after a successful update, but the form closes either way.
        if (opupd(session(), printers, request)) offerReports();
        close();
    }

    void offerReports()
    {
        // Starts from the session's parameters and overwrites those that the run determines, so
        // that the reports cover the owners, units and dates just updated.
        ParamObject covered = getParamObjectX(session());
        covered.comp = cCompany;
        covered.begReference = run_.begOwner;
        covered.endReference = run_.endOwner;
        covered.begUnit = run_.begUnit;
        covered.endUnit = run_.endUnit;
        covered.begDate = parseDate(run_.begDate);
        covered.endDate = parseDate(run_.endDate);
        // Each end of the range is narrowed by one type: expenses give 71000 to 75999, revenue
        // gives 30000 to 59999, and any other type gives the full 30000 to 75999.
        covered.begGL = run_.stmtType == statementType::expenses ? "71000" : "30000";
        covered.endGL = run_.stmtType == statementType::revenue ? "59999" : "75999";

        const QString options = session().table(install::table).read(1)[install::opsetup];
        // The order of the tests matters: the question is asked only if the option is set and the
        // form is registered, so a Yes can always be followed by loading it.
        const auto offer = [&](StatementOption option, const QString& form, const QString& question) {
            if (hasOption(options, option) && isFormRegistered(form) && dialogs().ask(question))
                oTaskManager().loadForm(form, FormType::Modeless, {covered});
        };
        offer(
            StatementOption::OfferOwnerDetail, "addon_reports_ownerdetail",
            "Would you like to view/print the Owner Statement Report after JIB Update?\n\nWE STRONGLY ADVISE YOU PRINT "
            "THIS REPORT NOW, OTHERWISE YOU CAN ONLY PRINT THIS REPORT FROM FINANCIALS OWNER STATEMENT JIB LISTING "
            "WHICH IS DATE SENSITIVE.");
        offer(StatementOption::OfferSummaryChart, "addon_reports_quintara",
              "Would you like to email the Owner Summary Chart?\n\nWE STRONGLY ADVISE YOU EMAIL THIS REPORT NOW, "
              "OTHERWISE YOU CAN ONLY EMAIL THIS REPORT FROM JIB -> OWNER SUMMARY CHART.");
        offer(StatementOption::OfferLabels, "labels",
              "Would you like to print labels for owners that are part of the Op. Stmt. Update?\n\nWE STRONGLY ADVISE "
              "YOU PRINT THESE LABELS NOW, OTHERWISE YOU CAN ONLY PRINT THEM FROM TOOLS -> LABELS ");
    }

    [[maybe_unused]] JIB& jib_ = addBizObj<JIB>();
    const StatementFiles files_{session().dataDirectory().path()};
    RunTrailer run_;
    QDate namedFor_;
    // False until onInit() has looked for the pending pages.
    bool bCanPrtStr_ = false;

    RunSummary summary_{body(), RunSummary::checksCanBePrinted};
    Panel& posting_ = body().section("Update");
    date_calendar& tranDate_ = posting_.add<date_calendar>("Tran Date To Assign For Update").flagged().required();
    txt& printUpdate_ = posting_.add<yes_no>("Want a Printout of the Update").initially(flag::yes);
    txt& printGl_ = posting_.add<yes_no>("Want a Printout of GL Summary").initially(flag::yes);
    txt& makeBackup_ = posting_.add<yes_no>("Make a Temporary Backup Before Update").initially(flag::yes);
    Panel& storing_ = body().section("Stored Statement");
    txt& name_ = storing_.add<txt>("Name of Stored Operating Statement", 30);
    [[maybe_unused]] QLabel& extension_ = storing_.beside().note(StatementFiles::storedExtension);
    // Must stand above the four accounts, since addAccount() runs in their initialisers and
    // already uses this panel.
    Panel& accounts_ = body().section("Accounts");
    lookup::gl& glPrePay_ = addAccount("G/L Number to Debit for Prepayment", "(Usually A/R if no Prepay)");
    lookup::gl& glRevOff_ = addAccount("G/L Number to Debit for Revenue", "(Usually Revenue Offset)");
    lookup::gl& glCash_ = addAccount("G/L Number to Credit for Checks", "(Usually Cash Account)");
    lookup::gl& glJibOff_ = addAccount("G/L Number to Credit for Expenses", "(Usually JIB Offset)");
};

const FormClass<jib_opstmt_update> form{"jib_opstmt_update"};

}  // namespace
}  // namespace talvo
