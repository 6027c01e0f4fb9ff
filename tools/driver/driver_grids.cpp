// Grids and lists.
#include "tools/driver/driver.h"
#include "tools/driver/sight.h"

#include <QtWidgets>

namespace talvo {

// Without a name, an open popup is searched instead of the front window, so a dropped-down list
// wins over the grids beneath it. Where several grids are in view, the first in the order of
// visibleWidgets is taken.
QAbstractItemView& Driver::findGrid(const QString& name)
{
    QWidget& front = window();
    if (!name.isEmpty()) {
        // A field may be a wrapper whose focus proxy is the view, so both this test and the cast
        // below go through editorOf. The cast relies on find returning only what the test accepts.
        const auto isGrid = [](QWidget& widget) { return qobject_cast<QAbstractItemView*>(&sight::editorOf(widget)); };
        return static_cast<QAbstractItemView&>(sight::editorOf(find(name, isGrid)));
    }
    QWidget* droppedList = QApplication::activePopupWidget();
    const std::vector<QAbstractItemView*> grids = sight::gridsOf(droppedList ? *droppedList : front);
    if (grids.empty()) fail("There is no grid in view.");
    return *grids.front();
}

/// Without a `column`, the first cell of the row that a click does not tick.
QModelIndex Driver::findCell(QAbstractItemView& grid, int row, const QString& column)
{
    if (row < 0 || row >= grid.model()->rowCount()) fail(QString("The grid has no row %1.").arg(row));
    for (const auto& [title, number] : sight::columnsOf(grid)) {
        const QModelIndex cell = grid.model()->index(row, number);
        // A view that is not a table has one column with a null title. Its item counts as a cell
        // even when it ticks, or a check list would have none to offer.
        const bool ticks = cell.data(Qt::CheckStateRole).isValid() && !title.isNull();
        // With a ticking column "Paid" before "Vendor", an empty name gives the "Vendor" cell, and
        // "paid" gives the "Paid" cell.
        if (column.isEmpty() ? !ticks : title.compare(column, Qt::CaseInsensitive) == 0) return cell;
    }
    fail("The grid has no column \"" + column + "\".");
}

void Driver::clickItem(QAbstractItemView& view, const QModelIndex& item, int times)
{
    if (!view.isEnabled()) fail("The grid is disabled.");
    // Scrolling comes before measuring, because visualRect is relative to the viewport and moves
    // with it.
    step([&] { view.scrollTo(item); });
    // Clipping keeps the click in view: a cell 400 wide at x 350 in a viewport 500 wide is clicked
    // at 424, not at 549.
    const QRect box = view.visualRect(item).intersected(view.viewport()->rect());
    const bool isListTick = qobject_cast<QListView*>(&view) && item.data(Qt::CheckStateRole).isValid();
    click(*view.viewport(), isListTick ? QPoint(box.left() + 8, box.center().y()) : box.center(), times);
}

int Driver::rowCount(const QString& grid)
{
    return findGrid(grid).model()->rowCount();
}

int Driver::currentRow(const QString& grid)
{
    // Gives -1 when no cell is current.
    return findGrid(grid).currentIndex().row();
}

QString Driver::cell(int row, const QString& column, const QString& grid)
{
    QAbstractItemView& view = findGrid(grid);
    return sight::cellText(view, row, findCell(view, row, column).column());
}

QStringList Driver::column(const QString& title, const QString& grid)
{
    QAbstractItemView& view = findGrid(grid);
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        texts << sight::cellText(view, row, findCell(view, row, title).column());
    return texts;
}

int Driver::findRow(const QString& text, const QString& grid)
{
    const QAbstractItemView& view = findGrid(grid);
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        // The whole cell must match as cellText writes it: "Acme" finds neither "Acme Ltd" nor a
        // ticked "[x] Acme". Of equal rows the first wins.
        if (sight::rowTexts(view, row).contains(text)) return row;
    }
    fail("No row has a cell \"" + text + "\".");
}

void Driver::selectRow(int row, const QString& grid)
{
    clickCell(row, {}, grid);
}

void Driver::doubleClickRow(int row, const QString& grid)
{
    QAbstractItemView& view = findGrid(grid);
    clickItem(view, findCell(view, row, {}), 2);
}

void Driver::clickCell(int row, const QString& column, const QString& grid)
{
    QAbstractItemView& view = findGrid(grid);
    clickItem(view, findCell(view, row, column));
}

void Driver::typeCell(int row, const QString& column, const QString& text, const QString& grid)
{
    clickCell(row, column, grid);
    typeText(text + '\n');
}

void Driver::clickTitle(const QString& column, const QString& grid)
{
    auto* table = qobject_cast<QTableView*>(&findGrid(grid));
    if (!table) fail("A list has no titles.");
    // The row serves only to locate the column. With no current cell it is -1, which becomes 0; an
    // empty grid then fails in findCell.
    const QModelIndex cell = findCell(*table, std::max(table->currentIndex().row(), 0), column);
    step([&] { table->scrollTo(cell); });
    const QHeaderView& titles = *table->horizontalHeader();
    click(*titles.viewport(), {table->visualRect(cell).center().x(), titles.height() / 2});
}

void Driver::shortcutMenu(const QString& entry, const QString& grid)
{
    QAbstractItemView& view = findGrid(grid);
    step([&view] {
        view.scrollTo(view.currentIndex());
        const QPoint at = view.visualRect(view.currentIndex()).center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &request);
    });
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) fail("The grid has no shortcut menu.");
    for (QAction* bar : popup->actions()) {
        // An entry "&Delete\tDel" answers to "Delete". A disabled one is passed over and so
        // reported like a missing one.
        if (sight::plain(bar->text()) != sight::plain(entry) || !bar->isEnabled()) continue;
        step([=] { popup->setActiveAction(bar); });
        return key("Enter");
    }
    // The menu is closed before failing, so that it does not stay open over the program.
    step([=] { popup->close(); });
    fail("The shortcut menu does not offer \"" + entry + "\" now.");
}

}  // namespace talvo
