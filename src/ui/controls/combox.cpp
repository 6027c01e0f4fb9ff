#include "ui/controls/combox.h"

#include "ui/app/error_manager.h"
#include "ui/controls/entry_rule.h"
#include "ui/controls/grid.h"
#include "ui/controls/popup.h"
#include "ui/forms/frm.h"

namespace talvo {
namespace {

constexpr int shortestBox = 8;
constexpr int nameBox = 24;
constexpr int listedRows = 14;

/// Keeps its size whatever it says, so that the form stands still while the user types.
/// It asks for room for the name that it shows, such as the company's, so that the name is never cut short.
class Caption : public QLabel {
public:
    Caption()
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setIndent(8);
    }

    QSize sizeHint() const override
    {
        const int usual = characters * fontMetrics().horizontalAdvance('0');
        return {std::max(usual, fontMetrics().horizontalAdvance(text()) + indent()), 0};
    }
    /// Never narrower than the name it shows: the form widens instead.
    QSize minimumSizeHint() const override
    {
        const int half = characters * fontMetrics().horizontalAdvance('0') / 2;
        return {std::max(half, fontMetrics().horizontalAdvance(text()) + indent()), 0};
    }

    int characters = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect room = rect().adjusted(indent(), 0, 0, 0);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Active, QPalette::Highlight).darker(170));
        painter.drawText(room, Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

}  // namespace

combox::combox(frm& form, Fields fields) : Chained(form), fields_(fields), box_(new QLineEdit), caption_(new Caption)
{
    bAcceptEmpty = true;
    setEditor(box_);
    button_ = addHelper("arrow-down", "Show List", [this] { showGrid(); });
    line().addWidget(caption_, 1);
    setEntryRule(*box_, [this](QString& typed, int&) {
        if (!fields_.byName) typed = inCapitals(typed);
        return isStorable(typed);
    });
    connect(box_, &QLineEdit::textEdited, this, [this] { guarded([this] { updateTextBox(); }); });
    setFields(std::move(fields));
}

QString combox::get_value() const
{
    return trimRight(box_->text());
}

QString combox::get_description() const
{
    if (chosen_) return chosen_->value(fields_.name).text();
    return isPending() && !isEmptyEntry() && key_.isEmpty() ? "*** NOT FOUND ***" : "";
}

QString combox::get_caption() const
{
    return caption_->text();
}

void combox::set_caption(const QString& text)
{
    caption_->setText(text);
}

const Record* combox::row() const
{
    return chosen_ ? &*chosen_ : nullptr;
}

bool combox::formValid()
{
    if (!bNeedToValidate) return true;
    if (!Control::formValid()) return false;
    if (!bRequired || fieldValid()) return true;
    return refuseRequired("A valid " + cDisplayName() + " was not entered.");
}

void combox::requery()
{
    loadedFor_.reset();
    if (chosen_ && !isPending()) lookUpAgain(key_);
}

void combox::followCompany()
{
    const QString company = companyNumber();
    if (isEmptyEntry() || company.isEmpty() || company == loadedFor_) return;
    lookUpAgain(key_.isEmpty() ? get_value() : key_);
}

void combox::lookUpAgain(QString key)
{
    display(std::move(key));
    // A key that the new rows do not have must not slip through as an empty one.
    if (key_.isEmpty() && !isEmptyEntry()) markPending();
    store();
}

QString combox::companyNumber() const
{
    return company_ ? company_->value().text() : form().getCompanyNumber();
}

void combox::setFields(Fields fields)
{
    fields_ = std::move(fields);
    loadedFor_.reset();
    box_->setFixedWidth(widthOf(fields_.byName ? nameBox : shortestBox));
    box_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box_->setMaxLength(fields_.byName ? 255 : fields_.number.width);
    static_cast<Caption*>(caption_)->characters = fields_.byName ? shortestBox + 2 : nameBox;
    caption_->updateGeometry();
}

void combox::enableList(bool enabled)
{
    button_->setEnabled(enabled);
}

void combox::display(const Value& value)
{
    const QString key = value.text();
    if (!key.isEmpty()) load();
    const int row = findKey(key);
    if (row >= 0) return showRow(row);
    showUnruled(*box_, key);
    chooseNone(key);
    if (!key.isEmpty() && key_.isEmpty()) set_caption("Not Found");
}

bool combox::fieldValid()
{
    if (!bNeedToValidate) return true;
    load();
    // Two rows may have one name, so the chosen one stands while the box still shows it.
    const bool stands = chosen_ && chosen_->value(searchField()).text() == get_value();
    int row = stands ? findKey(key_) : -1;
    if (row < 0 && !isEmptyEntry()) row = findText(get_value(), true);
    if (row < 0 && !standsAlone(get_value())) return refuse(cDisplayName() + " not found.");
    if (row >= 0) showRow(row);
    store();
    return true;
}

void combox::entered()
{
    box_->selectAll();
}

bool combox::takeKey(QKeyEvent& key)
{
    completing_ = !key.text().isEmpty() && key.text().at(0).isPrint();
    const bool drops = (key.key() == Qt::Key_F4 && !key.modifiers()) ||
                       (key.key() == Qt::Key_Down && key.modifiers() == Qt::AltModifier);
    if (drops && button_->isEnabled()) showGrid();
    return drops;
}

bool combox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != list_) return Control::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (list_->rect().contains(static_cast<QMouseEvent*>(event)->pos())) return false;
        list_->hide();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;

    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return false;
    case Qt::Key_Escape:
    case Qt::Key_F4: list_->hide(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: takeFromList(); break;
    default: QCoreApplication::sendEvent(box_, event);
    }
    return true;
}

void combox::load()
{
    // While the company field is empty, the rows of the last company stay.
    const QString company = companyNumber();
    if (loadedFor_ && (company.isEmpty() || company == loadedFor_)) return;
    rows_ = genCursor(company);
    loadedFor_ = company;
    searched_.clear();
    if (rows_.empty()) return;
    const Field& field = rows_.schema().at(searchField());
    for (const Record& row : rows_) searched_.push_back(inCapitals(row.text(field)));
}

int combox::findKey(const QString& key) const
{
    if (key.isEmpty() || rows_.empty()) return -1;
    const Field& field = rows_.schema().at(fields_.number);
    const auto found = std::ranges::find_if(
        rows_, [&](const Record& row) { return row.text(field).compare(key, Qt::CaseInsensitive) == 0; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int combox::findText(const QString& text, bool whole) const
{
    const QString wanted = inCapitals(text);
    const auto found = std::ranges::find_if(searched_, [&](const QString& candidate) {
        return whole ? candidate == wanted : candidate.startsWith(wanted);
    });
    return found == searched_.end() ? -1 : static_cast<int>(found - searched_.begin());
}

void combox::choose(int row)
{
    chosen_ = rows_[row];
    key_ = chosen_->value(fields_.number).text();
    const bool nameless = fields_.name.name == fields_.number.name;
    set_caption(nameless ? QString() : fields_.byName ? key_ : get_description());
    keyChanged();
}

void combox::chooseNone(const QString& text)
{
    chosen_.reset();
    key_ = standsAlone(text) ? text : QString();
    set_caption({});
    keyChanged();
}

void combox::showRow(int row)
{
    choose(row);
    showUnruled(*box_, chosen_->value(searchField()).text());
    if (box_->hasFocus()) box_->selectAll();
}

/// The key always goes with the text: a typed character completes it, and any other change must match a whole entry.
void combox::updateTextBox()
{
    load();
    const bool completing = std::exchange(completing_, false);
    const QString typed = completing ? box_->text().left(box_->cursorPosition()) : get_value();
    const int row = typed.isEmpty() ? -1 : findText(typed, !completing);
    if (row < 0) {
        chooseNone(get_value());
    } else if (completing) {
        showRow(row);
        const auto end = static_cast<int>(box_->text().size());
        box_->setCursorPosition(end);
        box_->cursorBackward(true, end - static_cast<int>(typed.size()));
    } else {
        choose(row);
    }
    if (row >= 0 && list_ && list_->isVisible()) list_->setCurrentRow(row);
    edited();
}

void combox::showGrid()
{
    load();
    if (!list_) {
        list_ = new Grid(form());
        list_->setParent(this, Qt::Popup);
        list_->setAttribute(Qt::WA_NoMouseReplay);
        list_->setAccessibleName(accessibleName() + " List");
        list_->bCanSort = false;
        list_->installEventFilter(this);
        connect(list_, &QAbstractItemView::clicked, this, [this] { takeFromList(); });
    }
    list_->clearColumns();
    list_->column("Number", fields_.number);
    if (fields_.name.name != fields_.number.name) list_->column("Name", fields_.name).stretch();
    for (const auto& [title, column] : fields_.listed) list_->column(title, column);
    list_->setRows(rows_);
    list_->setVisibleRows(std::clamp(rows_.size(), 2, listedRows));
    list_->resize(list_->sizeHint().expandedTo({width(), 0}));
    placePopup(*list_, *box_);
    list_->show();
    list_->setFocus();
    list_->setCurrentRow(std::max(findKey(key_), 0));
}

void combox::takeFromList()
{
    list_->hide();
    if (list_->currentRow() < 0) return;
    form().enterField(this);
    showRow(list_->currentRow());
    markPending();
    chosen();
}

}  // namespace talvo
