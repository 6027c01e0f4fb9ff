// Owner 1099 Revenue Checker: compares, for one company, the revenue that the owners' 1099s report with what the
// ledger paid them, and lists the owners that differ.
#include "books/year_end/revenue_checker.h"
#include "books/mods/m_companys.h"
#include "books/mods/m_gl.h"
#include "output/report/report.h"
#include "outside/installation.h"
#include "screens/year_end/forms_1099.h"
#include "ui/printing/report_pipeline.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Asks for a company and an offset account, runs the comparison once on OK, shows the outcome and
// closes. The year is written out in the caption and the texts, while the run takes releaseYear,
// so the two have to be changed together.
class sanitycheck_1099_20xx : public frm_data_print {
public:
    sanitycheck_1099_20xx() : frm_data_print({.caption = "Owner 1099 Revenue Checker - 2021"})
    {
        // The usual print and close buttons give way to OK and Cancel, because there is nothing to
        // print until ok() has made the comparison.
        for (cmd* hidden : {&cmdMargin, &cmdPreview, &cmdPrint, &cmdPrintToFile, &cmdClose}) hidden->hide();
        addButton("OK", [this] { ok(); });
        addCloseButton("Cancel");
    }

private:
    // The message only informs: whatever the user does with it, the form opens.
    bool onInit() override
    {
        dialogs().show({"If you have more than one company please run the checker for each company.  You will need "
                        "to enter in the GL number used for Revenue offset (normally this is 76330).\n\nIf Talvo "
                        "finds any difference between the DOI Revenue and the Transaction Revenue the Owner 1099 "
                        "Sanity Checker it will flag you.  You will need to print this report out and go thru the "
                        "corrective measures. \n\nYou should also run this checker again before printing your 2021 "
                        "1099s.  As many of you will have made changes or update statements between now and then.  "
                        "If you have any questions please give us a call or email " +
                            supportEmail() + ".",
                        Icon::Warning});
        return true;
    }

    QString supportEmail() const { return Installation(oApp().cProgramDirectory()).value("support_email"); }

    void ok()
    {
        // The company and the account are asked for again here: a run for no company would rebuild them all.
        if (!validateInput()) return;
        // The comparison brings back the rows of the owners that differ together with the number
        // of owners it looked at.
        const RevenueCheckResult result = sanWithSus1099(
            session(),
            {.comp = company_.get_validvalue(), .revenueGl = revenueGl_.get_validvalue(), .year = releaseYear});
        // No rows means that every owner checked agreed, so a message is enough. Otherwise the
        // rows go to a preview in the San1099 layout, from which they can be printed.
        if (result.curRep.empty())
            dialogs().inform("1099 Sanity passed for Company " + company_.get_validvalue());
        else
            previewReport(Report::of(session().workplace(), "San1099", result.curRep), this);
        get_controlsState();
        // Said after a pass as well as after a list of differences. The count tells a pass over
        // 250 owners from one where no owner was checked at all, as with an account that matched
        // nothing.
        dialogs().inform("Sanity check complete.  " + QString::number(result.gowncount) +
                         " owners with revenue were checked.");
        close();
    }

    // Nothing in the class calls this object or the next by name; they are held for what addBizObj
    // does for the form.
    [[maybe_unused]] Companys& companies_ = addBizObj<Companys>();
    [[maybe_unused]] GL& accounts_ = addBizObj<GL>();

    Panel& top_ = body().section("Compare values in JIB History (DOI) file to Revenue values in TRAN for year 2021.");
    lookup::company& company_ = top_.remembered().add<lookup::company>();
    lookup::gl& revenueGl_ = top_.add<lookup::gl>("GL Used for Revenue Offset");
    [[maybe_unused]] QLabel& notes_ = top_.note(
        "DOI Revenue - comes straight from DOI(JIB History) and is what is reported on 1099.\n\nTRAN Revenue - all "
        "Checks in TRAN file plus Cost of Sales and Revenue that was Taxed added back in.  Also added back in is any "
        "Revenue that was withheld by minimum check in a previous year and was released in current year.\n\n** Owners "
        "that are still on Minimum Check Withhold are not checked **\n\n** As always we recommend you check your "
        "records for total accuracy **");
};

const FormClass<sanitycheck_1099_20xx> form{"sanitycheck_1099_20xx"};

}  // namespace
}  // namespace talvo
