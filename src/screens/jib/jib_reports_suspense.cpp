// The reports of revenue that was released from suspense, and of what is still held.
#include "base/dates.h"
#include "books/mods/m_jib.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/statement_files.h"
#include "screens/jib/interest_report.h"
#include "screens/jib/statement_output.h"

#include <QScopeGuard>

namespace talvo {
namespace {

// Puts out suspense reports, either as statement pages written to disk or as a report filled from
// a cursor. The base class holds the whole statement run: check the interests, calculate, write
// the pages, put them out, offer them to keepCopy, delete them and close the form. The form for
// released suspense always takes that path. The other takes it for Detail only, and sends its
// remaining report types through the inherited request and onGetReportCursor. The check and the
// calculation share one JIB object, which must be told that it works for suspense before either of
// them starts.
class suspense_report : public interest_report {
protected:
    using interest_report::interest_report;

    /// Checks the interests, writes their statements, puts them out and closes the form.
    void runStatements(ReportType type, QDate stmdate, ReportMode mode)
    {
        // The ranges are read once, so the check, the calculation and the run parameters work on
        // the same bounds.
        const ParamObject params = ranges();
        // Must come before the check and calcJibValues, as both go through this same object.
        jib_.setPrintForSusp(true);
        // A No after a failed check leaves the form open with its entries, because this return
        // skips close().
        if (!passesSanity(params, mode)) return;

        // Production month and operating month are both the current month, so a run in March gives
        // 03/ and the year. The statement date is separate and comes from the caller.
        const QString month = today().toString("MM/yyyy");
        const RunParameters run{.mcompnum = params.comp,
                                .begown = params.begReference,
                                .endown = params.endReference,
                                .begunit = params.begUnit,
                                .endunit = params.endUnit,
                                .donetout = true,
                                .subtneg = true,
                                .prodmonth = month,
                                .opmonth = month,
                                .stmdate = dateText(stmdate)};
        try {
            const QStringList pages = opstmthtml(session(), type, run, jib_.calcJibValues(params)).aprintfiles;
            // Deletes the page files when the try block is left, by an exception too. It is
            // declared after `pages`, so it runs while the list it refers to still exists.
            const auto removal = qScopeGuard([&pages] {
                for (const QString& path : pages) QFile::remove(path);
            });
            putOutPages(*this, pages, mode, "Suspense Report");
            keepCopy(pages);
            get_controlsState();
        } catch (const OpHalt&) {
            // The engine has asked, and has left nothing behind.
        }
        // Reached after a finished run and after a halted one, so the form closes in both cases.
        close();
    }

    // Called while the page files still exist. An override must finish with them before it
    // returns, since they are deleted right after; the default keeps nothing.
    virtual void keepCopy(const QStringList& /*pages*/) {}

    JIB& jib_ = addBizObj<JIB>();

private:
    // True when the check passes, or when the user chooses to go on in spite of it.
    bool passesSanity(const ParamObject& params, ReportMode mode)
    {
        const SanityResult result = jib_.sanityNonReleased(
            {params.comp, params.begReference, params.endReference, params.begUnit, params.endUnit});
        if (result.isOk()) return true;
        // The findings go out in the same mode as the report and before the question, so the user
        // can answer with them at hand. The temporary page file object lives until this statement
        // ends, which covers the whole output.
        putOutPages(*this, SanityPageFile(result).pages(), mode, "Sanity Check");
        return dialogs().ask("Sanity check failed.  Do you want to Continue anyway ?");
    }
};

// Adds only the report date, which becomes the date of the statements, and hides two buttons of
// the base form.
class jib_reports_sus_released : public suspense_report {
public:
    jib_reports_sus_released() : suspense_report("Print - Released Suspense")
    {
        cmdMargin.hide();
        cmdPrintToFile.hide();
    }

private:
    void request(ReportMode mode) override
    {
        if (validateInput()) runStatements(ReportType::ReleasedSuspense, reportDate_.get_value(), mode);
    }

    date_calendar& reportDate_ = page().add<date_calendar>("Report Date");
};

// What the controls show and allow follows from the report type and the PDF box, and is worked out
// in followChoices alone.
class jib_reports_sus_nonreleased : public suspense_report {
public:
    jib_reports_sus_nonreleased() : suspense_report("Print - Non-Released Suspense")
    {
        copy_.button("?", [this] {
            dialogs().inform("Saving Detail Report - Select the option 'Save As PDF'. Once you View/Print the Detail "
                             "Report, the report is automatically saved in your Data Directory.  You can also view the "
                             "report from Tools -> Saved Reports. ");
        });
        // The form keeps its size whatever the report type.
        QSizePolicy policy = copy_.sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        copy_.setSizePolicy(policy);

        // Runs isFileNameAccepted as the field's own check, so a bad or taken name is met before
        // the statements are run.
        fileName_.onValid([this] { return isFileNameAccepted(); });
        reportType_.onChange([this] { followChoices(); });
        toPdf_.onChange([this] { followChoices(); });
        // Called once by hand, so the layout and the buttons fit the initial choices before there
        // is a change to react to.
        followChoices();
    }

private:
    // The same constants are offered in the combo box and compared with its value, so the two
    // cannot drift apart.
    static constexpr char detail[] = "Detail";
    static constexpr char companyTotals[] = "Company Totals";

    bool isDetail() const { return reportType_.get_value() == detail; }
    bool isTotals() const { return reportType_.get_value() == companyTotals; }
    // The tick alone is not enough: it may still be set, in a hidden row, after the user moves
    // from Detail to another type.
    bool savesPdf() const { return isDetail() && toPdf_.get_value(); }
    QString fileName() const { return fileName_.get_value().trimmed(); }

    void followChoices()
    {
        cReportName = isTotals() ? "NonRel_Tot.frx" : "NonRel.frx";
        // Detail shows the row for the PDF copy in place of the print-to-file button; the other
        // types have it the other way round.
        cmdPrintToFile.setHidden(isDetail());
        copy_.setHidden(!isDetail());
        fileName_.enableIt(savesPdf());
    }

    bool isFileNameAccepted()
    {
        // An empty name passes here; request() refuses it, and only when a PDF is wanted.
        if (fileName().isEmpty()) return true;
        if (!isCopyNameValid(*this, fileName())) return false;
        // The name is typed without its extension: "held" is looked up as "held.pdf".
        const StatementFiles files{session().dataDirectory().path()};
        return mayWriteCopy(*this, files.path(fileName() + ".pdf"),
                            "This file already exists, do you want to overwrite it.");
    }

    void request(ReportMode mode) override
    {
        if (!validateInput()) return;
        if (savesPdf() && fileName().isEmpty()) return dialogs().warn("No file name.");
        // Returns at once because runStatements closes the form itself. The other types use the
        // base request and are closed below.
        if (isDetail()) return runStatements(ReportType::HeldSuspense, today(), mode);
        suspense_report::request(mode);
        close();
    }

    Cursor onGetReportCursor(ReportManager& manager) override
    {
        // Only this flag and the layout tell Company Totals from Summary; the query gets the same
        // arguments for both.
        manager.set("mpdtot", flag::of(isTotals()));
        const ParamObject params = ranges();
        return jib_.getReport_NonReleasedSummary(jib_.calcJibValues(params).interests, params.where);
    }

    void keepCopy(const QStringList& pages) override
    {
        // The conditions are tested in order, so no PDF is attempted without the box or without
        // pages, and the message appears only if saving succeeded.
        if (savesPdf() && !pages.empty() && savePagesAsPdf(*this, pages, fileName()))
            dialogs().inform("Finished Printing to File. Thank You");
    }

    cbo& reportType_ = page().add<cbo>("Report Type", Choices{"Summary", detail, companyTotals});
    // Declared before the box and the field that are added to it, since members are initialised in
    // this order. Hiding the row hides both.
    Panel& copy_ = page().row();
    chk& toPdf_ = copy_.add<chk>("Save As PDF");
    txt& fileName_ = copy_.add<txt>("File Name", 30);
};

const FormClass<jib_reports_sus_released> released{"jib_reports_sus_released"};
const FormClass<jib_reports_sus_nonreleased> nonReleased{"jib_reports_sus_nonreleased"};

}  // namespace
}  // namespace talvo
