// The reports that were saved in the data directory: shown, printed or deleted.
#include "base/paths.h"
#include "books/statements/opstmt_convert.h"
#include "output/old_print.h"
#include "output/report/saved_report.h"
#include "screens/jib/statement_output.h"
#include "ui/app/viewers.h"
#include "ui/printing/printer_choice.h"
#include "ui/screen.h"

#include <QDir>

namespace talvo {
namespace {

// 256 shifted left by 20 bits is 268,435,456 bytes, the limit readPlainFile gets for a text
// report.
constexpr qint64 mostReportBytes = qint64{256} << 20;

constexpr Column<QString> fileName{"name", 254};
constexpr Column<Decimal> fileSize{"size", 15};
constexpr Column<QDate> fileDate{"date"};

/// Takes out the line that says how wide the text is, and answers the layout for that width.
QString takeTextLayout(QStringList& lines)
{
    // Looks for the mark alone on one of the first two lines and removes that line, so it is not
    // printed. Returning right after removeAt means the loop never goes on over a shortened list.
    const auto takeMark = [&lines](const char* mark) {
        for (qsizetype line = 0; line < std::min<qsizetype>(2, lines.size()); ++line) {
            if (lines[line].trimmed() != mark) continue;
            lines.removeAt(line);
            return true;
        }
        return false;
    };
    if (takeMark("W")) return "Report7.frx";
    // Without a W mark, this heading within the first three lines also selects Report7. The
    // heading stays; the line before it, if there is one, is dropped. With the heading on the
    // third line, index 2, the line at index 1 goes.
    for (qsizetype line = 0; line < std::min<qsizetype>(3, lines.size()); ++line) {
        if (!lines[line].contains("FILTER FOR PRELIMINARY OPERATING SUMMARY")) continue;
        if (line > 0) lines.removeAt(line - 1);
        return "Report7.frx";
    }
    // The answer of takeMark does not matter here: Report11 is the layout with or without an N
    // line.
    takeMark("N");
    return "Report11.frx";
}

Report loadTextReport(const Workplace& workplace, const QString& path)
{
    // A file the user names: a pipe or a device there must not hold the program up.
    QByteArray bytes;
    try {
        bytes = readPlainFile(path, mostReportBytes);
    } catch (const FileRefused& refused) {
        throw Error(refused.message() + "  The saved report is neither shown nor printed.");
    }
    QStringList lines = fromCodePage(bytes.toStdString()).remove('\r').split('\n');
    // Must run before the rows are made, since it removes lines from the list.
    const QString layout = takeTextLayout(lines);
    Cursor rows(Schema{printed_line::line, printed_line::pageno});
    int page = 1;
    for (QString& line : lines) {
        // A form feed puts its own line on the new page: the lines A, feed plus B, and C get the
        // pages 1, 2 and 2. The test comes before the remove below, which takes out the character
        // it looks for.
        if (line.contains('\f')) ++page;
        rows.append().set(printed_line::line, line.remove('\f')).set(printed_line::pageno, page);
    }
    return Report::of(workplace, layout, std::move(rows));
}

class print_saved_report : public frm_data {
public:
    print_saved_report() : frm_data({.caption = "Print Saved Reports", .modal = true})
    {
        list_.column("Name", fileName).width(40);
        list_.column("Size", fileSize);
        list_.column("Date", fileDate);
        list_.onActivate = [this] { putOut(ReportMode::View); };
        loadReports();
        addButton("View", [this] { putOut(ReportMode::View); });
        addButton("Print", [this] { putOut(ReportMode::Print); });
        addButton("Delete", [this] { deleteReport(); });
        addCloseButton();
    }

private:
    void loadReports()
    {
        Cursor saved(Schema{fileName, fileSize, fileDate});
        for (const QFileInfo& file : folder_.entryInfoList({"*.RPZ", "*.HTM", "*.REP", "*.PDF", "*.XLS", "*.XLSX"},
                                                           QDir::Files, QDir::Name | QDir::IgnoreCase))
            saved.append()
                .set(fileName, file.fileName())
                .set(fileSize, file.size())
                .set(fileDate, file.lastModified().date());
        list_.setRows(saved);
        if (saved.empty()) list_.cover("No saved reports found.");
    }

    // Needs a current row, since it dereferences it; both callers test for one first.
    QString selectedPath() { return pathIn(folder_.path(), (*list_.current())[fileName]); }

    void putOut(ReportMode mode)
    {
        if (list_.rows().empty()) return;
        if (!list_.current()) return dialogs().warn("Please select a saved report.");
        const QString path = selectedPath();
        const QString kind = QFileInfo(path).suffix().toUpper();
        // The viewers take these files as they are, so View and Print do the same for them. XLSX
        // matches the XLS prefix too.
        if (kind == "PDF") return pdf_View(path);
        if (kind.startsWith("XLS")) return xls_View(path);
        if (kind == "HTM") return putOutStatements(QFileInfo(path), mode);

        Report report =
            kind == "RPZ" ? loadSavedReport(path, session().progress()) : loadTextReport(session().workplace(), path);
        if (mode == ReportMode::View)
            previewReport(std::move(report), this);
        else
            printPages(*reportPages(std::move(report)), this);
    }

    // The saved statements are converted to tables and from there to fresh pages, so reportToDbf
    // must come before dbfToReport, and aPrintFiles is read after both. completeBaseName drops
    // just the last suffix: may.2020.HTM gives may.2020.
    void putOutStatements(const QFileInfo& file, ReportMode mode)
    {
        OpstmtConvert1 converter(session());
        converter.bIsPrintPastStatement = false;
        converter.reportToDbf({file.fileName()});
        converter.dbfToReport({}, {}, false);
        if (converter.aPrintFiles.isEmpty()) return dialogs().inform(cNothingToPrintMessage);
        putOutPages(*this, converter.aPrintFiles, mode, file.completeBaseName());
    }

    void deleteReport()
    {
        if (!list_.current()) return dialogs().inform("A report has not been selected");
        const QString path = selectedPath();
        if (!dialogs().ask("Delete " + path)) return;
        // A file that was already gone counts as deleted. The list is reloaded before the warning,
        // so it shows the folder as it now is when the message appears.
        const bool gone = QFile::remove(path) || !QFile::exists(path);
        loadReports();
        if (!gone) dialogs().warn(QString("The file '%1' could not be deleted.").arg(path));
    }

    const QDir folder_{session().dataDirectory().path()};
    Grid& list_ = body().grid("Saved Reports");
};

const FormClass<print_saved_report> form{"print_saved_report"};

}  // namespace
}  // namespace talvo
