// The Export Wizard: a table and its fields, up to four conditions, up to three sort fields, then the file.
#include "base/error.h"
#include "books/upkeep/export_data.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/outside_file.h"
#include "data/table_access.h"
#include "ui/controls/grid.h"
#include "ui/screen.h"

#include <QFileDialog>
#include <QListWidget>
#include <QTabBar>

namespace talvo {
namespace {

// Leads through four pages: fields, conditions, sort order and file type. The controls hold the
// user's choices, and leavePage() takes the field and sort lists into request_ when their page is
// left. request() then copies request_ and adds the source, the conditions and the Exact setting;
// preview() passes the result to exportRows() and finish() to exportToFile(). Page numbers 0 to 3
// tie the steps together, in go(), leavePage(), showStep() and the titles. A second small form
// shows the previewed rows.
constexpr int conditionRows = 4;
constexpr int mostSortFields = 3;

/// Two lists of field names, between which buttons move the highlighted ones. The chosen list can be reordered by
/// dragging.
struct FieldLists {
    // The members are built in the order they are declared, which places the available list, the
    // buttons and the chosen list from left to right.
    FieldLists(Panel& panel, bool withAll)
        : available(list(panel, "Available fields:")), buttons(panel.beside().column()),
          chosen(list(panel.beside(), "Selected fields:"))
    {
        chosen->setDragDropMode(QAbstractItemView::InternalMove);
        // One above the other, between the lists, which share the width.
        buttons.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        moveOn = &buttons.column().button(">");
        // Without withAll the two "all" buttons stay null, so a caller that passes false must not
        // connect them.
        if (withAll) moveAllOn = &buttons.column().button(">>");
        moveBack = &buttons.column().button("<");
        if (withAll) moveAllBack = &buttons.column().button("<<");
    }

    static QListWidget* list(Panel& panel, const QString& title)
    {
        Panel& column = panel.column();
        column.note(title);
        auto* names = new QListWidget;
        names->setAccessibleName(title);
        names->setSelectionMode(QAbstractItemView::ExtendedSelection);
        names->setMinimumSize(180, 200);
        column.place(names, true);
        return names;
    }

    static QStringList names(const QListWidget* list)
    {
        QStringList all;
        for (int row = 0; row < list->count(); ++row) all << list->item(row)->text();
        return all;
    }

    /// The highlighted ones, in list order, up to `limit`.
    static void move(QListWidget* from, QListWidget* to, bool all, int limit = std::numeric_limits<int>::max())
    {
        // Taking an item moves the next one into the same row, so the row advances only past an
        // item that stays. With a limit of 3, two already chosen and three highlighted, the first
        // highlighted one moves and the others stay.
        for (int row = 0; row < from->count() && to->count() < limit;) {
            if (all || from->item(row)->isSelected())
                to->addItem(from->takeItem(row));
            else
                ++row;
        }
    }

    QListWidget* available;
    Panel& buttons;
    QListWidget* chosen;
    cmd* moveOn = nullptr;
    cmd* moveAllOn = nullptr;
    cmd* moveBack = nullptr;
    cmd* moveAllBack = nullptr;
};

/// One condition row: a field, an operator and a value.
struct TestRow {
    // Null on the first row, so it has to be tested before use, as request() does.
    cbo* connector = nullptr;  ///< Between this row and the one above; none on the first.
    cbo* field;
    cbo* op;
    txt* value;
};

// The choice values are the ExportOperator numbers, which request() casts back.
const Choices operators{{int(ExportOperator::None), ""},
                        {int(ExportOperator::Equals), "Equals"},
                        {int(ExportOperator::NotEquals), "Not Equals"},
                        {int(ExportOperator::GreaterThan), "Greater Than"},
                        {int(ExportOperator::LessThan), "Less Than"},
                        {int(ExportOperator::LessOrEquals), "Less Than or Equals"},
                        {int(ExportOperator::GreaterOrEquals), "Greater Than or Equals"}};

// Indexed by page number in showStep(), so the titles must keep the order in which the pages are
// added.
const QStringList stepTitles{"Step 1 - Select File to Export and Fields", "Step 2 - Filter Records",
                             "Step 3 - Sort Records", "Step 4 - Finish"};

class xportwiz : public frm {
public:
    xportwiz() : frm({.caption = "Export Wizard", .area = Area::Tools, .modal = true})
    {
        // With the tabs hidden, pages change only through the buttons, so leavePage() is not
        // bypassed.
        pages_.tabBar()->hide();
        addFilePage(pages_.page("Fields"));
        addFilterPage(pages_.page("Filter"));
        addSortPage(pages_.page("Sort"));
        addTypePage(pages_.page("Finish"));
        // Set once the pages have been added and followed by an explicit showStep(0), which uses
        // the three buttons and so must come after they are made.
        pages_.onPageChange = [this](int page) { showStep(page); };

        addCloseButton("Cancel");
        back_ = &addButton("< Back", [this] { go(-1); });
        next_ = &addButton("Next >", [this] { go(+1); });
        finish_ = &addButton("Finish", [this] { finish(); });
        showStep(0);
        next_->enableIt(false);
    }

private:
    // ---- Step 1

    void addFilePage(Panel& page)
    {
        page.note("Select a File to export and then select the fields you want to export.");
        source_ = &page.add<txt>("File To Export").readOnly();
        source_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
        page.beside().button("...", [this] { browse(); });
        Panel& lists = page.row();
        fields_.emplace(lists, true);
        // Next is open only while a field is chosen, so each of the four moves ends with this
        // check.
        const auto moved = [this] { next_->enableIt(fields_->chosen->count() > 0); };
        fields_->moveOn->onClick(
            [this, moved] { FieldLists::move(fields_->available, fields_->chosen, false), moved(); });
        fields_->moveAllOn->onClick(
            [this, moved] { FieldLists::move(fields_->available, fields_->chosen, true), moved(); });
        fields_->moveBack->onClick(
            [this, moved] { FieldLists::move(fields_->chosen, fields_->available, false), moved(); });
        fields_->moveAllBack->onClick(
            [this, moved] { FieldLists::move(fields_->chosen, fields_->available, true), moved(); });
    }

    void browse()
    {
        // A file chooser can change the process's current folder, so that folder is noted first
        // and restored before the chosen table is opened.
        const QString folder = QDir::currentPath();
        QFileDialog chooser(this, "Browse", oApp().cDataDirectory(), "Tables (*.dbf *.DBF)");
        chooser.setLabelText(QFileDialog::Accept, "Ok");
        const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
        QDir::setCurrent(folder);
        if (chosen) choose(chooser.selectedFiles().front());
    }

    /// Opens the table and offers its fields, forgetting those of the last one.
    void choose(const QString& path)
    {
        const QFileInfo file(path);
        // The table is opened before any list is cleared, so if opening throws, the fields of the
        // last table are still there.
        const Table table = directoryAt(session(), file.absolutePath()).open(file.fileName());
        schema_ = table.schema();
        QStringList names;
        for (const Field& field : schema_.fields()) names << field.qname().toUpper();
        fields_->available->clear();
        fields_->available->addItems(names);
        fields_->chosen->clear();
        // Sort fields named columns of the last table, so they go together with the field lists.
        sort_->available->clear();
        sort_->chosen->clear();
        next_->enableIt(false);
        source_->set_value(path);
        Choices choices;
        for (const QString& name : names) choices.emplace_back(name);
        for (TestRow& row : tests_) {
            // Gives each condition row the new table's fields and drops the field picked from the
            // old one.
            row.field->choices(choices);
            row.field->reset();
        }
    }

    // ---- Step 2

    void addFilterPage(Panel& page)
    {
        page.note("Do you want to display only certain records?");
        page.note("Create an expression that describes the records you want to export by using the Field, Operator "
                  "and Value boxes.");
        Panel& rows = page.section("");
        for (int place = 0; place < conditionRows; ++place) {
            TestRow row;
            const QString number = QString::number(place + 1);
            // The first row has nothing above it to be joined to, so it gets no And/Or box.
            if (place > 0) row.connector = &rows.add<cbo>("", Choices{"And", "Or"});
            row.field = &rows.add<cbo>("Field " + number);
            row.op = &rows.beside().add<cbo>("Operator " + number, operators);
            row.value = &rows.beside().add<txt>("Value " + number, 40);
            tests_.push_back(row);
        }
        exact_ = &page.add<opt>("").options({"Set Exact On", "Set Exact Off"}, Qt::Horizontal);
        page.beside().button("Preview", [this] { preview(); });
    }

    // ---- Step 3

    void addSortPage(Panel& page)
    {
        page.note("How do you want to sort your records?");
        page.note("Records will be sorted according to the order of the selected fields.  You may select up to three "
                  "fields.");
        Panel& lists = page.row();
        sort_.emplace(lists, false);
        sort_->moveOn->onClick([this] {
            // Says why nothing moves when three are already chosen. With fewer, the limit passed
            // to move() stops a larger selection at three.
            if (sort_->chosen->count() >= mostSortFields && sort_->available->count() > 0) {
                dialogs().show({"You can select only up to three fields."});
                return;
            }
            FieldLists::move(sort_->available, sort_->chosen, false, mostSortFields);
        });
        sort_->moveBack->onClick([this] { FieldLists::move(sort_->chosen, sort_->available, false); });
    }

    /// The fields to export that are not sorted by yet.
    void offerSortFields()
    {
        sort_->available->clear();
        // The sort fields already chosen keep their places. Exporting A, B and C with B already
        // sorted by leaves A and C to offer.
        const QStringList sorted = FieldLists::names(sort_->chosen);
        for (const QString& name : FieldLists::names(fields_->chosen)) {
            if (!sorted.contains(name)) sort_->available->addItem(name);
        }
    }

    // ---- Step 4

    void addTypePage(Panel& page)
    {
        page.note("Select the Export Type and Delimiter Type if exporting to Delimited Text.");
        Choices kinds;
        // The value of each entry is the number of its kind, which kind() casts back.
        for (const ExportType& type : exportTypes()) kinds.emplace_back(int(type.kind), type.entry);
        kind_ = &page.add<cbo>("Export Type", kinds);
        delimiter_ = &page.add<cbo>("Delimiter", Choices{"{tab}", "{space}", ","});
        page.beside().note("(Only used when exporting to Delimited Text)");
        // The delimiter matters only to delimited text, so its box is shut for the other kinds.
        kind_->onChange([this] { delimiter_->enableIt(kind() == ExportKind::Delimited); });
        page.note("Select the Save As button to save your exported file.");
        target_ = &page.add<txt>("Save As").readOnly();
        target_->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
        page.beside().button("Save As", [this] { saveAs(); });
    }

    ExportKind kind() const { return static_cast<ExportKind>(kind_->value().integer()); }

    QChar delimiter() const
    {
        const QString chosen = delimiter_->get_value();
        // The two words in braces stand for characters that would be invisible in the list;
        // whatever else is chosen gives a comma.
        return chosen == "{tab}" ? QChar('\t') : chosen == "{space}" ? QChar(' ') : QChar(',');
    }

    void saveAs()
    {
        const ExportType& type = exportType(kind());
        const QFileInfo source(source_->get_value());
        // Proposes the table's own name with the extension of the chosen type. Only the last
        // suffix is dropped, so owners.old.dbf gives owners.old and then the new extension.
        const QString proposed =
            QDir(oApp().cDataDirectory()).filePath(source.completeBaseName() + "." + type.extension);
        const QString chosen =
            QFileDialog::getSaveFileName(this, type.prompt, proposed, type.prompt + " (*." + type.extension + ")",
                                         nullptr, QFileDialog::DontConfirmOverwrite);
        if (chosen.isEmpty() || !mayWrite(chosen)) return;
        target_->set_value(chosen);
    }

    /// Never over a file of the books; over any other file only when the user says so.
    bool mayWrite(const QString& target)
    {
        // Runs before the overwrite question, so the user is not asked about replacing a file that
        // would be refused anyway.
        if (const std::optional<QString> refusal = refusalOfTarget(session(), source_->get_value(), target, kind())) {
            dialogs().stop(*refusal);
            return false;
        }
        // Found in any letter case, as a user of a folder on a server sees it: that file is the one replaced.
        std::optional<QString> existing;
        try {
            existing = OutsideFile(session().workplace(), target, writingOf(kind())).existing();
        } catch (const Error& refusal) {
            dialogs().stop(refusal.message());
            return false;
        }
        // No question is asked when nothing lies at the name; otherwise the user's answer decides,
        // and a No leaves the earlier target as it was.
        return !existing || dialogs().ask(visibly(QDir::toNativeSeparators(*existing)) +
                                              " already exists.  Do you want to replace it?",
                                          Answer::No);
    }

    // ---- Moving between the steps

    void go(int step)
    {
        const int from = pages_.currentIndex();
        // Comes before the page changes, so the lists are in request_ by the time the next page
        // needs them.
        leavePage(from);
        pages_.setCurrentIndex(from + step);
    }

    void leavePage(int page)
    {
        if (page == 0) request_.fields = FieldLists::names(fields_->chosen);
        if (page == 2) request_.order = FieldLists::names(sort_->chosen);
    }

    void showStep(int page)
    {
        step_.setText(stepTitles[page]);
        back_->enableIt(page > 0);
        // Next is shut on the last page, and on the first until a field is chosen. Finish is open
        // from the second page on, as filter and sort may be skipped.
        next_->enableIt(page < 3 && (page > 0 || fields_->chosen->count() > 0));
        finish_->enableIt(page > 0);
        // The list is rebuilt each time the sort page is shown, so it follows changes made to the
        // fields on the first page.
        if (page == 2) offerSortFields();
    }

    ExportRequest request(bool sorted)
    {
        // Works on a copy, so the conditions do not pile up: added to request_ itself, a preview
        // followed by Finish would send eight instead of four.
        ExportRequest asked = request_;
        asked.source = source_->get_value();
        if (!sorted) asked.order.clear();
        // Option 2 is "Set Exact Off"; any other value counts as on.
        asked.exact = exact_->get_value() != 2;
        // Sends all four rows, unused ones too, each with the operator shown in its box.
        for (const TestRow& row : tests_) {
            asked.tests.push_back({.field = row.field->get_value(),
                                   .op = static_cast<ExportOperator>(row.op->value().integer()),
                                   .value = row.value->value().text(),
                                   .orWithAbove = row.connector && row.connector->get_value() == "Or"});
        }
        return asked;
    }

    void preview()
    {
        // Leaves out the sort order, which is chosen on a later page. The fields were taken when
        // the first page was left.
        const Cursor rows = exportRows(session(), request(false), false);
        oTaskManager().loadForm("xportpre", FormType::Modal, {rows});
    }

    void finish()
    {
        // Finish can be pressed on the sort page, whose list must be taken before the page
        // changes.
        leavePage(pages_.currentIndex());
        // Brings the last page into view, so the Save As box is at hand if the name is still
        // empty.
        pages_.setCurrentIndex(3);
        if (target_->get_value().isEmpty()) {
            dialogs().show({"Please enter a filename Save As", Icon::Warning, Buttons::Ok, "Veldmarsh"});
            return;
        }
        // The file may have been made, or the books moved, since it was chosen.
        if (const std::optional<QString> refusal =
                exportToFile(session(), request(true), target_->get_value(), kind(), delimiter())) {
            dialogs().stop(*refusal);
            return;
        }
        dialogs().inform(source_->get_value() + " has been exported to " + exportType(kind()).code);
        // Reached only after an export that was not refused; a refusal leaves the wizard open with
        // its choices.
        close();
    }

    Schema schema_;
    ExportRequest request_;
    // Made before pages_, so the step title stands above the pages.
    QLabel& step_ = body().heading({});
    pgf& pages_ = body().pages();
    txt* source_;
    // Optional because the lists need a panel that exists only once their page is added; the
    // constructor fills both before they are used.
    std::optional<FieldLists> fields_;
    std::optional<FieldLists> sort_;
    std::vector<TestRow> tests_;
    opt* exact_;
    cbo* kind_;
    cbo* delimiter_;
    txt* target_;
    cmd* back_;
    cmd* next_;
    cmd* finish_;
};

/// The rows that the conditions let through, before they are exported.
class xportpre : public frm {
public:
    explicit xportpre(const Cursor& rows) : frm({.caption = "Preview", .modal = true})
    {
        setWindowFlag(Qt::WindowStaysOnTopHint);
        // The heading is the field name in capitals, while the name as it stands in the schema
        // picks the column's data.
        for (const Field& field : rows.schema().fields()) grid_.column(field.qname().toUpper(), field.qname());
        grid_.setRows(rows);
        addCloseButton();
    }

private:
    Grid& grid_ = body().grid("Rows");
};

const FormClass<xportwiz> wizard{"xportwiz"};
// preview() opens this form by the same name and hands it a Cursor, so name and argument type must
// change in both places.
const FormClass<xportpre, Cursor> preview{"xportpre"};

}  // namespace
}  // namespace talvo
