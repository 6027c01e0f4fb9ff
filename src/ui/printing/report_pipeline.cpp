/*
 * Carries a form's report from its rows to the screen, a printer, files or e-mail. `reportIt` runs
 * the hooks and catches failures, `gatherAndPutOut` fetches the rows, and `reportIt_Output` picks
 * the way out by mode; it may also be called by itself for rows already in `curReport`. Each way
 * out gets its `Report` from `request`, which reads the rows, the manager and the form's heading
 * at that moment. The outcome is left in `bDidPrint`, `bNoQuinRepFound` and
 * `reportVar_PrintStatus`.
 */
#include "ui/printing/report_pipeline.h"

#include "base/error.h"
#include "base/paths.h"
#include "output/report/layout_file.h"
#include "output/report/saved_report.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/main_window.h"
#include "ui/app/user_files.h"
#include "ui/dialogs/getfilename.h"
#include "ui/printing/preview.h"
#include "ui/printing/printer_choice.h"

namespace talvo {
namespace {

constexpr char cannotEmail[] = "This report cannot be sent by e-mail.";

bool isOwnerMode(ReportMode mode)
{
    // An e-mail mode for owners must be listed here; otherwise it would have its rows gathered
    // anew and end in the preview.
    return mode == ReportMode::EmailOwnerDetail || mode == ReportMode::EmailOwnerSummary ||
           mode == ReportMode::EmailOwnerPnl;
}

void showStatus(const QString& text)
{
    QStatusBar& bar = *oApp().mainWindow().statusBar();
    bar.showMessage(text);
    // Painted at once, since the work that follows keeps the event loop from doing it.
    bar.repaint();
}

/// The status window of an export.
StatusScope exporting(const QString& kind)
{
    return StatusScope(oApp().progress(), QString("Status - Generating %1 file").arg(kind),
                       QString("Exporting %1 file...").arg(kind));
}

QString dataFile(const QString& name)
{
    return pathIn(oApp().cDataDirectory(), name);
}

}  // namespace

void ReportPipeline::reportIt(ReportMode mode)
{
    if (!onBeforeReportIt()) return;
    bool failed = false;
    try {
        gatherAndPutOut(mode);
    } catch (const Halted&) {
        // Passed on to the caller, past the error manager and `onAfterReportIt`.
        throw;
    } catch (const std::exception& failure) {
        failed = true;
        oErrorManager().handleException(failure, "reportIt");
    }
    // Outside the `try`, so a failure of the hook itself goes to the caller. It also runs when
    // there was nothing to print.
    if (!failed) onAfterReportIt();
}

void ReportPipeline::gatherAndPutOut(ReportMode mode)
{
    oReportMgr = {};
    // Runs when an exception leaves this method, too, so the clearing does not depend on a
    // successful output.
    const auto cleanUp = qScopeGuard([this] {
        if (bCloseReportCursorAfterReport) curReport = {};
        oApp().statusBarHide();
    });
    if (isOwnerMode(mode)) {
        // "1042_0930" gives the owner "1042".
        const QString owner = nReportFileName.section('_', 0, 0);
        showStatus(QString("Gathering data for owner - %1 ...").arg(owner));
        if (!curReport.empty()) showStatus(QString("Generating Data for owner - %1 ...").arg(owner));
    } else {
        showStatus("Gathering data...");
        curReport = onGetReportCursor(oReportMgr);
        showStatus("Generating report...");
    }
    reportIt_Output(mode);
}

void ReportPipeline::reportIt_Output(ReportMode mode)
{
    bDidPrint = true;
    // Stays `None` when the user cancels the printer dialog, and for File and the owner modes.
    reportVar_PrintStatus = PrintStatus::None;
    // The exchange empties the member, so one edit is stored once. It is stored before `request`
    // names the layout, so that this output can use it.
    if (const auto margin = std::exchange(editedMargin, {}))
        setLayoutMargin(oApp().cProgramDirectory(), cReportName, *margin);

    // The gathering is over: what asks or tells the user from here on must not stand under "Generating report...".
    if (isOwnerMode(mode)) {
        bNoQuinRepFound = curReport.empty();
        oApp().statusBarHide();
        if (!bNoQuinRepFound) reportIt_EmailOwner(request(cReportName), mode);
    } else if (curReport.empty()) {
        bDidPrint = false;
        oApp().statusBarHide();
        oApp().dialogs().inform(cNothingToPrintMessage);
    } else if (mode == ReportMode::Print) {
        // The pages are a temporary that lives until `printPages` has returned.
        if (printPages(*reportPages(request(cReportName)), window_)) reportVar_PrintStatus = PrintStatus::Printed;
    } else if (mode == ReportMode::File) {
        oApp().statusBarHide();
        saveToFile();
    } else {
        const bool printed = previewReport(request(cReportName), window_);
        reportVar_PrintStatus = printed ? PrintStatus::Printed : PrintStatus::OnlyPreviewed;
        oApp().statusBarHide();
        if (mode == ReportMode::EmailOld) offerEmail();
    }
}

Report ReportPipeline::request(const QString& layout)
{
    Report report = Report::of(oApp().workplace(), layout, curReport, oReportMgr);
    report.company = reportCompany();
    report.conditions = reportConditions();
    return report;
}

void ReportPipeline::offerEmail()
{
    static const std::map<QString, QString> questions{
        {"ArInvoice.frx", "Do you want to email these invoices?"},
        {"ArMthStm.frx", "Do you want to email these Monthly Statements?"},
        {"Ar_pastdue.frx", "Do you want to email these Past Due Statements?"}};
    const auto question = questions.find(layoutFileName(cReportName));
    if (question != questions.end() && oApp().dialogs().ask(question->second)) reportIt_EmailOld(request(cReportName));
}

void ReportPipeline::saveToFile()
{
    const std::optional<ReportFileName> chosen = getFileName(bPdfOnly);
    if (!chosen) return;
    Dialogs& dialogs = oApp().dialogs();
    if (!bPdfOnly) saveCopyAndArchive(chosen->name, chosen->spreadsheet);
    if (!bPdfOnly && !chosen->vPdf) return dialogs.inform("Report has been saved to file.");

    const Report report = request(cReportName);
    try {
        const StatusScope status = exporting("PDF");
        // A PDF that fails is told here, and the files saved above remain; a failure while saving
        // those goes up to the caller.
        writeUserFile(dataFile(chosen->name + ".pdf"), pdfOf(report, &oApp().progress()));
    } catch (const Error& failure) {
        return dialogs.inform("Error creating PDF.\n\n" + failure.message());
    }
    dialogs.inform(bPdfOnly ? "Report has been saved to PDF format." : "Report has been saved to file and PDF format.");
}

void ReportPipeline::saveCopyAndArchive(const QString& name, bool spreadsheet)
{
    Progress& progress = oApp().progress();
    const QString layout = layoutFileName(cReportName);
    if (spreadsheet) {
        // Changed in the member, so the archive written below uses the spreadsheet layout as well.
        if (layout.compare("tranowner.frx", Qt::CaseInsensitive) == 0) cReportName = "tranowner_xls.frx";
        const StatusScope status = exporting("XLS");
        writeUserFile(dataFile(name + ".xlsx"), spreadsheetOf(request(cReportName), &progress));
    } else {
        // A layout may have a twin for text: "ArMthStm.frx" gives way to "ex_ArMthStm.frx" when
        // that exists, and the text is then condensed. The archive below keeps the layout in
        // `cReportName`.
        const bool hasVariant = layoutExists(oApp().cProgramDirectory(), "ex_" + layout);
        const StatusScope status = exporting("TXT");
        writeUserFile(dataFile(name + ".txt"), textOf(request(hasVariant ? "ex_" + layout : layout),
                                                      hasVariant ? TextPitch::Condensed : TextPitch::Wide, &progress));
    }
    writeUserFile(dataFile(name + ".rpz"), savedReportOf(request(cReportName), cReportName, progress));
}

Cursor ReportPipeline::onGetReportCursor(ReportManager&)
{
    // Serves a form that has filled `curReport` beforehand; others override this.
    return curReport;
}

void ReportPipeline::reportIt_EmailOld(const Report&)
{
    // A form whose layout is offered for e-mail must override this; without it the user's yes ends
    // in this error.
    throw Error(cannotEmail);
}

void ReportPipeline::reportIt_EmailOwner(const Report&, ReportMode)
{
    throw Error(cannotEmail);
}

bool previewReport(Report report, QWidget* parent)
{
    return previewPages(*reportPages(std::move(report)), parent);
}

}  // namespace talvo
