/*
 * Arranges a form's widgets in panels. A Down panel is a grid with labels in column 0 and lines of
 * widgets in column 1; an Across panel is one single line. Fields, buttons and notes pass through
 * startLine() and append(), while place() takes whole-width widgets, and beside_ and afterButton_
 * decide whether the next item shares the line. finish() runs after everything is added, as it
 * measures the labels. The tabbed pages are panels too, and a page the user picks is shown for
 * good only after the page being left has agreed.
 */
#include "ui/forms/panel.h"

#include "ui/app/error_manager.h"
#include "ui/controls/captions.h"
#include "ui/controls/date_calendar.h"
#include "ui/controls/grid.h"
#include "ui/controls/lookups.h"
#include "ui/controls/numeric.h"
#include "ui/forms/frm.h"

namespace talvo {
namespace {

constexpr int lineSpacing = 5;
constexpr int fieldSpacing = 8;
constexpr int groupMargin = 9;

// The line ends in a stretch that keeps its widgets to the left. Later items are inserted at
// count() - 1, just before it.
QBoxLayout* newLine()
{
    auto* line = new QHBoxLayout;
    line->setSpacing(fieldSpacing);
    line->addStretch();
    return line;
}

void setBold(QWidget& widget, bool bold)
{
    // Only the weight is set on this font, so family and size still come from the parent widget.
    QFont font;
    font.setBold(bold);
    widget.setFont(font);
}

}  // namespace

Panel::Panel(frm& form, Flow flow) : form_(form), flow_(flow), outer_(new QVBoxLayout(this))
{
    outer_->setContentsMargins(0, 0, 0, 0);
    if (flow == Flow::Down) {
        grid_ = new QGridLayout;
        grid_->setHorizontalSpacing(fieldSpacing);
        grid_->setVerticalSpacing(lineSpacing);
        grid_->setColumnStretch(1, 1);
        outer_->addLayout(grid_);
    } else {
        line_ = newLine();
        outer_->addLayout(line_);
    }
    // Item 1 of outer_, after the content at item 0; grow() relies on these two positions.
    outer_->addStretch(1);
}

txtnumeric& Panel::amount(const QString& label, const QString& picture)
{
    auto& field = add<txtnumeric>(label, picture).remembered(false).readOnly();
    setBold(*field.editor(), true);
    return field;
}

cmd& Panel::button(const QString& caption, std::function<void()> action)
{
    auto* button = new cmd(form_, caption, std::move(action));
    // A button right after a button joins its line. startLine() clears both flags, so afterButton_
    // is set again once the button is in.
    beside_ = beside_ || afterButton_;
    startLine(nullptr);
    append(button);
    afterButton_ = true;
    return *button;
}

QLabel& Panel::note(const QString& text)
{
    constexpr int longestLine = 64;
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (text.size() > longestLine) {
        label->setWordWrap(true);
        // Three quarters of 64 makes room for about 48 average characters.
        label->setMinimumWidth(fontMetrics().averageCharWidth() * longestLine * 3 / 4);
        // As high as its lines at the width it is given, not at the narrower width it would choose for itself.
        QSizePolicy wraps(QSizePolicy::Expanding, QSizePolicy::Preferred);
        wraps.setHeightForWidth(true);
        label->setSizePolicy(wraps);
    }
    startLine(nullptr, true);
    append(label);
    return *label;
}

QLabel& Panel::heading(const QString& text)
{
    QLabel& label = note(text);
    setBold(label, true);
    return label;
}

Grid& Panel::grid(const QString& name)
{
    auto* grid = new Grid(form_);
    grid->setAccessibleName(name);
    place(grid, true);
    return *grid;
}

void Panel::place(QWidget* widget, bool grows)
{
    if (flow_ == Flow::Down) {
        grid_->addWidget(widget, rows_++, 0, 1, 2);
        // With no current line, a beside() after this widget has nothing to join and a new line
        // begins below it.
        line_ = nullptr;
    } else {
        line_->insertWidget(line_->count() - 1, widget, 1);
    }
    beside_ = afterButton_ = false;
    if (grows) grow(widget);
}

Panel& Panel::beside()
{
    beside_ = true;
    return *this;
}

Panel& Panel::gap()
{
    if (line_) line_->insertStretch(line_->count() - 1, 1);
    return beside();
}

Panel& Panel::section(const QString& title)
{
    auto* box = new QGroupBox(markedCaption(title));
    Panel* inside = newPanel(Flow::Down);
    setBold(*box, true);
    // Fonts pass from parent to child; without this the fields would be bold along with the title.
    setBold(*inside, false);
    auto* frame = new QVBoxLayout(box);
    frame->setContentsMargins(groupMargin, groupMargin - 2, groupMargin, groupMargin - 2);
    frame->addWidget(inside);
    place(box);
    // Only sections that stand below one another share a label column, so those in a row are not
    // noted.
    if (flow_ == Flow::Down) stacked_.push_back(inside);
    return *inside;
}

Panel& Panel::row()
{
    Panel* row = newPanel(Flow::Across);
    place(row);
    return *row;
}

Panel& Panel::column()
{
    Panel* column = newPanel(Flow::Down);
    place(column);
    return *column;
}

Panel& Panel::totals()
{
    return row().gap();
}

pgf& Panel::pages()
{
    auto* pages = new pgf(*this);
    place(pages, true);
    return *pages;
}

Panel& Panel::tabsAfter(const Panel& other)
{
    tabsAfter_ = &other;
    return *this;
}

Panel& Panel::editWatch(bool on)
{
    editWatch_ = on;
    return *this;
}

Panel& Panel::remembered(bool on)
{
    remembered_ = on;
    return *this;
}

void Panel::clear()
{
    for (Control* control : form_.controls()) {
        // Reaches fields at any depth below this panel. Hidden ones keep their values, but a panel
        // that is itself hidden can still be cleared, since isVisibleTo() looks no higher than the
        // panel.
        if (!isAncestorOf(control) || !control->isVisibleTo(this)) continue;
        control->clear();
        // Else the user could not pass over the date that was just emptied.
        if (dynamic_cast<date_calendar*>(control)) control->bAcceptEmpty = true;
    }
}

void Panel::finish()
{
    int widest = 0;
    for (const Panel* section : stacked_) {
        for (const QLabel* label : section->labels_) widest = std::max(widest, label->sizeHint().width());
    }
    // Sections whose widest labels need 60 and 90 pixels both get 90, so their fields line up. One
    // without labels gets no empty column.
    for (const Panel* section : stacked_) {
        if (!section->labels_.empty()) section->grid_->setColumnMinimumWidth(0, widest);
    }
    // Finds only the lines of this panel; those of a nested panel belong to that panel's own
    // layout.
    for (QHBoxLayout* line : outer_->findChildren<QHBoxLayout*>()) {
        for (int at = 0; at < line->count(); ++at) {
            QLayoutItem* item = line->itemAt(at);
            if (item->widget() && item->expandingDirections() & Qt::Horizontal) line->setStretch(at, 1);
        }
    }
    // The label of a field of several lines stands at the first.
    for (QLabel* label : labels_) {
        if (label->buddy()->sizeHint().height() < 2 * fontMetrics().height()) continue;
        label->setAlignment(Qt::AlignTop);
        label->setContentsMargins(0, 2, 0, 0);
    }
}

void Panel::addControl(const QString& label, Control& control)
{
    // A control that shows its label itself gets no QLabel; label_ then stays null, which
    // startLine() accepts.
    if (!label.isEmpty() && !control.showOwnLabel({})) {
        control.label_ = new QLabel;
        control.label_->setTextFormat(Qt::PlainText);
    }
    startLine(control.label_);
    append(&control);
    if (control.label_) control.label_->setBuddy(&control);
    control.setLabel(label);
    control.setObjectName(control.accessibleName());
    // Both settings are copied as the field is added, so a later editWatch() or remembered() does
    // not touch earlier fields.
    control.bEditWatch = editWatch_;
    control.bSaveState = remembered_;
}

void Panel::openUp(Control& from, Control& to)
{
    if (auto* first = dynamic_cast<date_calendar*>(&from)) {
        first->startsAt(DefaultDate::Earliest);
        // range() makes both ends of the same type, so the second is a date as well.
        static_cast<date_calendar&>(to).startsAt(DefaultDate::Latest);
        return;
    }
    from.bRequired = to.bRequired = false;
    from.bAcceptEmpty = to.bAcceptEmpty = true;
    // A range of companies names no single one for the other lookups to follow.
    if (auto* last = dynamic_cast<lookup::company*>(&to)) last->apart();
}

Panel* Panel::newPanel(Flow flow)
{
    // The new panel starts with the present settings of this one and has no parent until the
    // caller places it.
    return &(new Panel(form_, flow))->editWatch(editWatch_).remembered(remembered_);
}

void Panel::startLine(QLabel* label, bool wholeWidth)
{
    // beside_ holds for one item only and is used up here; in an Across panel everything continues
    // the line.
    const bool continues = std::exchange(beside_, false) || flow_ == Flow::Across;
    afterButton_ = false;
    if (continues && line_) {
        if (!label) return;
        // A count above 1 means there is more than the closing stretch, so the label gets extra
        // distance from the field before it.
        if (line_->count() > 1) line_->insertSpacing(line_->count() - 1, fieldSpacing);
        return append(label);
    }
    // Only a Down panel gets this far, because a row's line_ is never null; grid_ therefore
    // exists.
    if (label) {
        grid_->addWidget(label, rows_, 0);
        labels_.push_back(label);
    }
    line_ = newLine();
    // Label and line share one row, so rows_ moves on only after both are in.
    grid_->addLayout(line_, rows_++, wholeWidth ? 0 : 1, 1, wholeWidth ? 2 : 1);
}

void Panel::append(QWidget* widget)
{
    line_->insertWidget(line_->count() - 1, widget);
}

void Panel::grow(QWidget* child)
{
    // Moves the spare height from the stretch at the bottom to the content.
    outer_->setStretch(0, 1);
    outer_->setStretch(1, 0);
    if (grid_) {
        int row = 0;
        int unused = 0;
        grid_->getItemPosition(grid_->indexOf(child), &row, &unused, &unused, &unused);
        grid_->setRowStretch(row, 1);
    }
    // Walks up through group boxes and tabs to the next panel and repeats there with the child
    // that panel holds. A panel must therefore be placed before anything that grows goes into it.
    for (QWidget* inner = this; inner->parentWidget(); inner = inner->parentWidget()) {
        if (auto* outer = dynamic_cast<Panel*>(inner->parentWidget())) return outer->grow(inner);
    }
}

pgf::pgf(Panel& owner) : owner_(owner)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int page) {
        // Skips turns made by setCurrentIndex(), the -1 of an empty widget, and the signal for a
        // page that already counts as shown, as when the first tab is added.
        if (!turning_ && page >= 0 && page != shown_) guarded([&] { userChose(page); });
    });
}

Panel& pgf::page(const QString& title)
{
    Panel* page = owner_.newPanel(Panel::Flow::Down);
    page->outer_->setContentsMargins(groupMargin, groupMargin, groupMargin, groupMargin);
    addTab(page, markedCaption(title));
    return *page;
}

void pgf::setCurrentIndex(int page)
{
    {
        const QScopedValueRollback turning(turning_, true);
        QTabWidget::setCurrentIndex(page);
    }
    // shown_ is already the new page when onPageChange runs, and a turn to the same page does not
    // call it.
    if (std::exchange(shown_, page) != page && onPageChange) onPageChange(page);
}

// If page 0 is showing and the user clicks 2, the widget goes back to 0 without a callback, the
// field and then beforePageChange(0) are asked, and only if both agree does it turn to 2 and call
// onPageChange(2).
void pgf::userChose(int page)
{
    // The page has turned already, and the checks need the one that is being left.
    setCurrentIndex(shown_);
    if (owner_.form().leaveField() && (!beforePageChange || beforePageChange(shown_))) setCurrentIndex(page);
}

}  // namespace talvo
