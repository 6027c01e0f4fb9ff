// The road from a form's View, Print, File and Email buttons to the output. A data form is a `ReportPipeline`: it
// names its layout and answers `onGetReportCursor`.
#pragma once

#include "output/report/report.h"

#include <optional>

class QWidget;

namespace talvo {

enum class ReportMode { View, Print, File, EmailOld, EmailOwnerDetail, EmailOwnerSummary, EmailOwnerPnl };

enum class PrintStatus { None, OnlyPreviewed, Printed };

class ReportPipeline {
public:
    /// The preview and the printer dialog belong to `window`.
    explicit ReportPipeline(QWidget* window = nullptr) : window_(window) {}
    virtual ~ReportPipeline() = default;

    /// Gathers the rows and puts them out. A failure goes to the error manager, and `onAfterReportIt` is then not run.
    /// The owner e-mail modes put out the rows that the form has left in `curReport`.
    void reportIt(ReportMode mode);
    /// Puts out `curReport` with `oReportMgr`, as they stand. Throws.
    void reportIt_Output(ReportMode mode);

    QString cReportName;  ///< The layout, such as "ArInvoice.frx".
    Cursor curReport;
    ReportManager oReportMgr;  ///< Made anew by every `reportIt`.
    QString cNothingToPrintMessage = "Nothing to print for specified conditions.";
    bool bCloseReportCursorAfterReport = true;
    bool bPdfOnly = false;  ///< File saves a PDF and nothing else.
    /// A left margin in inches that the user chose; the next output stores it with the layout.
    std::optional<Decimal> editedMargin;
    QString nReportFileName;  ///< For the owner e-mail modes: the owner's number, "_" and a time.

    bool bDidPrint = false;        ///< The last output had rows.
    bool bNoQuinRepFound = false;  ///< An owner e-mail mode had none.
    /// Whether the last preview or Print reached a printer.
    PrintStatus reportVar_PrintStatus = PrintStatus::None;

protected:
    virtual bool onBeforeReportIt() { return true; }
    /// Answers the rows, and adds the layout's variables to `manager`.
    virtual Cursor onGetReportCursor(ReportManager& manager);
    virtual void onAfterReportIt() {}

    /// For the page heading; see `Report`.
    virtual QString reportCompany() { return {}; }
    virtual QString reportConditions() { return {}; }

    /// Mails the invoices or statements that the user has previewed and agreed to send.
    virtual void reportIt_EmailOld(const Report& report);
    /// Mails one owner's report.
    virtual void reportIt_EmailOwner(const Report& report, ReportMode mode);

private:
    Report request(const QString& layout);
    void gatherAndPutOut(ReportMode mode);
    void offerEmail();
    void saveToFile();
    void saveCopyAndArchive(const QString& name, bool spreadsheet);

    QWidget* window_;
};

/// Shows a report that needs no form, such as a list of failed checks. True when the user printed it.
bool previewReport(Report report, QWidget* parent = nullptr);

}  // namespace talvo
