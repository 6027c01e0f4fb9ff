// Print - Revenue Checks. Its answer is true once the check numbers have been stored.
#include "base/dates.h"
#include "books/checks/revchk.h"
#include "books/mods/m_jib.h"
#include "catalogue/revstub.h"
#include "output/old_print.h"
#include "screens/jib/run_summary.h"
#include "ui/forms/getchecknumber.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Prints checks from the REVTOTAL rows that an earlier statement run left behind. onInit loads
// them into totals_, request lets revchk print from them, and storeCheckNumbers writes the numbers
// back to the table.
class jib_checks_print : public frm_data_print {
public:
    jib_checks_print() : frm_data_print({.caption = "Print - Revenue Checks", .area = Area::JIB})
    {
        cmdMargin.hide();
        cmdPrintToFile.hide();
        // Stays false until request has stored the numbers, so leaving the window in another way
        // answers false.
        vRetVal = false;
    }

private:
    bool onInit() override
    {
        totals_ = session().select(revtotal::table);
        if (totals_.empty()) {
            dialogs().warn(
                "You must have already updated or not printed Operating Statements.  No records found in the "
                "Temporary file REVTOTAL to Print/Display Revenue Checks. The Temporary file is created when "
                "you either Print/Display Operating Statements.");
            return false;
        }
        // Without a trailer an empty one is shown, and the check date is then parsed from an empty
        // trailer's end date.
        const RunTrailer run = readTrailer(session().table(revtotal::table)).value_or(RunTrailer{});
        summary_.show(run);
        // The end date of the run is only a proposal for the check date.
        checkDate_.set_value(parseDate(run.endDate));
        // The first row speaks for the whole run; it exists, because an empty table has returned
        // above.
        company_.set_value(cCompany = totals_[0][revtotal::rcomp]);
        return true;
    }

    void request(ReportMode mode) override
    {
        if (!validateInput()) return;
        WindowPrinters printers{this, "Revenue Checks"};
        // Every mode other than Print goes to the display.
        OldPrint oprint{session(), printers, mode == ReportMode::Print ? OutputKind::Printer : OutputKind::Display};
        // Stock other than "D" counts as laser. Company and production month come from the first
        // row and not from the page, where the company is read only.
        const RevenueCheckRun run{.stock = stock_.get_value() == "D" ? CheckStock::DotMatrix : CheckStock::Laser,
                                  .company = totals_[0][revtotal::rcomp],
                                  .begOwn = owners_.from.get_validvalue(),
                                  .endOwn = owners_.to.get_validvalue(),
                                  .checkDate = checkDate_.get_value(),
                                  .prodMonth = totals_[0][revtotal::rprodmonth],
                                  .getCheckNumber = getCheckNumber};
        const CheckRunResult result = revchk(oprint, run, totals_);
        get_controlsState();
        // A run that was not accepted stores nothing, and a failed store ends here too. Either way
        // the window stays open and its answer remains false.
        if (!result.isAccepted() || !storeCheckNumbers()) return;
        vRetVal = true;
        close();
    }

    /// A failure is only told: trying the whole command again would print the checks a second time.
    bool storeCheckNumbers()
    {
        // The error is caught here so that it does not leave request; the false answer tells
        // request not to close.
        try {
            saveCheckNumbers(session(), revtotal::table, totals_);
            return true;
        } catch (const Error& failure) {
            dialogs().stop("The check numbers could not be saved.  Do not update until they are.\n\n" +
                           failure.message());
            return false;
        }
    }

    [[maybe_unused]] JIB& jib_ = addBizObj<JIB>();
    Cursor totals_;  // With the check numbers that are not stored yet.

    RunSummary summary_{body(), RunSummary::checksCanBePrinted};
    Panel& checks_ = body().section("Checks");
    lookup::company& company_ = checks_.add<lookup::company>().readOnly();
    Range<lookup::owner> owners_{checks_.add<lookup::owner>("Beginning Owner Number").optional().remembered(),
                                 checks_.add<lookup::owner>("Ending Owner Number").optional().remembered()};
    txt& stock_ = checks_.add<txt1char>("Laser or Dot Matrix Checks", "LD").initially("L").remembered();
    date_calendar& checkDate_ = checks_.add<date_calendar>("Check Date").required();
};

const FormClass<jib_checks_print> form{"jib_checks_print"};

}  // namespace
}  // namespace talvo
