// The line printer of checks, registers and text reports. It counts lines and pages, and has the page heading printed.
//
//     OldPrint oprint{session, printers};
//     oprint.prthed = [&] { oprint.center(title, 80).at(71, "PAGE " + QString::number(oprint.page)); ... };
//     oprint.pageChk(OldPrint::newPage);
//     for (...) { oprint.pageChk(1); oprint.line(number).at(12, name); }
//
// Between `setupPrinter` and `close` the lines are one print job. At any other time they collect, to be shown or
// handed to a report layout. A job that is not closed is never printed.
#pragma once

#include "data/cursor.h"
#include "output/line_text.h"
#include "output/printers.h"

namespace talvo {

class DataSession;

/// The cursor that collected text becomes, for the layouts "Report11.frx" (narrow) and "Report7.frx" (wide).
namespace printed_line {
inline constexpr Column<QString> line{"line", 140};
inline constexpr Column<int> pageno{"pageno", 10};
}  // namespace printed_line

enum class OutputKind { Printer, Display, File };

class OldPrint {
public:
    /// More lines than any page holds, so that `pageChk` starts a page.
    static constexpr int newPage = 99;

    OldPrint(DataSession& session, Printers& printers, OutputKind kind = OutputKind::Printer);

    DataSession& session() const { return session_; }
    Printers& printers() const { return printers_; }

    OutputKind pdf;
    int page = 0;
    int linecnt = 0;
    int pagesize = 55;
    int printer = noPrinter;
    QString title = "Talvo 2021";  ///< Of the print job.
    /// Proposed for a PDF of the job; empty for the window's own name.
    QString fileName;
    /// Prints the page heading, with "PAGE " and `page` at the end of one line, and sets `linecnt` to its height.
    std::function<void()> prthed;

    /// With both set, a job goes to a dot-matrix printer as text and control codes.
    bool printwithesc = false;
    bool reportcanuseescapecodes = false;
    bool printwide = false;
    bool is1099report = false;
    /// Takes the font size that the settings give for checks.
    bool isprintingchecks = false;

    /// Whether the settings ask for "Report7a.frx" on the 1099 reports.
    bool usereport7a() const;

    /// Where lines go now. The next four are short for its functions.
    LineText& out() { return job_ ? job_->text : collected_; }
    LineText& line(const QString& text = {}) { return out().line(text); }
    LineText& center(const QString& text, int width) { return out().center(text, width); }
    void blankLines(int count) { out().blankLines(count); }
    void eject() { out().eject(); }

    /// Called before `lines` lines are printed: starts a new page when they do not fit.
    void pageChk(int lines);
    /// The same for the payroll check register, whose page holds 27 entries.
    void pageRegChk(int lines);

    /// Asks for a printer and opens a job on it. False, with nothing changed, on Cancel.
    bool setupPrinter();
    /// Opens a job on the printer chosen before, unless one is open. Asks only when none was chosen.
    bool reSetupPrinter();
    /// Has `close` show the collected text.
    void setupDisplay();
    /// Sends the open job. Throws `Error` when the printer does not take it.
    void close();

    /// Shows the collected text until the user closes its window.
    void showTempFile();
    /// The collected text as `printed_line` rows. Pages count from 1, and each begins at the blank line above a
    /// heading. Empty when there is no heading.
    Cursor textToDBF() const;
    /// Likewise with pages that count from 0 and end at form feeds.
    Cursor noPagesTextToDBF() const;

private:
    struct Job {
        LineText text;
        double fontSize;
        std::optional<QByteArray> resetCodes;  ///< Only for a job of control codes.
    };

    void openJob();
    void startPage();

    DataSession& session_;
    Printers& printers_;
    LineText collected_;
    std::optional<Job> job_;
    bool displayOnClose_ = false;
};

}  // namespace talvo
