// Print - Operating Statements: checks the division of interest, runs the month's statements and puts them out.
// No one else can reach the run's work tables while it is open.
#include "books/mods/m_jib.h"
#include "books/statements/jib_emailer.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/opupd.h"
#include "books/statements/statement_files.h"
#include "books/statements/stored_run.h"
#include "catalogue/install.h"
#include "catalogue/revstub.h"
#include "catalogue/statement_options.h"
#include "data/table_access.h"
#include "screens/jib/jib_opstmt_warn.h"
#include "screens/jib/statement_filter.h"
#include "screens/jib/statement_output.h"
#include "ui/app/user_files.h"
#include "ui/screen.h"

#include <QScopeGuard>

namespace talvo {
namespace {

constexpr char needsSummary[] =
    "The Preliminary Operating Summary is for you to print Owners Total and decide not to receive Operating Statements "
    "for Minimum Check W/H Owners.\n\nYou must print Preliminary Operating Summary prior to printing the Operating "
    "Statements.  Use same filtered conditions for both Preliminary Operating Summary and Operating Statements or "
    "Amount will be different.\n\nAre you sure you are ready to print Operating Statements now?";
constexpr char sanityFailed[] =
    "You are trying to run the program even though the Sanity Check has failed.  Please read the error codes.  This is "
    "your last chance not to continue and fix the errors.\n\nAre you sure you want to Continue?";
constexpr char emailNow[] =
    "Would you like to email these statements now?\n\nIf you say 'No', you can send them later by running 'Email "
    "Statements' on the JIB menu then select 'Current Operating Statement run'.";
const QString copyExtension = ".HTM";

// onInit() takes hold of the work tables and settles any run still waiting; request() then checks,
// runs and delivers. Whether the books are read-only is settled once, in readOnly_, and each step
// that would change them tests it.
class jib_opstmt : public frm_data_print {
public:
    jib_opstmt() : frm_data_print({.caption = "Print - Operating Statements", .area = Area::JIB})
    {
        cmdMargin.hide();
        cmdPrintToFile.hide();
        keeping_.beside().note(copyExtension);
        toPdf_ = &keeping_.beside().add<chk>("and PDF.").readOnly();
        toFile_.bTabStop = toPdf_->bTabStop = false;
        // The file name and the PDF box are of use only with a copy, so both follow this box.
        toFile_.onChange([this] {
            fileName_.enableIt(toFile_.get_value());
            toPdf_->enableIt(toFile_.get_value());
        });
        fileName_.readOnly().onValid([this] { return isFileNameAccepted("want"); });
    }

private:
    // ---- Opening

    bool onInit() override
    {
        // One who may only read the books sees the month's statements; only their run is not stored.
        if (!readOnly_) {
            // hold_ is a member, so the tables stay held for as long as the form lives and not
            // just during onInit().
            hold_ =
                openTablesX(session(), {revtotal::table, revstub::table}, "File cannot be opened for Exclusive use.");
            if (!hold_) return false;
        }
        const QString options = settings_[install::opsetup];
        const bool printsAll = hasOption(options, StatementOption::MinimumCheckOwners) &&
                               hasOption(options, StatementOption::SuspenseOwners);
        // The question is left out only when both kinds of owners are printed anyway. Answering No
        // ends here, before clearWaitingRun() has touched the stored run.
        return (printsAll || dialogs().ask(needsSummary)) && (readOnly_ || clearWaitingRun());
    }

    /// False when the user would rather go and update it.
    bool clearWaitingRun()
    {
        // Four cases: no stored run, a posted run that gets finished, an unreadable trailer, which
        // is cleared after a warning, and a readable one, which is cleared only if the user
        // agrees.
        if (!hasStoredRun(session())) return true;
        // A posted run is finished, never cleared: its pages are the month's stored statement.
        if (finishPostedRun(session())) return true;
        const std::optional<RunTrailer> waiting = readTrailer(session().table(revtotal::table));
        if (!waiting)
            dialogs().warn("Error getting 'Filter' data from temp tables.  New data will be used.");
        else if (!jib_opstmt_warn(*waiting))
            return false;
        clearStoredRun(session());
        return true;
    }

    void onAfterFormCreated() override { conditions_.proposeDoiCheck(); }

    // ---- The choices

    bool refuse(const QString& reason)
    {
        dialogs().warn(reason);
        return false;
    }

    QString fileName() const { return fileName_.get_value().trimmed(); }
    QString copyPath() const { return files_.path(fileName() + copyExtension); }

    bool isFileNameAccepted(const QString& verb)
    {
        // An empty name passes, so that the user can leave the field; onFormValid() refuses it
        // when a copy is wanted.
        if (fileName().isEmpty()) return true;
        if (!isCopyNameValid(*this, fileName())) return false;
        // The PDF beside the copy replaces an earlier one without a question, but never a file of the books.
        if (const std::optional<QString> refusal =
                toPdf_->get_value() ? refusalOfUserFile(files_.path(fileName() + ".pdf")) : std::nullopt)
            return refuse(*refusal);
        return mayWriteCopy(*this, copyPath(), "This file already exists, do you " + verb + " to overwrite it.");
    }

    bool onFormValid() override
    {
        // The name is checked again here, because the box may be ticked, or the PDF asked for,
        // after the name was accepted in its field.
        if (toFile_.get_value() && fileName().isEmpty()) return refuse("No file name.");
        // The copy is kept among the books.
        if (toFile_.get_value() && readOnly_) return refuse(readOnlyRefusal(session().dataDirectory().path()));
        return conditions_.hasDates() && isFileNameAccepted("wish");
    }

    // ---- The run

    void request(ReportMode mode) override
    {
        if (!validateInput()) return;
        const RunParameters run = conditions_.parameters();
        SanityFilter allDecks = filterOf(run);
        // The check of the division of interest takes the same conditions without the type of
        // report, while the Sanity Check below keeps the type.
        allDecks.typReport.clear();
        if (run.mcheckdoistatus && !jib_.checkDOIPercent(allDecks)) return;
        // Drops the copy of an earlier request, which would otherwise still be written to when the
        // box is no longer ticked. The new one must exist before passesSanity(), which adds its
        // failure pages to it.
        copy_.reset();
        if (toFile_.get_value()) copy_.emplace(copyPath());
        if (!passesSanity(run, mode)) return;

        try {
            // A refused run closes the form without the closing message. A failed Sanity Check
            // that the user does not accept returns above and leaves the form open for other
            // conditions.
            if (!runStatements(run, mode)) return close();
            get_controlsState();
            if (toFile_.get_value()) dialogs().inform("Finished Printing to File. Thank You");
        } catch (const OpHalt&) {
            // The engine has asked, and has left nothing behind.
        }
        close();
    }

    bool passesSanity(const RunParameters& run, ReportMode mode)
    {
        const SanityResult result = jib_.sanity(filterOf(run));
        if (!readOnly_) {
            // Removed even when the check fails. runStatements() appends to the pending pages, so
            // leftovers of an earlier run would be mixed with the new ones.
            files_.remove(StatementFiles::pendingPages);
            files_.remove(StatementFiles::pendingEmail);
        }
        if (result.isOk()) return true;

        const SanityPageFile failures(result);
        if (copy_) copy_->add(failures.pages());
        putOutPages(*this, failures.pages(), mode, "Sanity Check");

        if (!dialogs().ask(sanityFailed)) return false;
        // After the user has chosen to go on, only a double update with the last update's table at
        // hand needs a second consent. If its trailer cannot be read, the warning shows an empty
        // run.
        if (!result.wasDoubleUpdateFailure || !session().dataDirectory().exists(lastUpdateTable)) return true;
        const std::optional<RunTrailer> lastUpdated = readTrailer(session().table(lastUpdateTable));
        return jib_opstmt_warn_double(lastUpdated.value_or(RunTrailer{}));
    }

    /// False when the run was refused.
    bool runStatements(const RunParameters& run, ReportMode mode)
    {
        const StatementRun done =
            opstmthtml(session(), ReportType::Statements, run, jib_.calcJibValues(conditions_.ranges()));
        if (done.refused) return false;
        const QStringList& pages = done.aprintfiles;
        // Removes the page files on each way out from here, also when printing throws. It refers
        // to the list inside done, so done has to be declared before it.
        const auto removal = qScopeGuard([&pages] {
            for (const QString& path : pages) QFile::remove(path);
        });

        // The run is stored by now, so its pages are kept before a printer has the chance to fail.
        if (!readOnly_) files_.append(StatementFiles::pendingPages, pages);
        // The copy and the PDF get all the pages, before deliver() may leave out those of e-mailed
        // owners.
        if (copy_) {
            copy_->add(pages);
            if (toPdf_->get_value()) savePagesAsPdf(*this, pages, fileName());
        }
        if (!pages.empty()) deliver(pages, mode);
        return true;
    }

    void deliver(const QStringList& pages, ReportMode mode)
    {
        const auto has = [this](StatementOption option) { return hasOption(settings_[install::opsetup], option); };
        // Sending and sorting out the e-mailed statements work from the stored run.
        const bool emails = !readOnly_ && has(StatementOption::EmailStatements);
        // Reads the pages from the pending file, not from the list, so runStatements() must have
        // appended them first.
        if (emails) JIB_Emailer(session()).email_OpRunToEmail(StatementFiles::pendingPages);

        OpstmtConvert1 converter(session(), ConvertTarget::JibParseEmail);
        const bool skipsEmailed = !readOnly_ && has(StatementOption::SkipEmailedOwners);
        // The pages are loaded and then written anew, and the converter's files are put out in
        // place of the originals.
        if (skipsEmailed) {
            converter.reportToDbf3(pages);
            converter.dbfToReport2();
        }
        putOutPages(*this, skipsEmailed ? converter.aPrintFiles : pages, mode, "Operating Statements");

        // Asked last, once the pages have been put out, and only if the e-mails were prepared
        // above.
        if (emails && has(StatementOption::AskToEmail) && dialogs().ask(emailNow))
            oTaskManager().loadForm("jib_email", FormType::Modal, {"CURRENT_ONLY"});
    }

    JIB& jib_ = addBizObj<JIB>();
    const Record settings_ = session().table(install::table).read(1);
    const bool readOnly_ = session().dataDirectory().mayOnlyRead();
    const StatementFiles files_{session().dataDirectory().path()};
    std::optional<std::vector<Table>> hold_;
    // Holds a value only while a copy is wanted, which is how the steps of the run know whether to
    // add their pages.
    std::optional<PagesCopy> copy_;

    StatementFilter conditions_{body(), StatementFilter::Use::Run};
    Panel& keeping_ = body().row();
    chk& toFile_ = keeping_.add<chk>("Print to file too.");
    txt& fileName_ = keeping_.add<txt>("File Name", 30);
    // A pointer, because the box is made in the constructor's body, beside the file name and after
    // it.
    chk* toPdf_;
};

const FormClass<jib_opstmt> form{"jib_opstmt"};

}  // namespace
}  // namespace talvo
