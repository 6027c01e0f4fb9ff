/*
 * Shows the records of a cursor as a table and lets single cells be ticked or edited in place.
 * Each column carries its own source, width and sort order; the rows live in rows_, and the model
 * is reset whenever rows or columns change. A cell is edited by a Control laid over it: openEditor
 * fills and places it, its listener writes an accepted value through store(), and closeCellEditor
 * hides it. editedRow_ is -1 while none is open, so code that replaces or reorders the rows closes
 * the editor first. Column widths are measured from the rows, then spread over the viewport.
 */
#include "ui/controls/grid.h"

#include "catalogue/codes.h"
#include "ui/app/error_manager.h"
#include "ui/controls/captions.h"
#include "ui/controls/grid_model.h"
#include "ui/forms/frm.h"

namespace talvo {
namespace {

// A sample size, not a limit: measureColumns steps by rows / 60, so 6000 rows are read at every
// 100th, while 119 rows are still all read.
constexpr int measuredRows = 60;
constexpr int widestMeasured = 40;
constexpr int cellPadding = 2 * Grid::cellMargin + 4;

void run(const std::function<void()>& handler)
{
    if (handler) guarded(handler);
}

/// The least that a column may have: room for its title.
int titledWidth(const QFontMetrics& metrics, const QString& title)
{
    return metrics.horizontalAdvance(title) + metrics.horizontalAdvance('0') + cellPadding;
}

bool isPrintable(const QKeyEvent& key)
{
    return !key.text().isEmpty() && key.text().at(0).isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

Grid::Grid(frm& form) : form_(form), model_(new GridModel(*this))
{
    setModel(model_);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // The view's own editing stays off, because openEditor decides when a cell is edited and with
    // which control.
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([&] { sortMe(column); }); });
}

GridColumn& Grid::column(const QString& title, const AnyColumn& column)
{
    GridColumn& added = this->column(title, column.qname());
    added.declaredNumeric_ = Field(column).isNumber();
    // A date takes ten characters on the screen, whatever width its column declares.
    added.declaredWidth_ = column.type == FieldType::Date ? 10 : column.width;
    return added;
}

GridColumn& Grid::column(const QString& title, const QString& field)
{
    GridColumn& added = addColumn(title);
    added.field_ = field;
    // A column with a field sorts by it from the start. A computed one has no order until sortBy
    // gives it one, and sortMe then says so.
    return added.sortBy({field});
}

GridColumn& Grid::column(const QString& title, std::function<Value(const Record&)> compute)
{
    GridColumn& added = addColumn(title);
    added.compute_ = std::move(compute);
    return added;
}

GridColumn& Grid::check(const QString& title, const AnyColumn& column)
{
    GridColumn& added = this->column(title, column);
    added.checkable_ = true;
    return added;
}

void Grid::showColumn(const QString& title, bool shown)
{
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (columns_[column].title_ == title) columns_[column].shown_ = shown;
    }
    spreadColumns();
}

void Grid::clearColumns()
{
    // Must come before the columns go, since closing looks up the editor in columns_.
    closeCellEditor();
    columns_.clear();
    rows_ = {};
    rowsChanged();
}

void Grid::setRows(Cursor rows)
{
    closeCellEditor();
    rows_ = std::move(rows);
    cover_.clear();
    order_.clear();
    // The new rows come in the cursor's own order, so the mark of an earlier sort no longer holds.
    horizontalHeader()->setSortIndicatorShown(false);
    showRows(0);
    measureColumns();
    // showRows is quiet, so the move is reported here, once, even when the current row was 0
    // before or there are no rows.
    run(onMove);
}

void Grid::rowsChanged()
{
    const int row = currentRow();
    const int top = verticalScrollBar()->value();
    showRows(row);
    verticalScrollBar()->setValue(top);
    // Small sets are measured again after each change; a larger one keeps its widths until the
    // next setRows.
    if (rows_.size() <= measuredRows) measureColumns();
    // If the last of five rows was current and is gone, row 4 becomes row 3 and the move is
    // reported.
    if (currentRow() != row) run(onMove);
}

void Grid::showRows(int current)
{
    // Resetting the model and choosing the cell again would otherwise call onMove for moves that
    // the user did not make; callers report the move themselves.
    const QScopedValueRollback quiet(quiet_, true);
    const int column = currentIndex().column();
    model_->reset();
    // The reset loses the current cell, hence the column read beforehand. The inner max keeps the
    // upper bound at 0 without rows, as std::clamp needs a range that is not reversed.
    setCurrentIndex(model_->index(std::clamp(current, 0, std::max(rows_.size() - 1, 0)), std::max(column, 0)));
}

void Grid::setCurrentRow(int row)
{
    setCurrentIndex(model_->index(std::min(row, rows_.size() - 1), std::max(currentIndex().column(), 0)));
}

void Grid::goTo(const Condition& wanted)
{
    if (rows_.empty()) return;
    // The match is a pointer into the rows, so its distance from the first one is the row number.
    // Without a match the current row stays.
    if (const Record* found = rows_.find(wanted)) setCurrentRow(static_cast<int>(found - &rows_[0]));
}

Record* Grid::current()
{
    return currentRow() >= 0 && currentRow() < rows_.size() ? &rows_[currentRow()] : nullptr;
}

void Grid::sortMe(int column)
{
    // An entry still being typed is finished first, and a refused one stops the sort. Once the
    // rows are reordered, its row number would mean another record.
    if (!bCanSort || rows_.empty() || !form_.leaveField()) return;
    closeCellEditor();
    std::vector<SortKey>& order = columns_.at(column).order_;
    if (order.empty()) return form_.dialogs().inform("No sorting is done on this column.");

    order_ = order;
    std::ranges::copy(columns_[column].ties_, std::back_inserter(order_));
    rows_.sortBy(order_);
    // Turned round for the next click, after order_ has taken its copy: the first click on an
    // ascending column sorts ascending, the second descending. The ties are not turned, and the
    // header's arrow below goes by the copy.
    for (SortKey& key : order) key.descending = !key.descending;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order_.front().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    showRows(0);
    setCurrentIndex(model_->index(0, column));
    if (onAfterSort) onAfterSort();
    // Row 0 is already current after showRows, so choosing the clicked column in it reports
    // nothing by itself.
    if (onMove) onMove();
}

void Grid::cover(const QString& text)
{
    rows_.clear();
    rowsChanged();
    // Painted across the grid for as long as it has no rows; setRows takes it away.
    cover_ = text;
}

void Grid::setVisibleRows(int rows)
{
    visibleRows_ = rows;
    updateGeometry();
}

void Grid::addMenuItem(const QString& caption, std::function<void()> action, std::function<bool()> enabled)
{
    menu_.push_back({caption, std::move(action), std::move(enabled)});
}

QSize Grid::sizeHint() const
{
    constexpr int widest = 1100;
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < model_->columnCount(); ++column) width += naturalWidth(column);
    return {std::min(width, widest), 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                                         visibleRows_ * verticalHeader()->defaultSectionSize()};
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Home || key == Qt::Key_End) return setCurrentRow(key == Qt::Key_Home ? 0 : rows_.size() - 1);
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
        // A row that has no use for Enter leaves it to the dialog's default button.
        if (current() && openEditor()) return;
        if (key == Qt::Key_F2) return;
        if (current() && onActivate)
            run(onActivate);
        else
            form_.pressDefault();
    } else if (key == Qt::Key_Delete && onDeleteKey) {
        if (current()) run(onDeleteKey);
    } else if (key == Qt::Key_Space) {
        const auto box = std::ranges::find(columns_, true, &GridColumn::checkable_);
        // Space ticks the current cell or, failing that, the row's first checkable column. If no
        // column is checkable, the position is one past the last, which gives no valid cell, and
        // toggle refuses it.
        if (!toggle(currentIndex())) toggle(currentIndex().siblingAtColumn(static_cast<int>(box - columns_.begin())));
    } else if (!isPrintable(*event)) {
        QTableView::keyPressEvent(event);
    } else if (openEditor()) {
        // The key that opened the editor is passed on to it, so the first character typed is not
        // lost.
        QCoreApplication::sendEvent(columns_[editedColumn_].editor_->editor(), event);
    } else if (current()) {
        guarded([&] { findInitial(event->text().at(0)); });
    }
}

void Grid::mousePressEvent(QMouseEvent* event)
{
    // The base class moves the current cell first, and openEditor works on that one.
    QTableView::mousePressEvent(event);
    const QModelIndex cell = indexAt(event->pos());
    if (event->button() == Qt::LeftButton && cell.isValid() && !toggle(cell)) openEditor();
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex cell = indexAt(event->pos());
    if (!cell.isValid() || event->button() != Qt::LeftButton) return;
    // The base class is not called here, so the cell is made current by hand. A tick box takes the
    // second click as another toggle, and onActivate is left for cells that neither tick nor open.
    setCurrentIndex(cell);
    if (!toggle(cell) && !openEditor()) run(onActivate);
}

void Grid::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    std::map<const QAction*, std::function<void()>> actions;
    guarded([&] {
        for (const MenuItem& item : menu_) {
            QAction* entry = item.caption.isEmpty() ? menu.addSeparator() : menu.addAction(markedCaption(item.caption));
            entry->setEnabled(!item.enabled || item.enabled());
            actions[entry] = item.action;
        }
    });
    // A menu closed without a choice returns null; the map then yields an empty function, which
    // run() skips.
    if (!menu.isEmpty()) run(actions[menu.exec(event->globalPos())]);
}

void Grid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!rows_.empty() || cover_.isEmpty()) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect(), Qt::AlignCenter, cover_);
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    spreadColumns();
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Moving sideways within a row is no move for onMove, which is about records.
    if (!quiet_ && current.row() != previous.row()) run(onMove);
}

GridColumn& Grid::addColumn(const QString& title)
{
    GridColumn& added = columns_.emplace_back();
    added.title_ = title;
    model_->reset();
    return added;
}

void Grid::measureColumns()
{
    const int stride = std::max(1, rows_.size() / measuredRows);
    for (int column = 0; column < model_->columnCount(); ++column) {
        int width = 0;
        for (int row = 0; row < rows_.size(); row += stride) {
            width = std::max(width, fontMetrics().horizontalAdvance(model_->textAt(row, column)));
        }
        columns_[column].measured_ = width;
    }
    spreadColumns();
}

int Grid::naturalWidth(int column) const
{
    const GridColumn& declared = columns_[column];
    if (!declared.shown_) return 0;
    const int digit = fontMetrics().horizontalAdvance('0');
    // An amount must never be cut, so a number's column allows for larger ones than those that were measured.
    constexpr int roomForAmounts = 12;
    constexpr int roomForTexts = 20;
    const bool numeric = model_->isNumeric(column);
    // With digits 7 pixels wide, measured texts count up to 280. A number column declared 14 wide
    // gets at least 84, and a text column declared 30 wide gets 140 while there are no rows. A
    // width that was asked for replaces all this, but padding and title still apply.
    int width = std::min(declared.measured_, widestMeasured * digit);
    if (numeric || rows_.empty()) {
        width = std::max(width, std::min(declared.declaredWidth_, numeric ? roomForAmounts : roomForTexts) * digit);
    }
    if (declared.width_ > 0) width = declared.width_ * digit;
    return std::max(width + cellPadding, titledWidth(fontMetrics(), declared.title_));
}

void Grid::spreadColumns()
{
    std::vector<int> widths;
    int elastic = -1;
    // Ranks the columns for the one that takes up the slack: marked as stretching, then shown,
    // then not numeric, then widest. On a tie the first one stays.
    const auto claim = [&](int column) {
        return std::tuple(columns_[column].stretches_, columns_[column].shown_, !model_->isNumeric(column),
                          widths[column]);
    };
    for (int column = 0; column < model_->columnCount(); ++column) {
        widths.push_back(naturalWidth(column));
        if (elastic < 0 || claim(column) > claim(elastic)) elastic = column;
    }
    if (elastic < 0) return;
    int spare = viewport()->width() - std::accumulate(widths.begin(), widths.end(), 0);
    if (spare < 0 && rows_.empty()) spare += yieldRoom(widths, -spare);
    // It may give up a third of its width to spare the others a scroll bar, but never its title; where that would
    // not spare them one, it keeps its width and is scrolled to like the others.
    const int titled = titledWidth(fontMetrics(), columns_[elastic].title_);
    const bool spares = spare >= 0 || (!model_->isNumeric(elastic) && spare >= -widths[elastic] / 3);
    // A text column of 300 that is 90 short shrinks to 210, or to its title if that is wider. At
    // 120 short, more than a third, it stays at 300. The min leaves a hidden column, whose width
    // is 0, from being raised to its title.
    widths[elastic] = std::max(widths[elastic] + (spares ? spare : 0), std::min(titled, widths[elastic]));
    for (int column = 0; column < model_->columnCount(); ++column) {
        setColumnHidden(column, !columns_[column].shown_);
        setColumnWidth(column, widths[column]);
    }
}

int Grid::yieldRoom(std::vector<int>& widths, int wanted) const
{
    // Without rows, the room of a text column is kept only for what may come, and nothing is cut by taking it back.
    // Each gives up a share of what it has beyond its title, in proportion to it; a width that was asked for stays.
    std::vector<int> room(widths.size());
    for (int column = 0; column < model_->columnCount(); ++column) {
        const GridColumn& declared = columns_[column];
        if (declared.shown_ && declared.width_ == 0 && !model_->isNumeric(column))
            room[column] = std::max(0, widths[column] - titledWidth(fontMetrics(), declared.title_));
    }
    const qint64 total = std::accumulate(room.begin(), room.end(), qint64{0});
    // Nothing to give, and nothing to divide by below.
    if (total == 0) return 0;
    const qint64 given = std::min<qint64>(wanted, total);
    qint64 before = 0;
    for (std::size_t column = 0; column < room.size(); ++column) {
        // By the running sums, so that the shares add up to what is given.
        const qint64 after = before + room[column];
        // Rooms of 10, 10 and 10 asked for 20 give 6, 7 and 7. Rounding each share down by itself
        // would give 6 three times and leave 2 pixels missing.
        widths[column] -= static_cast<int>(after * given / total - before * given / total);
        before = after;
    }
    return static_cast<int>(given);
}

void Grid::findInitial(QChar initial)
{
    const int column = currentIndex().column();
    // Starts below the current row, so pressing the same letter again goes on to the next match.
    // It does not wrap round to the top.
    for (int row = currentRow() + 1; row < rows_.size(); ++row) {
        if (model_->textAt(row, column).startsWith(initial, Qt::CaseInsensitive)) return setCurrentRow(row);
    }
    form_.dialogs().show({"Value not found"});
}

bool Grid::mayEdit(const QModelIndex& cell) const
{
    return cell.isValid() && (!canEdit || canEdit(rows_[cell.row()]));
}

bool Grid::toggle(const QModelIndex& cell)
{
    if (!mayEdit(cell) || !columns_[cell.column()].checkable_) return false;
    const bool ticked = !model_->isTicked(cell.row(), cell.column());
    const Field& field = rows_.schema().at(columns_[cell.column()].field_);
    // The tick is written in the field's own kind: a flag text, 1 or 0, or a truth value.
    const Value value = field.isText() ? Value(flag::of(ticked)) : field.isNumber() ? Value(ticked ? 1 : 0) : ticked;
    guarded([&] { store(cell.row(), cell.column(), value); });
    // True means that the click or key was used, so the callers neither open an editor nor
    // activate the row.
    return true;
}

void Grid::store(int row, int column, const Value& value)
{
    rows_[row].setValue(columns_[column].field_, value);
    if (onEdited) onEdited(rows_[row]);
    // A repaint is enough for one changed value, and unlike a reset it keeps the current cell and
    // the scroll position.
    viewport()->update();
}

void Grid::addEditable(const QString& title, const AnyColumn& column, Control* editor)
{
    this->column(title, column).editor_ = editor;
    // Inside the viewport, so that visualRect() gives its position directly.
    editor->setParent(viewport());
    editor->setLabel(title);
    editor->setAutoFillBackground(true);
    editor->fit(column);
    editor->hide();
    // Qt asks the filter installed last first, so the grid sees Enter, Tab and the arrows before
    // the control's own filter would move the focus to another field.
    editor->editor()->installEventFilter(this);
    editor->listeners_.emplace_back([this, editor] {
        // Runs when the control accepts an entry. With no cell open there is no row to write to.
        if (editedRow_ >= 0) store(editedRow_, editedColumn_, editor->value());
        if (!editor->isAncestorOf(form_.focusWidget())) closeCellEditor();
    });
}

bool Grid::openEditor()
{
    const QModelIndex cell = currentIndex();
    if (!mayEdit(cell) || !columns_[cell.column()].editor_) return false;
    closeCellEditor();
    editedRow_ = cell.row();
    editedColumn_ = cell.column();
    Control& editor = *columns_[editedColumn_].editor_;
    guarded([&] { editor.set_value(model_->valueAt(editedRow_, editedColumn_)); });
    // Lifts any fixed width that the control gave its editor, such as that of a date box, so that
    // it fills the cell.
    editor.editor()->setMinimumWidth(0);
    editor.editor()->setMaximumWidth(QWIDGETSIZE_MAX);
    editor.editor()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    editor.setGeometry(visualRect(cell));
    editor.show();
    editor.mySetFocus();
    return true;
}

void Grid::closeCellEditor()
{
    // The row is cleared before anything else: the focus changes below come back through
    // eventFilter, which must then find no open editor.
    if (std::exchange(editedRow_, -1) < 0) return;
    Control& editor = *columns_[editedColumn_].editor_;
    // Drops an entry that was not accepted; the row keeps its value.
    editor.pending_ = false;
    // Taken back before hiding, because Qt would otherwise pass the focus of a hidden widget on to
    // another one.
    if (editor.isAncestorOf(form_.focusWidget())) setFocus();
    editor.hide();
}

/// Watches the editor of a cell.
bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    const Control* editor = editedRow_ < 0 ? nullptr : columns_[editedColumn_].editor_;
    if (!editor || watched != editor->editor()) return QTableView::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        bool used = true;
        guarded([&] { used = editorKey(*static_cast<QKeyEvent*>(event)); });
        return used;
    }
    // A pending entry stays open when the focus goes, since closing would discard it. Focus on
    // another part of the control, such as its button, does not count as leaving.
    if (event->type() == QEvent::FocusOut && !editor->isPending() && !editor->isAncestorOf(form_.focusWidget())) {
        closeCellEditor();
    }
    return false;
}

bool Grid::editorKey(const QKeyEvent& key)
{
    // Left to the control, which may have a use for it, as a date field has for Alt+Down.
    if (key.modifiers() & Qt::AltModifier) return false;
    int rows = 0;
    int columns = 0;
    switch (key.key()) {
    case Qt::Key_Escape: closeCellEditor(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: rows = 1; break;
    case Qt::Key_Up: rows = -1; break;
    case Qt::Key_Tab: columns = 1; break;
    case Qt::Key_Backtab: columns = -1; break;
    default: return false;
    }
    // Worked out before leaveField(), because accepting the entry can close the editor and set
    // editedRow_ to -1.
    const QModelIndex next = model_->index(editedRow_ + rows, editedColumn_ + columns);
    // A refused entry stays open, and the key counts as used.
    if (!form_.leaveField()) return true;
    closeCellEditor();
    // The index is made anew, as a handler may have reset the model meanwhile. Past the last row
    // or column there is no next cell and the current one stays. The next cell is only made
    // current; its editor opens with the next key or click.
    if (next.isValid()) setCurrentIndex(model_->index(next.row(), next.column()));
    return true;
}

}  // namespace talvo
