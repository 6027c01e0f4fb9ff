/*
 * Turns live widgets into the names and texts that a person would read, and finds widgets by those
 * names. Searches, descriptions and the list of grids start from a recursive walk of a window's
 * visible children, and names are compared after their access marks and endings are stripped.
 * Focus proxies are followed to the widget that takes the keys, so that a label, its field and the
 * inner editor count as one. The check for clipped text measures captions, cells and headings with
 * their own fonts against the room that they have.
 */
#include "tools/driver/sight.h"

#include "ui/app/application.h"
#include "ui/app/form_window.h"
#include "ui/app/main_window.h"

#include <QtWidgets>

namespace talvo::sight {
namespace {

// Limits both the description and the search for clipped cells. A grid of 500 rows is still
// described as having 500, but only the first 12 are written out.
constexpr int describedRows = 12;

template <class T>
bool is(const QWidget* widget)
{
    return qobject_cast<const T*>(widget) != nullptr;
}

/// In the order of their making, which is the reading order.
std::vector<QWidget*> visibleWidgets(QWidget& window)
{
    std::vector<QWidget*> widgets;
    for (QObject* child : window.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A child that is a window, such as a dialog, is left to be looked at by itself. A hidden
        // widget takes everything inside it out of the walk.
        if (!widget || widget->isWindow() || !widget->isVisible()) continue;
        widgets.push_back(widget);
        std::ranges::copy(visibleWidgets(*widget), std::back_inserter(widgets));
    }
    return widgets;
}

bool isInput(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    // The line edit inside a combo box or spin box is part of that field. Counting it too would
    // describe one field twice.
    if (is<QComboBox>(parent) || is<QAbstractSpinBox>(parent)) return false;
    return is<QLineEdit>(widget) || is<QComboBox>(widget) || is<QAbstractSpinBox>(widget) ||
           is<QPlainTextEdit>(widget) || is<QTextEdit>(widget) || is<QAbstractButton>(widget);
}

QString describeGrid(const QAbstractItemView& grid)
{
    QStringList titles;
    for (const auto& [title, column] : columnsOf(grid)) titles << title;
    const int rows = grid.model()->rowCount();
    QString text = QString("grid \"%1\" of %2 rows: %3").arg(grid.accessibleName()).arg(rows).arg(titles.join(" | "));
    for (int row = 0; row < std::min(rows, describedRows); ++row) text += "\n    " + rowTexts(grid, row).join(" | ");
    return text;
}

QString describeWidget(QWidget& widget)
{
    // A label with a buddy is left out, because the field's own line already begins with that
    // name.
    if (const auto* label = qobject_cast<QLabel*>(&widget)) return label->buddy() ? QString() : label->text();
    if (const auto* group = qobject_cast<QGroupBox*>(&widget)) return plain(group->title());
    if (const auto* tabs = qobject_cast<QTabBar*>(&widget)) return "page " + plain(tabs->tabText(tabs->currentIndex()));
    if (!isInput(&widget)) return {};
    const auto* button = qobject_cast<QAbstractButton*>(&widget);
    const QString state = QString(widget.isEnabled() ? "" : " (disabled)") + (widget.hasFocus() ? " (focus)" : "");
    // A plain button reads "[Save] (disabled)", and one without a name is left out. A checkable
    // one reads "Paid: [x]", and other fields show their text after the colon.
    if (button && !button->isCheckable()) return nameOf(widget).isEmpty() ? "" : "[" + nameOf(widget) + "]" + state;
    return nameOf(widget) + ": " + (button ? (button->isChecked() ? "[x]" : "[ ]") : textOf(widget)) + state;
}

}  // namespace

QString plain(QString caption)
{
    static const QRegularExpression accessMark("&(\\S)");
    static const QRegularExpression ending("(:|\\.\\.\\.)$");
    // The part after a tab, a menu's shortcut, goes first, so that the ending is really at the
    // end: "&Save As...\tCtrl+S" becomes "Save As". A doubled mark leaves one, "P&&L" giving
    // "P&L", and the mark in "Q & A" stays because a blank follows it.
    return caption.section('\t', 0, 0).replace(accessMark, "\\1").simplified().remove(ending).trimmed();
}

QWidget* frontWindow()
{
    // A modal dialog is looked for before the application object is needed, so one shown while the
    // application is not running is found too.
    if (QWidget* dialog = QApplication::activeModalWidget()) return dialog;
    if (!isAppRunning()) return nullptr;
    MainWindow& mainWindow = oApp().mainWindow();
    if (FormWindow* form = mainWindow.frontForm()) return form;
    return &mainWindow;
}

std::vector<QWidget*> named(QWidget& window, const QString& name)
{
    // "P&L" may be written as it is seen, or be what is left of a caption "P&&L".
    const auto matches = [wanted = plain(name).remove('&')](const QString& text) {
        // Both sides lose what marks are left: "P&L" as typed and "P&&L" as a caption both end as
        // "PL".
        return plain(text).remove('&').compare(wanted, Qt::CaseInsensitive) == 0;
    };
    std::vector<QWidget*> found;
    std::vector<QWidget*> byTip;
    for (QWidget* widget : visibleWidgets(window)) {
        QWidget* match = nullptr;
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        // A matching label stands for its buddy, and without one it yields nothing. Tips are kept
        // apart and count only when no label, caption or accessible name led to a visible widget.
        if (const auto* label = qobject_cast<QLabel*>(widget); label && matches(label->text()))
            match = label->buddy();
        else if ((button && matches(button->text())) || matches(widget->accessibleName()))
            match = widget;
        else if (matches(widget->toolTip()))
            byTip.push_back(widget);
        // The walk has shown only that the label is visible, so its buddy is tested here.
        if (!match || !match->isVisible()) continue;
        // A field can be reached through its label and again by its own accessible name. Comparing
        // editors keeps one of them, or the name would seem ambiguous.
        if (std::ranges::none_of(found, [&](QWidget* other) { return &editorOf(*other) == &editorOf(*match); }))
            found.push_back(match);
    }
    return found.empty() ? byTip : found;
}

QWidget& editorOf(QWidget& field)
{
    return field.focusProxy() ? editorOf(*field.focusProxy()) : field;
}

QString nameOf(const QWidget& widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->text().isEmpty())
        return plain(button->text());
    if (!widget.accessibleName().isEmpty()) return widget.accessibleName().trimmed();
    for (const QLabel* label : widget.window()->findChildren<QLabel*>()) {
        // The buddy is followed to its editor but `widget` is not. A wrapper with a focus proxy
        // therefore does not get its label's name here; its editor does.
        if (label->buddy() && &editorOf(*label->buddy()) == &widget) return plain(label->text());
    }
    return widget.toolTip();
}

QString textOf(QWidget& field)
{
    QWidget* editor = &editorOf(field);
    if (const auto* line = qobject_cast<QLineEdit*>(editor)) return line->displayText().trimmed();
    if (const auto* list = qobject_cast<QComboBox*>(editor)) return list->currentText().trimmed();
    if (const auto* spinner = qobject_cast<QAbstractSpinBox*>(editor)) return spinner->text();
    if (const auto* lines = qobject_cast<QPlainTextEdit*>(editor)) return lines->toPlainText();
    if (const auto* lines = qobject_cast<QTextEdit*>(editor)) return lines->toPlainText();
    if (const auto* label = qobject_cast<QLabel*>(editor)) return label->text();
    if (const auto* list = qobject_cast<QAbstractItemView*>(editor)) return list->currentIndex().data().toString();
    // Each radio button of a group reads as the caption of the chosen one, or as empty when none
    // is chosen. Outside a group it reads as its own name, and so does a check box, whatever its
    // tick.
    if (const auto* option = qobject_cast<QRadioButton*>(editor); option && option->group()) {
        const QAbstractButton* chosen = option->group()->checkedButton();
        return chosen ? plain(chosen->text()) : QString();
    }
    return nameOf(*editor);
}

std::vector<QAbstractItemView*> gridsOf(QWidget& window)
{
    std::vector<QAbstractItemView*> grids;
    // The walk covers only children, so a popup that is itself a list has to be added here.
    if (auto* list = qobject_cast<QAbstractItemView*>(&window)) grids.push_back(list);
    for (QWidget* widget : visibleWidgets(window)) {
        auto* grid = qobject_cast<QAbstractItemView*>(widget);
        // Header views are item views too, and would otherwise be listed as grids beside the table
        // that they belong to.
        if (grid && grid->model() && !is<QHeaderView>(grid)) grids.push_back(grid);
    }
    return grids;
}

std::vector<std::pair<QString, int>> columnsOf(const QAbstractItemView& grid)
{
    const auto* table = qobject_cast<const QTableView*>(&grid);
    if (!table) return {{QString(), 0}};
    std::vector<std::pair<QString, int>> columns;
    for (int column = 0; column < grid.model()->columnCount(); ++column) {
        // Numbers stay those of the model: with column 1 of three hidden, the result holds 0 and
        // 2. They can be passed to index() as they are.
        if (!table->isColumnHidden(column))
            columns.emplace_back(grid.model()->headerData(column, Qt::Horizontal).toString().simplified(), column);
    }
    return columns;
}

QString cellText(const QAbstractItemView& grid, int row, int column)
{
    const QModelIndex cell = grid.model()->index(row, column);
    const QVariant tick = cell.data(Qt::CheckStateRole);
    const QString text = cell.data().toString().trimmed();
    if (!tick.isValid()) return text;
    // A partly checked cell reads as unticked. The last trim leaves "[x]" without a blank when the
    // cell has no text.
    return ((tick.toInt() == Qt::Checked ? "[x] " : "[ ] ") + text).trimmed();
}

QStringList rowTexts(const QAbstractItemView& grid, int row)
{
    QStringList texts;
    for (const auto& [title, column] : columnsOf(grid)) texts << cellText(grid, row, column);
    return texts;
}

QString messageOf(const QWidget* window)
{
    // A box without text gives an empty string that is not null, so that it still differs from a
    // window that is no message.
    if (const auto* box = qobject_cast<const QMessageBox*>(window)) return box->text().isNull() ? "" : box->text();
    if (window && window->objectName() == "error_form") return window->findChild<QPlainTextEdit*>()->toPlainText();
    return {};
}

QString describe(QWidget& window)
{
    QStringList lines{"\"" + window.windowTitle() + "\""};
    for (QWidget* widget : visibleWidgets(window)) {
        if (const QString line = describeWidget(*widget); !line.isEmpty()) lines << line;
    }
    for (const QAbstractItemView* grid : gridsOf(window)) lines << describeGrid(*grid);
    return lines.join("\n  ");
}

QStringList clipped(QWidget& window)
{
    QStringList found;
    // isVisibleTo asks whether the widget would show if `window` did, so these checks also work on
    // a window that is not on screen. The walk further down needs real visibility.
    const auto shown = [&](const QWidget& widget) { return widget.isVisibleTo(&window) && widget.width() > 0; };
    for (QLabel* label : window.findChildren<QLabel*>()) {
        const QString text = label->text();
        // Text that wraps, has markup or runs over several lines cannot be judged by the width of
        // one line.
        if (!shown(*label) || label->wordWrap() || text.isEmpty() || Qt::mightBeRichText(text) || text.contains('\n'))
            continue;
        // An indent of -1 means that none is set, and counts as 0. Contents 100 wide with indent 4
        // and margin 2 leave 100 - 4 - 4 = 92.
        const int room = label->contentsRect().width() - std::max(label->indent(), 0) - 2 * label->margin();
        if (label->fontMetrics().horizontalAdvance(plain(text)) > room) found << "label \"" + plain(text) + '"';
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!shown(*button) || button->text().isEmpty()) continue;
        const auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
        const bool beside = !tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
        // Only an icon beside the text takes width from it. A push button with text 70 wide and an
        // icon of 16 needs 70 + 20 + 4 = 94.
        const int icon = button->icon().isNull() || !beside ? 0 : button->iconSize().width() + 4;
        const int box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) ? 20 : 0;
        if (button->fontMetrics().horizontalAdvance(plain(button->text())) + icon + box + 4 > button->width())
            found << "button \"" + plain(button->text()) + '"';
    }
    // A field, label or button that its panel or frame is too small for shows only part of itself.
    for (QWidget* widget : visibleWidgets(window)) {
        if (!isInput(widget) && !is<QLabel>(widget)) continue;
        const QRect own = widget->rect();
        QRect seen = own;
        // Carries the visible part outwards, one parent at a time, and cuts it to each. A field
        // 200 wide at x 150 in a panel 300 wide keeps 150 and is reported; a loss of one pixel is
        // let pass.
        for (QWidget* inner = widget; inner != &window && !seen.isEmpty(); inner = inner->parentWidget()) {
            QWidget* outer = inner->parentWidget();
            // The second test catches the viewport, whose parent is the scroll area. Cuts found
            // further in are dropped as well.
            if (is<QAbstractScrollArea>(outer) || is<QAbstractScrollArea>(outer->parentWidget())) {
                seen = own;  // Scrolled into view as need be.
                break;
            }
            seen = seen.translated(inner->pos()).intersected(outer->rect());
        }
        if (seen.width() < own.width() - 1 || seen.height() < own.height() - 1)
            found << "cut off \"" + (nameOf(*widget).isEmpty() ? textOf(*widget) : nameOf(*widget)) + '"';
    }
    // A cell whose text the column cuts short, among the first rows.
    for (QAbstractItemView* grid : gridsOf(window)) {
        const auto* table = qobject_cast<QTableView*>(grid);
        if (!table || !shown(*table)) continue;
        const int margins = 2 * table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 2;
        for (const auto& [title, column] : columnsOf(*table)) {
            for (int row = 0; row < std::min(table->model()->rowCount(), describedRows); ++row) {
                const QString text = table->model()->index(row, column).data().toString();
                if (text.isEmpty() || text.contains('\n')) continue;
                if (table->fontMetrics().horizontalAdvance(text) + margins > table->columnWidth(column)) {
                    found << "cell \"" + text + "\" of column \"" + title + '"';
                    // One cell is enough to report a column.
                    break;
                }
            }
        }
    }
    for (QHeaderView* header : window.findChildren<QHeaderView*>()) {
        if (!shown(*header) || header->orientation() != Qt::Horizontal || !header->model()) continue;
        // A grid's titles stand as far in as its cells.
        const auto* table = qobject_cast<QTableView*>(header->parentWidget());
        const int inCells = table ? table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1 : 0;
        const int margins =
            2 * std::max(header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header), inCells);
        for (int section = 0; section < header->count(); ++section) {
            const QString title = header->model()->headerData(section, Qt::Horizontal).toString();
            // Hidden and zero-width sections show no title that could be cut.
            if (header->isSectionHidden(section) || title.isEmpty() || header->sectionSize(section) == 0) continue;
            if (header->fontMetrics().horizontalAdvance(title) + margins > header->sectionSize(section))
                found << "column \"" + title + '"';
        }
    }
    return found;
}

}  // namespace talvo::sight
