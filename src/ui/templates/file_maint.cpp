/*
 * Runs a master file's screen, with a filtered list on one page and the current record on the
 * other. `getData` fills the list, and a move in it runs `myGo`, which copies the row to `oRecord`
 * after comparing it with the stored record. `add` and `edit` set `oSaveRecord` as the state to
 * compare with and start edit mode. `save` and `cancel` end it through `endEdit`, which goes back
 * to `myGo`. Deleting and recalling share `mark`, and reports print the list's rows, by way of a
 * conditions dialog if one is registered.
 */
#include "ui/templates/file_maint.h"

#include "books/masters/master_edit.h"
#include "books/masters/master_rows.h"
#include "ui/templates/file_notes.h"

namespace talvo {
namespace {

constexpr Column<QString> comp{"comp"};
constexpr Column<QString> notes{"notes"};
constexpr char keyNotFound[] = "Lookup Key not found.";
const QColor deletedColor(0xc0, 0, 0);

/// Turns to the inner pages that hold `field`.
void reveal(Control& field)
{
    // Climbs from the field to the window and turns each tab widget on the way. For a field on the
    // third page of a tab widget inside View/Edit, the inner one goes to index 2 and then the
    // outer one to index 1. For any other widget `pages` is null and the inner loop does not run.
    for (QWidget* outer = field.parentWidget(); outer; outer = outer->parentWidget()) {
        auto* pages = dynamic_cast<pgf*>(outer);
        for (int page = 0; pages && page < pages->count(); ++page) {
            if (pages->widget(page)->isAncestorOf(&field)) pages->setCurrentIndex(page);
        }
    }
    field.mySetFocus();
}

}  // namespace

// `filterCompany_` is made by `filter_`, which needs the panels under `pages_`. The order of
// declaration in the class, not this list, has them ready in time.
file_maint::file_maint(const MasterFileOptions& options)
    : frm_data({.caption = options.caption, .area = options.area, .layout = options.layout, .saveState = true}),
      bAddNew(options.addNew), master_(options),
      filterCompany_(filter_.exact<lookup::company>(options.company).optional())
{
    // Hidden, not removed: `getData` reads its value either way.
    if (!options.matchCase) matchCase_.hide();
    filterButtons_.gap().button("Clear Filter", [this] { filterPage_.clear(); });
    filterButtons_.button("&Get Data", [this] { getData(); });
    // If it starts out disabled, a `getData` that finds rows opens it, and so does
    // `showRecordPage`, which lets a first record be added to an empty list.
    pages_.setTabEnabled(RecordPage, options.pageAlwaysOpen);
    pages_.beforePageChange = [this](int) { return canLeavePage(); };
    pages_.onPageChange = [this](int page) {
        if (page == FilterPage) list_.setFocus();
    };
    addButtons();
    wireList();
}

void file_maint::addButtons()
{
    using enum DataButton;
    for (const DataButton move : {First, Prior, Next, Last}) addDataButton(actions_, move);
    track_ = &actions_.note("Record");
    deletedMark_ = &actions_.heading("* Deleted Record *");
    deletedMark_->setStyleSheet("color: " + deletedColor.name());
    actions_.gap();

    const auto listed = [this] { return canDoReport(); };
    addDataButton(leftButtons(), View).tip("Display File Maintenance Report").enabledWhen(listed);
    addDataButton(leftButtons(), Print).tip("Print File Maintenance Report").enabledWhen(listed);
    addDataButton(leftButtons(), File).enabledWhen(listed);

    // New must stay in front, because `endEdit` gives the focus to the first entry. `allowChanges`
    // switches everything collected here.
    changers_ = {&addDataButton(Add).caption("New"), &addDataButton(Edit).caption("Edit")};
    addDataButton(Save);
    addDataButton(Cancel);
    changers_.push_back(&addDataButton(Delete).caption("Delete"));
    changers_.push_back(&addDataButton(Recall).caption("Recall"));
    // Escape cancels the record being edited, by Cancel ahead of it, and otherwise closes the form.
    cmdClose = &addButton("Close", [this] { close(); }).tip("Close Form").cancels();
}

void file_maint::wireList()
{
    list_.setVisibleRows(12);
    // A default `QColor` is invalid, so a row that is not deleted names no colour of its own.
    list_.rowColor = [](const Record& row) { return row[view::fdeleted] ? deletedColor : QColor(); };
    list_.onActivate = [this] { edit(); };
    list_.onAfterSort = [this] { cDataCurrentOrder = list_.cCurrentOrder(); };

    const auto listed = [this] { return !bIsTableEmpty; };
    list_.addMenuItem("Add", [this] { add(); });
    list_.addMenuItem(
        "Edit", [this] { edit(); }, listed);
    list_.addMenuItem({}, {});
    // The condition holds a copy of `listed`, because the local is gone by the time the menu asks.
    list_.addMenuItem(
        "Delete", [this] { deleteRecord(); }, [=, this] { return listed() && !bIsDeleted; });
    list_.addMenuItem(
        "Recall", [this] { recall(); }, [this] { return bIsDeleted; });
    list_.addMenuItem({}, {});
    list_.addMenuItem("Print Report...", [this] { request(ReportMode::Print); });
    list_.addMenuItem("Display Report", [this] { request(ReportMode::View); });
}

cmd& file_maint::addAction(const QString& caption, std::function<void()> action)
{
    return actions_.button(caption, std::move(action));
}

cmd& file_maint::addNotesButton()
{
    return addAction("Notes", [this] { showNotes(); })
        .icon("view-pim-notes")
        .tip("Add or Edit Notes for the Scanned Document")
        .enabledWhen([this] { return !bAddMode && !bIsTableEmpty; });
}

cmd& file_maint::addHelp(Panel& panel, const QString& explanation, std::function<void()> then)
{
    // Both arguments are captured by value, as the button outlives this call. `then` is tested
    // because calling an empty `std::function` throws.
    cmd& help = panel.beside().button("?", [this, explanation, then] {
        dialogs().inform(explanation);
        if (then) then();
    });
    help.setFocusPolicy(Qt::NoFocus);
    // A square that follows the font: a height of 16 gives 22 by 22.
    help.setFixedSize(QSize(1, 1) * (fontMetrics().height() + 6));
    return help;
}

void file_maint::showNotes()
{
    QString name = oRecord[notes].trimmed();
    if (name.isEmpty()) {
        // The name is made from the table and the first and last parts of the key. When the key
        // has a single part, that part is passed twice.
        const Key key = oBizObj->keyOf(oRecord);
        name = notesFileName(oBizObj->properties().table, key.front().text(), key.back().text());
    }
    file_notes(name).showModal();
}

bool file_maint::load()
{
    if (!frm_data::load()) return false;
    // The condition matches nothing, but the cursor still brings the view's columns, from which
    // the blank record is made below. `onMove` is attached only afterwards, so that this call
    // cannot reach `myGo` before there is a blank record.
    list_.setRows(oBizObj->getViewDetail(Condition::never()));
    list_.cover("Enter Filter Criteria");
    list_.onMove = [this] { myGo(); };
    oRecord = oBlankRecord_ = Record(list_.rows().schema());
    cDataCurrentOrder = oBizObj->properties().cDefaultOrder;
    return true;
}

void file_maint::onAfterFormCreated()
{
    getData();
    // `getData` may already have begun a new record, if the file was empty and the user agreed.
    // The focus must then stay there.
    if (bEditMode) return;
    filterCompany_.mySetFocus();
    if (bAddNew) add();
}

void file_maint::refreshForm()
{
    const int row = list_.currentRow();
    const int count = list_.rows().size();
    // The first of five rows gives `bBof` alone and "Record - 1/5". Without rows `count - 1` is
    // -1, so with a current row of -1 both ends are true. The base class is called last and finds
    // these flags already set.
    bIsTableEmpty = count == 0;
    bBof = row <= 0;
    bEof = row >= count - 1;
    bIsDeleted = oRecord.has(view::fdeleted) && oRecord[view::fdeleted];
    track_->setText(bIsTableEmpty || bAddMode ? "Record" : QString("Record - %1/%2").arg(row + 1).arg(count));
    deletedMark_->setVisible(bIsDeleted);
    frm_data::refreshForm();
}

QString file_maint::getCompanyNumber() const
{
    return oRecord.has(comp) ? oRecord[comp] : QString();
}

void file_maint::keyPressEvent(QKeyEvent* event)
{
    const bool inField = std::ranges::any_of(controls(), [this](Control* c) { return c->isAncestorOf(focusWidget()); });
    // Within a field the key belongs to the text. Elsewhere it deletes the record, or does nothing
    // during an edit, on an empty list or on a record already deleted.
    if (event->key() != Qt::Key_Delete || inField) return frm_data::keyPressEvent(event);
    if (!bEditMode && !bIsTableEmpty && !bIsDeleted) guarded([this] { deleteRecord(); });
}

// The list

void file_maint::allowChanges(bool allowed)
{
    allowsChanges_ = allowed;
    for (cmd* button : changers_) button->enableIt(allowed);
}

void file_maint::getData()
{
    if (!areFieldsValid(filterPage_)) return;
    // Must be set before `createExpr` builds the condition.
    filter_.bMatchCase = matchCase_.get_value();
    const Condition listed = oBizObj->cSaveWhere;
    Cursor rows = oBizObj->getViewDetail(filter_.createExpr());
    if (rows.empty()) {
        oBizObj->cSaveWhere = listed;  // The earlier list stays, and its listing goes by this.
        dialogs().inform("No records found.");
        // An empty file is told apart from a filter that matches nothing by counting the whole
        // table.
        if (oBizObj->table().count() == 0 && dialogs().ask("File is Empty.  Input data now?")) add();
        return;
    }
    // Taken only once rows were found, so a report names the conditions of the rows still listed
    // and not those of a failed search.
    listedConditions_ = filter_.conditionsText();
    list_.setRows(std::move(rows));
    pages_.setTabEnabled(RecordPage, true);
    list_.setFocus();
    get_controlsState();
}

Move file_maint::moveBy(Step step)
{
    // In a list of five, Next from row 4 gives 5 and is refused. In an empty list `last` is -1, so
    // Top (0) and Bottom (-1) are refused as well.
    const int last = list_.rows().size() - 1;
    int row = step == Step::Top ? 0 : last;
    if (step == Step::Previous || step == Step::Next) row = list_.currentRow() + (step == Step::Next ? 1 : -1);
    if (row < 0 || row > last) return Move::Refused;
    list_.setCurrentRow(row);
    return Move::Moved;
}

/// Shows the list's current row, or the stored record if someone has changed that since it was listed.
void file_maint::myGo()
{
    // During an edit `oRecord` holds the user's input, which a move in the list must not
    // overwrite.
    if (bEditMode) return;
    const Record* row = list_.current();
    if (row) {
        const std::optional<Record> stored = oBizObj->getRecordObjectByKey(oBizObj->keyOf(*row));
        // Either a different save counter or a different deleted state makes the row out of date.
        // `takeStored` writes into the row that `row` points to, so the copy below has the new
        // values. A record no longer stored is shown as it was listed.
        if (stored && ((*stored)[save_id] != (*row)[save_id] || stored->isDeleted() != (*row)[view::fdeleted])) {
            takeStored(*stored);
        }
    }
    oRecord = row ? *row : oBlankRecord_;
    onAfterMyGo();
    refreshForm();
}

void file_maint::takeStored(const Record& stored)
{
    // The list must have a current row, as the pointer is not tested. The deleted state is set
    // separately because the view keeps it in a column of its own.
    list_.current()->assign(stored).set(view::fdeleted, stored.isDeleted());
    list_.viewport()->update();
}

// Adding and editing

void file_maint::showRecordPage()
{
    pages_.setTabEnabled(RecordPage, true);
    pages_.setCurrentIndex(RecordPage);
}

void file_maint::add()
{
    if (bEditMode || !allowsChanges_ || !onBeforeAdd()) return;
    showRecordPage();
    // The cast is unchecked: a tab widget placed on this page has to be a `pgf`.
    for (QTabWidget* inner : page_.findChildren<QTabWidget*>()) static_cast<pgf*>(inner)->setCurrentIndex(0);
    oRecord = oBlankRecord_;
    onAfterMyGo();
    enterEditMode(true);
    onAfterAdd();
    refreshForm();
    // Taken last, so that defaults filled in by `onAfterAdd` do not count as changes. A new record
    // left untouched is then dropped without a question.
    oSaveRecord = oRecord;
}

void file_maint::edit()
{
    if (bEditMode || !allowsChanges_ || bIsTableEmpty) return;
    // Brings the row up to date first, and `myGo` then copies it to `oRecord`, so the edit starts
    // from the stored values.
    if (const auto stored = oBizObj->getRecordObjectByKey(oBizObj->keyOf(oRecord))) takeStored(*stored);
    myGo();
    showRecordPage();
    // Unlike in `add`, this comes before the hooks, so what they alter in `oRecord` counts as a
    // change.
    oSaveRecord = oRecord;
    if (!onBeforeEdit()) return;
    enterEditMode(false);
    onAfterEdit();
}

bool file_maint::onHasDataChanged()
{
    return !changedFields(oSaveRecord, oRecord).empty();
}

bool file_maint::canLeavePage()
{
    if (!bEditMode) return true;
    const Answer answer =
        onHasDataChanged()
            ? dialogs().askOrCancel(R"(Changes have been made to this record.  Do you want to "Save" them?)")
            : Answer::No;
    if (answer == Answer::Yes) save();
    if (answer == Answer::No) cancel();
    // The state decides and not the answer: after Cancel, a refused save or a refused cancel, the
    // record is still being edited and the page stays.
    return !bEditMode;
}

void file_maint::endEdit()
{
    // The flags go first, because `myGo` returns at once in edit mode.
    bAddMode = bEditMode = false;
    myGo();
    // The field that had the focus is disabled now, and a form without the focus is deaf to its access keys.
    changers_.front()->setFocus();
}

void file_maint::cancel()
{
    if (!onBeforeCancel()) return;
    // Nothing has to be undone by hand: `myGo` copies the current row over `oRecord`, which also
    // drops a new record.
    endEdit();
    onAfterCancel();
}

bool file_maint::areFieldsValid(const Panel& panel)
{
    for (Control* field : controls()) {
        // `isHidden` is true only for a field hidden itself, not for one on a page that is turned
        // away, so all inner pages are checked. The first invalid field is brought to view.
        if (!panel.isAncestorOf(field) || !field->isEnabled() || field->isHidden() || field->formValid()) continue;
        reveal(*field);
        return false;
    }
    return true;
}

bool file_maint::isKeyFree()
{
    // An existing record would find its own key on file, so only additions are tested.
    if (!bAddMode || oBizObj->properties().bAutoGeneratePK || !oBizObj->isDuplicate(oBizObj->keyOf(oRecord)))
        return true;
    dialogs().warn(master_.duplicate);
    return false;
}

void file_maint::save()
{
    if (!areFieldsValid(page_) || !isKeyFree() || !onFormValid() || !formValid()) {
        return dialogs().inform("Form is missing one or more fields and cannot be saved with Invalid Data.");
    }
    if (!onBeforeSave()) return;

    const auto alongWith = [this](const Record& stored) { onSave(stored); };
    const MasterSave saved =
        bAddMode ? addMaster(*oBizObj, oRecord, alongWith) : saveMaster(*oBizObj, oSaveRecord, oRecord, alongWith);
    // Each outcome but `Saved` returns before `endEdit`, so the form stays in edit mode with the
    // input intact.
    switch (saved.outcome) {
    case MasterSave::Saved: break;
    case MasterSave::Refused: return;
    case MasterSave::Duplicate: return dialogs().warn(master_.duplicate);
    case MasterSave::Gone: return dialogs().inform(keyNotFound);
    case MasterSave::Modified: dialogs().show({"Record has been modified"}); return;
    }

    // Copied before `endEdit` clears `bAddMode`, for `onAfterSave` to read.
    bWasAddMode = bAddMode;
    if (bAddMode) {
        // With seven rows listed, the new one becomes row 7 and the current one. Edit mode is
        // still on, so this move does not disturb `oRecord`.
        list_.rows().append(oRecord);
        list_.rowsChanged();
        list_.setCurrentRow(list_.rows().size() - 1);
    }
    // Has to precede `endEdit`, whose `myGo` fills `oRecord` from this row.
    takeStored(saved.stored);
    endEdit();
    oTaskManager().setNeedToRequery(true);
    requeryCombox();
    onAfterSave();
}

// Deleting and recalling

void file_maint::deleteRecord()
{
    if (!allowsChanges_) return;
    const Message question{"Are you sure you want to delete this record?", Icon::Stop, Buttons::YesNo};
    // Only the list page asks; on the record page the deletion goes ahead at once.
    if (pages_.currentIndex() == FilterPage && dialogs().show(question) != Answer::Yes) return;
    mark(true);
}

void file_maint::recall()
{
    mark(false);
}

void file_maint::mark(bool deleted)
{
    const Key key = oBizObj->keyOf(oRecord);
    // `isDuplicate` serves here to tell whether the key is still on file.
    if (!oBizObj->isDuplicate(key)) return dialogs().inform(keyNotFound);
    if (!(deleted ? onBeforeDelete() : onBeforeRecall())) return;
    std::vector<Dependents> wanted;
    // All questions come before the transaction, so that it is never open while the user thinks.
    for (Dependents& rows : dependents(deleted)) {
        if (dialogs().ask(rows.question)) wanted.push_back(std::move(rows));
    }

    QStringList results;
    Transaction marking{session()};
    if (!oBizObj->editRecord(key)) throw Error(keyNotFound);
    if (!(deleted ? oBizObj->deleteRecord() : oBizObj->recall())) return;
    // Three rows marked give the `done` text, none gives `noneFound`. The texts are kept until
    // after the commit.
    for (const Dependents& rows : wanted) results << (rows.mark() > 0 ? rows.done : rows.noneFound);
    marking.commit();

    // The stored deleted state now differs from the row's, so this also updates the list.
    myGo();
    for (const QString& result : results) dialogs().inform(result);
    deleted ? onAfterDelete() : onAfterRecall();
}

// The listing

bool file_maint::onBeforeReportIt()
{
    if (!makeConditions_) return true;
    // The dialog is kept after it has run, since `onGetReportCursor` reads the answers from it.
    conditions_ = makeConditions_();
    if (conditions_->run()) return true;
    conditions_.reset();
    return false;
}

Cursor file_maint::onGetReportCursor(ReportManager& manager)
{
    // Drops the dialog on every way out, exceptions included, but not before `gather_` has used
    // it.
    const auto done = qScopeGuard([this] { conditions_.reset(); });
    if (conditions_) {
        conditions_->setVariables(manager);
        if (const QString layout = conditions_->layoutName(); !layout.isEmpty()) cReportName = layout;
        // Set before `gather_` runs, which may read the order. An empty layout name or order
        // leaves the present one in force.
        if (const std::vector<SortKey> order = conditions_->order(); !order.empty()) cDataCurrentOrder = order;
    }
    return gather_ ? gather_(list_.rows()) : list_.rows();
}

}  // namespace talvo
