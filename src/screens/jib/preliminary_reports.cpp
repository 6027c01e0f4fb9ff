// The reports that a bookkeeper reads before the statement run.
#include "books/jib/oppre.h"
#include "books/jib/opsummry.h"
#include "books/mods/m_jib.h"
#include "screens/jib/line_report.h"
#include "screens/jib/statement_filter.h"

namespace talvo {
namespace {

constexpr char offerSanity[] = "Check Sanity of DOI file\n"
                               "a) verifies that All Owners and Units existing in the\n"
                               "   DOI File also exist in the Owner and Unit Files.\n"
                               "b) checks the Beginning Suspense Date for owners \n"
                               "   currently On suspense.\n\n"
                               "Verify Sanity of DOI file before Printing?";
constexpr char sanityFailed[] =
    "You are trying to run the program even though the Sanity Check has failed.  Please read the error codes.  This is "
    "your last chance not to continue and fix the errors.  \n\nAre you sure you want to Continue ?";

// The summary takes its conditions from StatementFilter. line_report validates the input and calls
// run, which may stop after a failed sanity check; otherwise the values are calculated, printed
// line by line into oprint and handed on in the requested mode.
class jib_reports_opsummary : public line_report<frm_data_print> {
public:
    jib_reports_opsummary()
        : line_report({.caption = "Print - Operating Statements Summary", .area = Area::JIB, .layout = "Report7.frx"})
    {
        cmdMargin.hide();
        // Set once here, before a request can reach passesSanity, so each check made through this
        // form's jib_ runs with the flag off.
        jib_.sanityIsForOpStatements = false;
    }

private:
    // Both transaction dates must be valid; hasDates tells the operator when they are not.
    bool onFormValid() override { return conditions_.hasDates(); }

    void run(OldPrint& oprint, ReportMode mode) override
    {
        RunParameters parameters = conditions_.parameters();
        // Turns the mode into the letter carried in the parameters: Print gives "P", File gives
        // "F", and any other mode, such as View, gives "D".
        parameters.mpdf = mode == ReportMode::Print ? "P" : mode == ReportMode::File ? "F" : "D";
        // Answering No to the offer skips the check and goes straight to the report. Answering Yes
        // runs it, and the report is given up only when the check fails and the operator then
        // declines to continue.
        if (dialogs().ask(offerSanity) && !passesSanity(parameters)) return;
        opsummry(oprint, parameters, calculate(), totalsOnly_.get_value());
        oldPrintToNewPrint(oprint, *this, mode);
    }

    JibValues calculate()
    {
        // The scope lasts until the return below has its result, so the status message covers just
        // the calculation and not the printing.
        const StatusScope status(session().progress(), {}, "Calculating values...");
        return jib_.calcJibValues(conditions_.ranges());
    }

    // True means that the report may go on, which includes a failed check that the operator chose
    // to override.
    bool passesSanity(const RunParameters& parameters)
    {
        const SanityResult result = jib_.sanity(filterOf(parameters));
        if (result.isOk()) return true;
        // The failure lines go into a listing of their own, so that they do not mix with the
        // report being prepared in run's oprint. It is viewed first, because the question that
        // follows asks the operator to have read it.
        OldPrint listing{session(), printers_};
        for (const QString& line : result.page) listing.line(line);
        oldPrintToNewPrint(listing, *this, ReportMode::View);
        return dialogs().ask(sanityFailed);
    }

    JIB& jib_ = addBizObj<JIB>();
    StatementFilter conditions_{body(), StatementFilter::Use::Summary};
    // Placed in the options section of conditions_, so this member has to be declared after it.
    chk& totalsOnly_ = conditions_.choices().add<chk>("Print Bottom Line Totals Only").remembered();
};

// Prints the owners' shares for a company, date, account and unit range. Unlike the summary it has
// its own fields, and its check covers the DOI percentages rather than the whole sanity test.
class jib_reports_ownershare : public line_report<> {
public:
    jib_reports_ownershare()
        : line_report({.caption = "Print - Owners Share By Unit", .area = Area::JIB, .layout = "Report7.frx"})
    {
        dates_.from.remembered();
        units_.from.remembered();
        units_.to.remembered();
        accounts_.from.anyType();
        accounts_.to.anyType();
    }

private:
    void onAfterFormCreated() override
    {
        // The account range starts as 30000 to 75999 each time the form is created; it is not
        // among the remembered fields.
        for (const auto& [field, glnum] : {std::pair{&accounts_.from, "30000"}, {&accounts_.to, "75999"}}) {
            field->bNeedToValidate = false;  // The end of a range need not be an account.
            field->set_value(glnum);
        }
        // With no valid company chosen, the percentage check is switched on even if it was
        // remembered as off. The operator can still untick it.
        if (company_.get_validvalue().isEmpty()) checkDoi_.set_value(true);
    }

    void run(OldPrint& oprint, ReportMode mode) override
    {
        const ParamObject params{.comp = company_.get_validvalue(),
                                 .begGL = accounts_.from.get_validvalue(),
                                 .endGL = accounts_.to.get_validvalue(),
                                 .begUnit = units_.from.get_validvalue(),
                                 .endUnit = units_.to.get_validvalue(),
                                 .begDate = dates_.from.get_value(),
                                 .endDate = dates_.to.get_value()};
        // The check gets the same company, units and dates as the report, but not the account
        // range.
        const SanityFilter covered{.comp = params.comp,
                                   .begUnit = params.begUnit,
                                   .endUnit = params.endUnit,
                                   .begDate = params.begDate,
                                   .endDate = params.endDate};
        // Two kinds of "nothing" are kept apart. With the box unticked an empty Cursor is wrapped
        // in the optional, so the report goes on with no bad decks; only an optional without a
        // value, which the check alone can return, ends the run.
        const std::optional<Cursor> badDecks = checkDoi_.get_value() ? jib_.checkDOIPercent(covered) : Cursor();
        if (!badDecks) return;
        // Applies to View and File alike; for Print the output kind stays as oprint was
        // constructed.
        if (mode != ReportMode::Print) oprint.pdf = OutputKind::Display;
        oppre(oprint, params, perPage_.get_value(), *badDecks);
        oldPrintToNewPrint(oprint, *this, mode);
    }

    JIB& jib_ = addBizObj<JIB>();
    lookup::company& company_ = page().add<lookup::company>().remembered();
    Range<date_calendar> dates_ = page().range<date_calendar>("Transaction Date");
    Range<lookup::gl> accounts_ = page().range<lookup::gl>("G/L Number");
    Range<lookup::unit> units_ = page().range<lookup::unit>("Unit Number");
    chk& perPage_ = page().add<chk>("Print One Unit Per Page").remembered();
    chk& checkDoi_ = page().add<chk>("Check DOI Status is Equal to 100%").remembered();
};

const FormClass<jib_reports_opsummary> summary{"jib_reports_opsummary"};
const FormClass<jib_reports_ownershare> ownerShare{"jib_reports_ownershare"};

}  // namespace
}  // namespace talvo
