// Payroll Update: the printed run goes to the ledger, the bank register and the pay history, and its EFTPS
// worksheet is written.
#include "books/mods/m_companys.h"
#include "books/mods/m_invoice.h"
#include "books/payroll/eftps.h"
#include "books/payroll/payroll_update.h"
#include "catalogue/glmhed.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/paytran.h"
#include "data/table_access.h"
#include "outside/installation.h"
#include "ui/app/application.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// onInit() takes the temporary tables and finds the company and date of the waiting run.
// updateRun() then posts, writes the worksheet and offers the report, in that order. Company and
// register are held in members, since the report calls back for them.
class pay_checks_update : public frm_data {
public:
    pay_checks_update() : frm_data({.caption = "Payroll Update", .area = Area::Payroll, .modal = true})
    {
        cReportName = "Pay_Update.frx";
        // The register may be reported twice, viewed and then printed, so the first report must
        // not close it.
        bCloseReportCursorAfterReport = false;
        Panel& notes = body().section("Update");
        notes.note("In case of printer failure while printing checks, or some other mishap, requiring you to reprint "
                   "the checks, no payroll Update occurs until you execute this program.  ");
        notes.note("This program updates the Employee QTR and YTD values.  If the payroll is interactive with the "
                   "G/L, it will post Debits and Credits to the Tran file.");
        notes.note("This Update program should be run after each SUCCESSFUL printing of the payroll checks.  After "
                   "Updating, the update info in the TEMP files is removed so it will not update again.");
        addButton("OK", [this] { updateRun(); });
        cmdClose_ = &addCloseButton("Close");
    }

private:
    bool onInit() override
    {
        // The hold is kept in a member and lasts until the form goes, so nobody can enter hours or
        // print checks while the update is under way.
        held_ = openTablesX(session(), {paqtrytd::table, paytran::table},
                            "File PAQTRYTD and PAYTRAN could not be opened for Exclusive use.  Please close all "
                            "Employee forms, before updating.");
        if (!held_) return false;
        // Without a run to update the form does not open.
        const std::optional<QString> comp = runToUpdate(session());
        if (!comp) return false;
        cCompany = *comp;
        // The field is read-only: the run itself decides the company, not the user.
        company_.set_value(cCompany);
        // The quarterly returns count the wages by the update's date: that of the checks, as they were paid.
        tranDate_.set_value(proposedUpdateDate(session(), today()));
        return true;
    }

    void updateRun()
    {
        if (!validateInput()) return;
        const QDate trandate = tranDate_.get_value();
        // On false the form stays open, and neither worksheet nor report is made. The same two
        // date questions are then put again to learn whether the date was the reason. For any
        // other reason the focus is left where it is.
        if (!payupd(posting_, {.comp = cCompany, .trandate = trandate, .backup = backup_.get_value()})) {
            // Back to the date that was refused, or that the user would rather not update on.
            if (!updateDateRefusal(session(), trandate).isEmpty() || !otherDayQuestion(session(), trandate).isEmpty())
                tranDate_.mySetFocus();
            return;
        }

        // This has to follow the posting, as it takes the register that payupd() left in posting_.
        eftpsWorkSheet(session(), posting_.curRegister(), cCompany, trandate,
                       Installation(oApp().cProgramDirectory()).value("eftps_phone"));
        cmdClose_->setFocus();
        if (printout_.get_value()) {
            reportIt(ReportMode::View);
            // The offer to print is made only if the view came about and was not already printed
            // from there.
            if (bDidPrint && reportVar_PrintStatus != PrintStatus::Printed &&
                dialogs().ask("Payroll Update not printed.  Would you like to print it now?"))
                reportIt(ReportMode::Print);
        }
        // The form closes after a successful update with or without a printout, so the same run
        // cannot be started twice from it.
        close();
    }

    Cursor onGetReportCursor(ReportManager& manager) override
    {
        // The company's record must be made current before its name can be read from oData().
        companies_.goPrimaryKey({cCompany});
        manager.set("CompanyName", companies_.oData()[glmhed::compname].trimmed());
        return posting_.curRegister();
    }

    // Posting, worksheet and report share this one object because the register of the update lives
    // in it.
    Invoice& posting_ = addBizObj<Invoice>();
    Companys& companies_ = addBizObj<Companys>();
    Panel& page_ = body().section("Update For");
    lookup::company& company_ = page_.add<lookup::company>().readOnly();
    date_calendar& tranDate_ = page_.add<date_calendar>("Transaction Date to Assign Update").flagged().required();
    chk& backup_ = page_.add<chk>("Make a temporary backup before Update", true);
    chk& printout_ = page_.add<chk>("Want a Printout of the Update", true);
    cmd* cmdClose_ = nullptr;
    std::optional<std::vector<Table>> held_;
};

const FormClass<pay_checks_update> form{"pay_checks_update"};

}  // namespace
}  // namespace talvo
