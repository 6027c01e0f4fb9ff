// A list of a cursor's rows under declared columns. Only the rows in view are ever formatted.
//
//     Grid& list = body().grid("Invoices");
//     list.check("Charge", chrg);
//     list.column("Invoice", tran::docnum);
//     list.column("Balance", [](const Record& row) { return balanceOf(row); });
//     list.onActivate = [this] { edit(); };
//     list.setRows(invoices.getViewDetail(filter.createExpr()));
//
// A click on a title sorts, a second one the other way; a typed character finds the next row that begins with it.
#pragma once

#include "data/cursor.h"
#include "ui/controls/control.h"

#include <QTableView>

#include <deque>

namespace talvo {

class GridColumn {
public:
    /// In characters. Left alone, it follows the contents.
    GridColumn& width(int characters) { return width_ = characters, *this; }
    /// Takes the room that is left over. Left alone, the widest text column does.
    GridColumn& stretch() { return stretches_ = true, *this; }
    GridColumn& places(int decimals) { return places_ = decimals, *this; }
    GridColumn& blankZero() { return blankZero_ = true, *this; }
    GridColumn& centered() { return centered_ = true, *this; }
    /// The order of the first click on its title, in place of the column's own.
    GridColumn& sortBy(std::vector<SortKey> order) { return order_ = std::move(order), *this; }
    /// Sorts by the column and then by `ties`, which a second click does not reverse.
    GridColumn& thenBy(const std::vector<SortKey>& ties) { return ties_ = ties, *this; }
    GridColumn& unsorted() { return sortBy({}); }

private:
    friend class Grid;
    friend class GridModel;

    QString title_;
    QString field_;
    std::function<Value(const Record&)> compute_;
    std::vector<SortKey> order_;
    std::vector<SortKey> ties_;
    std::optional<int> places_;
    Control* editor_ = nullptr;
    int width_ = 0;
    int declaredWidth_ = 0;
    int measured_ = 0;  // In pixels.
    bool declaredNumeric_ = false;
    bool shown_ = true;
    bool stretches_ = false;
    bool blankZero_ = false;
    bool centered_ = false;
    bool checkable_ = false;
};

class GridModel;

class Grid : public QTableView {
public:
    /// How far a cell's text stands in from either border, so that an amount and the date after it read apart.
    static constexpr int cellMargin = 6;

    explicit Grid(frm& form);

    GridColumn& column(const QString& title, const AnyColumn& column);
    GridColumn& column(const QString& title, const QString& field);
    GridColumn& column(const QString& title, std::function<Value(const Record&)> compute);
    /// A logical or "Y"/"N" column that a click or the space bar ticks.
    GridColumn& check(const QString& title, const AnyColumn& column);
    /// A column whose cells are typed into, through the control that this answers.
    template <class T, class... Arguments>
    T& editable(const QString& title, const AnyColumn& column, Arguments&&... arguments)
    {
        auto* editor = new T(form_, std::forward<Arguments>(arguments)...);
        addEditable(title, column, editor);
        return *editor;
    }
    void showColumn(const QString& title, bool shown);
    void clearColumns();

    /// Shows `rows`, with the first one current.
    void setRows(Cursor rows);
    /// After changing them, call `rowsChanged`.
    Cursor& rows() { return rows_; }
    const Cursor& rows() const { return rows_; }
    /// Shows the rows as they are now, and keeps the position.
    void rowsChanged();

    /// From 0; -1 when there are no rows.
    int currentRow() const { return currentIndex().row(); }
    void setCurrentRow(int row);
    /// Makes the first row that meets `wanted` the current one; stays put when there is none.
    void goTo(const Condition& wanted);
    /// Null when there are no rows.
    Record* current();

    void sortMe(int column);
    /// Of the last sort; empty before the first.
    const std::vector<SortKey>& cCurrentOrder() const { return order_; }
    /// Shows `text` in place of any rows until `setRows`.
    void cover(const QString& text);
    /// The height that it asks for, in rows.
    void setVisibleRows(int rows);
    /// An entry of the shortcut menu; an empty caption is a separator.
    void addMenuItem(const QString& caption, std::function<void()> action, std::function<bool()> enabled = {});

    bool bCanSort = true;
    /// An invalid colour is the usual one.
    std::function<QColor(const Record&)> rowColor;
    /// The same for the background.
    std::function<QColor(const Record&)> rowShade;
    /// Enter or a double click on a row.
    std::function<void()> onActivate;
    /// Another row has become the current one.
    std::function<void()> onMove;
    std::function<void()> onDeleteKey;
    std::function<void()> onAfterSort;
    /// Whether the user may tick or type into this row.
    std::function<bool(const Record&)> canEdit;
    /// The user ticked or typed into `row`; this may change it further.
    std::function<void(Record& row)> onEdited;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridModel;

    struct MenuItem {
        QString caption;
        std::function<void()> action;
        std::function<bool()> enabled;
    };

    GridColumn& addColumn(const QString& title);
    void addEditable(const QString& title, const AnyColumn& column, Control* editor);
    void showRows(int current);
    void measureColumns();
    int naturalWidth(int column) const;
    void spreadColumns();
    /// Takes up to `wanted` pixels from the columns of an empty grid; gives what it took.
    int yieldRoom(std::vector<int>& widths, int wanted) const;
    void findInitial(QChar initial);
    bool mayEdit(const QModelIndex& cell) const;
    bool toggle(const QModelIndex& cell);
    bool openEditor();
    void closeCellEditor();
    bool editorKey(const QKeyEvent& key);
    void store(int row, int column, const Value& value);

    frm& form_;
    GridModel* model_;
    Cursor rows_;
    std::deque<GridColumn> columns_;
    std::vector<MenuItem> menu_;
    std::vector<SortKey> order_;
    QString cover_;
    int editedRow_ = -1;
    int editedColumn_ = 0;
    int visibleRows_ = 10;
    bool quiet_ = false;
};

}  // namespace talvo
