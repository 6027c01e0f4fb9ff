// Print Past Operating Statements: the stored statements of updated runs, for a range of owners.
#include "books/statements/opstmt_convert.h"
#include "books/statements/statement_files.h"
#include "books/statements/text_statements.h"
#include "screens/jib/statement_list.h"
#include "screens/jib/statement_output.h"
#include "ui/screen.h"

#include <QTabBar>

namespace talvo {
namespace {

// Both ways of printing fill %1 themselves: printHtml() puts two spaces there and printText() a
// line break, so the two sentences stay apart in either message.
constexpr char noRecords[] = "No Records Found for Specified conditions.%1Please change the filter conditions.";
constexpr char pdfHelp[] =
    "Print to PDF Instructions for Past Operating Statements\n\n1. Select the Operating Statement(s) to Print \n\n"
    "2. Select the Beginning and Ending Owner\n\n3. Choose the Print Option\n\n"
    "4. From the List of printers, choose Print to PDF and then save the PDF on your Computer.";
/// The kind of a file shows within these.
constexpr int headLines = 10;

// A form in two steps. The page that pages_ shows is the only record of the step, and names_
// carries the selection from the first step to the second. print() then sends the files either
// through the HTML converter or through the text report.
class jib_oppast : public frm_data {
public:
    jib_oppast() : frm_data({.caption = "Print Past Operating Statements", .area = Area::JIB, .modal = true})
    {
        bClosable = false;
        // With the tabs hidden the user moves by the buttons, and so cannot reach the filter
        // without next() having taken the selection.
        pages_.tabBar()->hide();
        pages_.beforePageChange = [](int) { return false; };
        addStatementColumns(list_);
        list_.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list_.onActivate = [this] { showOpFilter(); };
        // This item and the button below are handed list_.onActivate, so it has to be assigned
        // before either of them is made.
        list_.addMenuItem("View Operating Statement Filter", list_.onActivate);
        listStatementFiles(list_, files_.storedStatements(), "No Past Operating Statements Found.");
        choice_.note(
            "Select the Operating Statement you would like to reprint; hold Ctrl or Shift for several.  If you "
            "are not sure which one, click \"View Operating Statement Filter\".");
        choice_.button("View Operating Statement Filter", list_.onActivate);
        filter_.note("Enter filter and User Defined Title.  The User Defined Title will be printed in addition to the "
                     "normal Operating Statement heading.");
        filter_.button("Print to PDF Help", [this] { dialogs().inform(pdfHelp); });

        // Asks for the current page at each call instead of keeping a flag. Next is enabled on the
        // first page, Back and OK on the second.
        const auto choosing = [this] { return pages_.currentIndex() == Files; };
        addButton("< Back", [this] { showStep(Files); }).enabledWhen(std::not_fn(choosing));
        addButton("Next >", [this] { next(); }).icon({}).enabledWhen(choosing);
        addButton("OK", [this] { print(); }).enabledWhen(std::not_fn(choosing));
        addCloseButton("Cancel");
        showStep(Files);
    }

private:
    // These are used as page indexes, so their order must be that in which the members below
    // create the pages: "Statements" is 0, "Filter" is 1.
    enum Page { Files, Filter };

    void showStep(Page page)
    {
        // The index changes before refreshForm(), because the conditions of the buttons read it.
        pages_.setCurrentIndex(page);
        step_.setText(page == Files ? "Step 1.) Select a Past Operating Statement to Print"
                                    : "Step 2.) Enter New Filter");
        refreshForm();
        if (page == Files)
            list_.setFocus();
        else
            begOwner_.setFocus();
    }

    // Replaces names_ with what is selected now, even when that is nothing. A true result means
    // that names_.first() may be used, which showOpFilter() and print() rely on.
    bool takeSelection()
    {
        names_ = selectedStatementFiles(list_);
        if (names_.empty()) dialogs().warn("A report has not been selected");
        return !names_.empty();
    }

    // Shows one file only: with three selected, the filter of the first.
    void showOpFilter()
    {
        if (takeSelection())
            oTaskManager().loadForm("jib_oppast_filter", FormType::Modal, {files_.path(names_.first())});
    }

    void next()
    {
        if (!takeSelection()) return;
        // The box lists the names taken; print() itself works from names_.
        chosen_.choices(Choices(names_.begin(), names_.end()));
        showStep(Filter);
    }

    // The options count from 1 in the order given to output_, so 1 is Print, and Display gives
    // View.
    ReportMode mode() const { return output_.get_value() == 1 ? ReportMode::Print : ReportMode::View; }

    /// The first file decides for all.
    void print()
    {
        // Only the first ten lines are looked at, and the match is case-sensitive. Without "HTML"
        // among them the whole selection is treated as text; with it, "table.heading" decides
        // between the two HTML targets.
        const QString head = readLines(files_.path(names_.first()), StatementLine::width, headLines).join('\n');
        if (!head.contains("HTML")) return printText();
        printHtml(head.contains("table.heading") ? ConvertTarget::StorePrint05 : ConvertTarget::StorePrint);
    }

    void printHtml(ConvertTarget target)
    {
        OpstmtConvert1 converter(session(), target);
        converter.reportToDbf(names_);
        // The title is set between loading and dbfToReport(), so that it is in place when the
        // pages are made. The converter takes bare names, while printText() needs full paths.
        converter.cExtraTitle = title_.get_value();
        if (!converter.dbfToReport(begOwner_.get_value(), endOwner_.get_value(), summaryOnly_.get_value()))
            return dialogs().inform(QString(noRecords).arg("  "));
        putOutPages(*this, converter.aPrintFiles, mode(), "Operating Statements");
    }

    void printText()
    {
        QStringList paths;
        for (const QString& name : names_) paths << files_.path(name);
        curReport = loadTextStatements(paths);
        // Filters curReport in place, so an empty report afterwards means that no statement met
        // the conditions, and nothing is put out.
        filterTextStatements(curReport, begOwner_.get_value(), endOwner_.get_value(), summaryOnly_.get_value());
        if (curReport.empty()) {
            dialogs().inform(QString(noRecords).arg("\n"));
            return dialogs().stop("Error setting filter.");
        }
        cReportName = summaryOnly_.get_value() ? "OpSummry.frx" : "Opstmt.frx";
        oReportMgr.set("ExtraTitle", title_.get_value());
        reportIt_Output(mode());
    }

    const StatementFiles files_{session().dataDirectory().path()};
    QStringList names_;

    // Members are initialised in the order of declaration, and each panel or field here is made
    // from one above it. Moving list_ above choice_, for instance, would use a reference that is
    // not yet bound.
    QLabel& step_ = body().heading({});
    pgf& pages_ = body().pages();
    Panel& choice_ = pages_.page("Statements");
    Grid& list_ = choice_.grid("Past Statements");
    Panel& filter_ = pages_.page("Filter");
    cbo& chosen_ = filter_.add<cbo>("Statement(s) to Print");
    txt& begOwner_ = filter_.add<txt>("Beginning Owner", 5).upper();
    txt& endOwner_ = filter_.add<txt>("Ending Owner", 5).upper();
    chk& summaryOnly_ = filter_.add<chk>("Summary Info Only");
    opt& output_ = filter_.add<opt>("Output").options({"Print", "Display"}, Qt::Horizontal);
    txt& title_ = filter_.add<txt>("User Defined Title", 60);
};

const FormClass<jib_oppast> form{"jib_oppast"};

}  // namespace
}  // namespace talvo
