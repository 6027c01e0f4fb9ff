// The federal payroll files of the data directory: the Forms 941, the Schedules B and the Forms 940 that the
// payroll reports saved, with a Current row for each company that works out its form on the spot, and the EFTPS
// worksheets of the updates.
#include "base/paths.h"
#include "books/mods/m_companys.h"
#include "books/mods/m_employees.h"
#include "books/payroll/federal_form_files.h"
#include "books/payroll/federal_forms.h"
#include "catalogue/glmhed.h"
#include "catalogue/qtrytd.h"
#include "output/old_print.h"
#include "ui/app/viewers.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"
#include "xbase/files/opener.h"

#include <QFile>

namespace talvo {
namespace {

namespace listed {
// These columns make up the cursor that fill() builds for the grid, and the grid's columns are
// declared on the same ones.
inline constexpr Column<QString> company{"company", 2};
inline constexpr Column<QString> period{"period", 15};
inline constexpr Column<QString> dataFile{"datafile", 60};
inline constexpr Column<QString> pdfFile{"pdffile", 60};
}  // namespace listed

// What sets one list apart from another. The derived forms fill it by position, so the order of
// its fields matters.
struct ListShape {
    QString caption;
    FormList list;
    QString periodHead;
    // Each string becomes a note line of its own above the grid.
    QStringList prompt;
};

// One form serves four lists. eftps() divides them: worksheets are plain text, shown and printed
// here, while the tax forms are PDFs handed to the viewer. Grid row n always stands for rows_[n],
// which is how a selection leads back to its file.
class pay94x : public frm_data_print {
public:
    explicit pay94x(const ListShape& shape)
        : frm_data_print({.caption = shape.caption, .area = Area::Payroll, .modal = true}), shape_(shape)
    {
        // The form offers its own buttons below in place of these inherited ones.
        for (cmd* hidden : {&cmdMargin, &cmdPreview, &cmdPrint, &cmdPrintToFile, &cmdClose}) hidden->hide();
        list_.column("Company", listed::company);
        list_.column(shape.periodHead, listed::period);
        list_.column(eftps() ? "Filename" : "Data Filename", listed::dataFile).stretch();
        if (!eftps()) list_.column("PDF Filename", listed::pdfFile).stretch();
        addButton("View", [this] { view(); });
        if (eftps()) addButton("Print", [this] { print(); });
        addButton("Delete", [this] { remove(); });
        if (!eftps()) addButton("PDF Settings", [] { oTaskManager().loadForm("set_pdfreader", FormType::Modal); });
        addCloseButton("Close");
    }

private:
    bool eftps() const { return shape_.list == FormList::Eftps; }

    // The list is filled here and not in the constructor, as fill() may have to put a question to
    // the user.
    void onAfterFormCreated() override { fill(); }

    void fill()
    {
        // The callback is the answer to a file that would not open: OK gives true, Cancel gives
        // false.
        rows_ = formFiles(session(), shape_.list, [this](const QString& name) {
            return dialogs().show({"Could not open " + name, Icon::Warning, Buttons::OkCancel}) == Answer::Ok;
        });
        // The cursor gets its rows in the order of rows_ and is then moved into the grid. Sorting
        // or skipping rows here would make selected() return the wrong file.
        Cursor shown(Schema({listed::company, listed::period, listed::dataFile, listed::pdfFile}));
        for (const FormFileRow& row : rows_)
            shown.append()
                .set(listed::company, row.company)
                .set(listed::period, row.period)
                .set(listed::dataFile, row.dataFile)
                .set(listed::pdfFile, row.pdfFile);
        list_.setRows(std::move(shown));
        if (!rows_.empty()) list_.setCurrentRow(0);
    }

    // Null when no row is current: with three rows, index 2 gives the last one, and -1 or 3 gives
    // null. The pointer leads into rows_, so it must not be used after the next fill().
    const FormFileRow* selected() const
    {
        const int row = list_.currentRow();
        return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[row] : nullptr;
    }

    void view()
    {
        const FormFileRow* row = selected();
        if (!row) return dialogs().warn("Please select a report from the list.");
        // Worksheets leave the method here, so the code below deals with tax forms alone.
        if (eftps()) {
            if (const std::optional<QString> text = worksheet(*row)) printers_.showText("Print Preview", *text);
            return;
        }
        // A Current row is worked out from the ledger when asked for, instead of being opened from
        // a saved file.
        if (row->isCurrent()) return current(row->company);
        open(row->dataFile, row->pdfFile);
    }

    /// The PDF reader fills the blank beside the data file: without the blank there is nothing to fill.
    void open(const QString& dataFile, const QString& pdfFile)
    {
        // A row without a PDF name skips the test for the blank and goes straight to the viewer.
        const FormFolders folders(session());
        if (!pdfFile.isEmpty() && !QFile::exists(folders.dataPath(pdfFile)))
            return dialogs().warn("The blank form " + pdfFile + " that " + dataFile +
                                  " fills is not in the data directory, so the form cannot be shown. Put the IRS's "
                                  "blank form in the program directory, and run the report again.");
        pdf_View(folders.dataPath(dataFile));
    }

    /// The working date's quarter or year of the company, worked out afresh as a preview, and shown from where the
    /// forms of this user are written.
    void current(const QString& comp)
    {
        // Quarter and year both come from the session's working date, which need not be the
        // computer's date.
        const QDate today = session().today();
        const QString quarter = b_Employees::getQtr(today);
        const QString year = QString::number(today.year());
        if (shape_.list == FormList::Form940) {
            // This rebuilds the quarter and year totals that other payroll work shares, so even a
            // mere look at a Current row changes them.
            const Cursor rebuilt = employees_.updateQtrYtd({.comp = comp, .qtr = quarter, .year = year});
            // With no pay in the year so far no form is written, and the user is told instead.
            if (rebuilt.sum(qtrytd::ytotpay).isZero())
                return dialogs().inform("Payroll YTD values are zero for the specified company.  No reports to "
                                        "print.");
            // The "x_" prefix goes with both previews of this method. The returned name is
            // relative to the folder of written forms, and an empty one means there is nothing to
            // show.
            const QString name =
                payeoy_940(session(), rebuilt, {.selection = {.comp = comp}, .year = today.year(), .prefix = "x_"});
            if (!name.isEmpty()) pdf_View(FormFolders(session()).writtenPath(name));
            return;
        }
        // Form 941 and Schedule B come out of the same call below. This flag tells it whether the
        // schedule is wanted and later picks the file to show.
        const bool scheduleB = shape_.list == FormList::ScheduleB;
        const std::optional<Record> heading = session().locate(glmhed::table, glmhed::compnum == comp);
        // The question is put only for a Schedule B of a company that was found and whose setting
        // is other than 2. The test of heading must come before it is dereferenced. Asking ahead
        // of the rebuild means that Cancel leaves the shared totals as they were.
        if (scheduleB && heading && (*heading)[glmhed::frm941bx15] != 2 &&
            dialogs().show({"This company is not a semiweekly depositor and doesn't require a Schedule B.\nAre you "
                            "sure you want to continue?",
                            Icon::Question, Buttons::OkCancel}) != Answer::Ok)
            return;
        const Cursor rebuilt = employees_.updateQtrYtd({.comp = comp, .qtr = quarter, .year = year});
        const QuarterFiles files = payeoq_941(session(), rebuilt,
                                              {.selection = {.comp = comp},
                                               .quarter = quarter.toInt(),
                                               .year = today.year(),
                                               .prefix = "x_",
                                               .scheduleB = scheduleB});
        // One call can name two files, and the list that the form was opened for decides which is
        // shown.
        const QString name = scheduleB ? files.scheduleB : files.form941;
        if (!name.isEmpty()) pdf_View(FormFolders(session()).writtenPath(name));
    }

    /// None, once the user is told why, where no worksheet of a plain file lies at its name.
    std::optional<QString> worksheet(const FormFileRow& row)
    {
        try {
            // The bound handed to the reader is 1 << 20, or 1,048,576. Latin-1 turns each byte
            // into one character, so no byte can fail to decode.
            return QString::fromLatin1(readBooksFile(FormFolders(session()).dataPath(row.dataFile), 1 << 20));
        } catch (const FileRefused& refused) {
            // The refusal is reported here, so view() and print() need only stop when they get no
            // text.
            dialogs().warn(refused.message());
            return std::nullopt;
        }
    }

    void print()
    {
        const FormFileRow* row = selected();
        if (!row) return dialogs().warn("Please select a report from the list.");
        // The text is read before the printer is set up, so a worksheet that cannot be read never
        // brings up the printer choice.
        const std::optional<QString> text = worksheet(*row);
        if (!text) return;
        OldPrint oprint{session(), printers_};
        if (!oprint.setupPrinter()) return;
        // Empty pieces are kept, so blank lines print as blank lines. "A\r\n\r\nB" gives three
        // lines, the middle one empty.
        for (const QString& line : text->split("\r\n")) oprint.line(line);
        oprint.close();
    }

    void remove()
    {
        const FormFileRow* row = selected();
        if (!row) return;
        // A Current row is a calculation and has no saved report behind it to delete.
        if (row->isCurrent()) return dialogs().warn("You can only delete past reports.");
        if (!dialogs().ask("Are you sure you want to delete the selected report?")) return;
        // The grid index is passed along with rows_, which relies on the two having the same
        // order. The fill() that follows replaces rows_, so the row pointer is dead from there on.
        deleteFormFile(session(), rows_, list_.currentRow());
        fill();
    }

    // Must stay declared ahead of list_, whose initializer calls addList() and reads the prompt
    // from here.
    const ListShape shape_;
    Employees& employees_ = addBizObj<Employees>();
    [[maybe_unused]] Companys& companies_ = addBizObj<Companys>();
    // Used for the worksheets only, hence the fixed title. The PDFs go through pdf_View().
    WindowPrinters printers_{this, "EFTPS Worksheet"};
    /// Under the prompt.
    Grid& addList()
    {
        for (const QString& line : shape_.prompt) body().note(line);
        return body().grid("Reports");
    }

    // Made through addList() so that the prompt lines are on the form before the grid. The
    // constructor body then adds the columns.
    Grid& list_ = addList();
    std::vector<FormFileRow> rows_;
};

// Shared by the three PDF lists. It stands above the form objects at the end because globals of
// one file are initialized in the order of their definition.
const QString viewHint = "then click \"Preview\" to open it using Adobe Acrobat 5 or later.";

class pay94x_941 : public pay94x {
public:
    pay94x_941()
        : pay94x({"IRS Form 941",
                  FormList::Form941,
                  "Year (Qtr)",
                  {"941 forms are created when you run a payroll quarter report.  Select the Form 941 that you would "
                   "like to display, " +
                   viewHint}})
    {
    }
};

class pay94x_941b : public pay94x {
public:
    pay94x_941b()
        : pay94x({"IRS Form 941 (Schedule B)",
                  FormList::ScheduleB,
                  "Year (Qtr)",
                  {"941 forms are created when you run a payroll quarter report.  Select the Form 941 (Schedule B) "
                   "that you would like to display, " +
                   viewHint}})
    {
    }
};

// The four strings show as four separate notes. The list behind the form is that of the Form 940,
// whatever the class name suggests.
class pay94x_940ez : public pay94x {
public:
    pay94x_940ez()
        : pay94x({"IRS Form 940",
                  FormList::Form940,
                  "Year",
                  {"Select the Form 940 that you would like to display, " + viewHint,
                   "* Part 5 Liability for quarter is only updated when updating",
                   "* FUTA/SUTA in payroll quarter tax report.",
                   "* This form is annual.  Do not use this form to make quarterly deposits. *"}})
    {
    }
};

class pay94x_eftps_sheet : public pay94x {
public:
    pay94x_eftps_sheet()
        : pay94x({"IRS EFTPS Worksheets",
                  FormList::Eftps,
                  "Date",
                  {"Select the Federal Tax Payment Worksheet that you would like to display, then click \"Preview\" or "
                   "\"Print\""}})
    {
    }
};

// The string is the name under which the form is registered, so renaming it means changing whoever
// opens the form by that name.
const FormClass<pay94x_941> form941{"pay94x_941"};
const FormClass<pay94x_941b> form941b{"pay94x_941b"};
const FormClass<pay94x_940ez> form940{"pay94x_940ez"};
const FormClass<pay94x_eftps_sheet> eftpsSheets{"pay94x_eftps_sheet"};

}  // namespace
}  // namespace talvo
