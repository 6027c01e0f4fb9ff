// Print - Operating Statements: checks the division of interest, runs the month's statements and puts them out.
// No one else can reach the run's work tables while it is open.
#include "base/dates.h"
#include "books/mods/m_jib.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/statement_files.h"
#include "books/statements/stored_run.h"
#include "catalogue/install.h"
#include "catalogue/revstub.h"
#include "catalogue/statement_options.h"
#include "data/table_access.h"
#include "screens/jib/jib_opstmt_warn.h"
#include "screens/jib/statement_output.h"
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
const QString copyExtension = ".HTM";

SanityFilter filterOf(const RunParameters& run)
{
    return {run.mcompnum, run.begown,  run.endown,    run.begunit, run.endunit,
            run.begdate,  run.enddate, run.typreport, run.mwro};
}

class jib_opstmt : public frm_data_print {
public:
    jib_opstmt() : frm_data_print({.caption = "Print - Operating Statements", .area = Area::JIB})
    {
        cmdMargin.hide();
        cmdPrintToFile.hide();
        for (txt* month : {&prodMonth_, &opMonth_})
            month->picture("99/9999").required().set_value(today().toString("MM/yyyy"));
        minCheck_.canBeNegative(false).enableIt(false);
        relOWhd_.onChange([this] {
            minCheck_.enableIt(relOWhd_.get_value());
            if (!relOWhd_.get_value()) minCheck_.set_value(0);
        });

        keeping_.beside().note(copyExtension);
        toPdf_ = &keeping_.beside().add<chk>("and PDF.").readOnly();
        toFile_.bTabStop = toPdf_->bTabStop = false;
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
        hold_ = openTablesX(session(), {revtotal::table, revstub::table});
        if (!hold_) return refuse("File cannot be opened for Exclusive use.");
        const QString options = settings_[install::opsetup];
        const bool printsAll = hasOption(options, StatementOption::MinimumCheckOwners) &&
                               hasOption(options, StatementOption::SuspenseOwners);
        return (printsAll || dialogs().ask(needsSummary)) && clearWaitingRun();
    }

    /// False when the user would rather go and update it.
    bool clearWaitingRun()
    {
        if (!hasStoredRun(session())) return true;
        const std::optional<RunTrailer> waiting = readTrailer(session().table(revtotal::table));
        if (!waiting)
            dialogs().warn("Error getting 'Filter' data from temp tables.  New data will be used.");
        else if (!jib_opstmt_warn(*waiting))
            return false;
        clearStoredRun(session());
        return true;
    }

    void onAfterFormCreated() override
    {
        if (company_.get_validvalue().isEmpty()) checkDoi_.set_value(true);
    }

    // ---- The choices

    bool refuse(const QString& reason)
    {
        dialogs().warn(reason);
        return false;
    }

    QString fileName() const { return fileName_.get_value().trimmed(); }

    bool isFileNameAccepted(const QString& verb)
    {
        if (fileName().isEmpty()) return true;
        if (!isCopyNameValid(*this, fileName())) return false;
        if (!files_.exists(fileName() + copyExtension)) return true;
        if (!dialogs().ask("This file already exists, do you " + verb + " to overwrite it.")) return false;
        files_.remove(fileName() + copyExtension);
        return true;
    }

    bool onFormValid() override
    {
        if (toFile_.get_value() && fileName().isEmpty()) return refuse("No file name.");
        if (!begDate_.get_value().isValid() || !endDate_.get_value().isValid())
            return refuse("Please enter a valid Beginning and Ending date.");
        return isFileNameAccepted("wish");
    }

    QString ownerTypes() const
    {
        QString letters;
        if (working_.get_value()) letters += ownerType::working;
        if (royalty_.get_value()) letters += ownerType::royalty;
        if (override_.get_value()) letters += ownerType::overriding;
        return letters == "WRO" ? " " : letters;
    }

    RunParameters parameters() const
    {
        const QStringList types{statementType::revenue, statementType::expenses, statementType::both};
        return {.mcompnum = company_.get_validvalue(),
                .mwro = ownerTypes(),
                .begown = owners_.from.get_validvalue(),
                .endown = owners_.to.get_validvalue(),
                .begunit = units_.from.get_validvalue(),
                .endunit = units_.to.get_validvalue(),
                .begcat = begCat_.get_value(),
                .endcat = endCat_.get_value(),
                .begdate = begDate_.get_value(),
                .enddate = endDate_.get_value(),
                .donetout = doNetOut_.get_value(),
                .listbal = listBal_.get_value(),
                .subtneg = subtNeg_.get_value(),
                .prodmonth = prodMonth_.get_value(),
                .opmonth = opMonth_.get_value(),
                .stmdate = dateText(stmDate_.get_value()),
                .typreport = types[typReport_.get_value() - 1],
                .perpage = perPage_.get_value(),
                .relowhd = relOWhd_.get_value(),
                .minchkamt = minCheck_.get_value(),
                .mcheckdoistatus = checkDoi_.get_value()};
    }

    // ---- The run

    void request(ReportMode mode) override
    {
        if (!validateInput()) return;
        const RunParameters run = parameters();
        SanityFilter allDecks = filterOf(run);
        allDecks.typReport.clear();
        if (run.mcheckdoistatus && !jib_.checkDOIPercent(allDecks)) return;
        if (!passesSanity(run, mode)) return;

        try {
            runStatements(run, mode);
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
        files_.remove(StatementFiles::pendingPages);
        files_.remove(StatementFiles::pendingEmail);
        if (result.isOk()) return true;

        const SanityPageFile failures(result);
        if (toFile_.get_value()) files_.append(fileName() + copyExtension, failures.pages());
        putOutPages(*this, failures.pages(), mode, "Sanity Check");

        if (!dialogs().ask(sanityFailed)) return false;
        if (!result.wasDoubleUpdateFailure || !session().dataDirectory().exists(lastUpdateTable)) return true;
        const std::optional<RunTrailer> lastUpdated = readTrailer(session().table(lastUpdateTable));
        return jib_opstmt_warn_double(lastUpdated.value_or(RunTrailer{}));
    }

    void runStatements(const RunParameters& run, ReportMode mode)
    {
        ParamObject ranges = getParamObjectX(session());
        ranges.comp = run.mcompnum;
        ranges.begReference = run.begown;
        ranges.endReference = run.endown;
        ranges.begUnit = run.begunit;
        ranges.endUnit = run.endunit;
        const QStringList pages =
            opstmthtml(session(), ReportType::Statements, run, jib_.calcJibValues(ranges)).aprintfiles;
        const auto removal = qScopeGuard([&pages] {
            for (const QString& path : pages) QFile::remove(path);
        });

        // The run is stored by now, so its pages are kept before a printer has the chance to fail.
        files_.append(StatementFiles::pendingPages, pages);
        if (toFile_.get_value()) {
            files_.append(fileName() + copyExtension, pages);
            if (toPdf_->get_value()) savePagesAsPdf(*this, pages, fileName());
        }
        putOutPages(*this, pages, mode, "Operating Statements");
    }

    JIB& jib_ = addBizObj<JIB>();
    const Record settings_ = session().table(install::table).read(1);
    const StatementFiles files_{session().dataDirectory().path()};
    std::optional<std::vector<Table>> hold_;

    Panel& sides_ = body().row();
    Panel& left_ = sides_.column();
    lookup::company& company_ = left_.section("Company").add<lookup::company>().remembered();
    Range<lookup::owner> owners_ = left_.section("Owner").range<lookup::owner>("Owner");
    Range<lookup::unit> units_ = left_.section("Unit").range<lookup::unit>("Unit");
    Panel& period_ = left_.section("Transaction Date");
    date_calendar& begDate_ = period_.add<date_calendar>("Beginning Date", DefaultDate::None).optional();
    date_calendar& endDate_ = period_.add<date_calendar>("Ending Date", DefaultDate::None).optional();
    Panel& groups_ = left_.section("JIB Expenses");
    txt& begCat_ = groups_.add<txt>("Beginning Group").picture("99").initially("71");
    txt& endCat_ = groups_.add<txt>("Ending Group").picture("99").initially("75");

    Panel& right_ = sides_.column();
    Panel& shown_ = right_.section("Dates to Show");
    txt& prodMonth_ = shown_.add<txt>("PRODUCTION MONTH to show on the Checks");
    txt& opMonth_ = shown_.add<txt>("OPERATING MONTH to show on Statements");
    date_calendar& stmDate_ = shown_.add<date_calendar>("STATEMENT DATE to show on Statements");
    Panel& choices_ = right_.section("Options");
    chk& doNetOut_ = choices_.add<chk>("Net Out Current Expenses && Prior Balance From Revenue", true);
    chk& listBal_ = choices_.add<chk>("Print Prior Expenses", true);
    chk& subtNeg_ = choices_.add<chk>("Subtract Negative Sales from Check", true);
    chk& perPage_ = choices_.add<chk>("Print One Unit Per Page");
    chk& checkDoi_ = choices_.add<chk>("Check DOI Status is Equal to 100%").remembered();
    chk& relOWhd_ = choices_.add<chk>("Override Minimum Check Amount Specified in Owner File");
    txtnumeric& minCheck_ = choices_.row().add<txtnumeric>("MINIMUM CHECK AMOUNT (0= no minimum)", "999999.99");
    Panel& kinds_ = right_.row();
    opt& typReport_ =
        kinds_.section("Statement Type").add<opt>("").options({"Revenue", "Expense", "Both"}).initially(3);
    Panel& types_ = kinds_.section("Print Statements For");
    chk& working_ = types_.add<chk>("Working Interest", true);
    chk& royalty_ = types_.add<chk>("Royalty", true);
    chk& override_ = types_.add<chk>("Override", true);

    Panel& keeping_ = body().row();
    chk& toFile_ = keeping_.add<chk>("Print to file too.");
    txt& fileName_ = keeping_.add<txt>("File Name", 30);
    chk* toPdf_;
};

const FormClass<jib_opstmt> form{"jib_opstmt"};

}  // namespace
}  // namespace talvo
