/*
 * Implements the controls in which the user picks a value: check box, drop-down lists, option
 * buttons, spin box and list box. display() puts a stored value on the widget, and value() or
 * get_value() reads it back. A change by the user goes on to chosen() or edited(), while the
 * signals used, or a guard around the filling, keep changes made by the program from counting as
 * choices. The lists hold their entries in choices_ in the same order as the widget, so a row
 * number serves for both.
 */
#include "ui/controls/choices.h"

#include "catalogue/codes.h"
#include "catalogue/country.h"
#include "ui/controls/captions.h"
#include "ui/controls/entry_rule.h"
#include "ui/forms/frm.h"

namespace talvo {
namespace {

/// -1 when no entry has that code. The empty code and the number 0 are not the same.
int indexOf(const Choices& choices, const Value& code)
{
    const bool blank = isBlank(code.text());
    const auto found = std::ranges::find_if(choices, [&](const Choice& choice) {
        // A blank code matches any blank one without comparing the values; any other code must be
        // equal.
        return isBlank(choice.code.text()) == blank && (blank || choice.code == code);
    });
    return found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
}

/// For editors in which the arrows choose, and so do not move to another field.
bool passArrows(QObject* editor, QKeyEvent& key)
{
    if (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down) return false;
    // Calling event() directly keeps the key from passing through the event filters again.
    editor->event(&key);
    return true;
}

Choices states()
{
    static const QString list =
        "AK Alaska,AL Alabama,AR Arkansas,AZ Arizona,CA California,CO Colorado,CT Connecticut,"
        "DC District of Columbia,DE Delaware,FL Florida,GA Georgia,HI Hawaii,IA Iowa,ID Idaho,IL Illinois,IN Indiana,"
        "KS Kansas,KY Kentucky,LA Louisiana,MA Massachusetts,MD Maryland,ME Maine,MI Michigan,MN Minnesota,"
        "MO Missouri,MS Mississippi,MT Montana,NC North Carolina,ND North Dakota,NE Nebraska,NH New Hampshire,"
        "NJ New Jersey,NM New Mexico,NV Nevada,NY New York,OH Ohio,OK Oklahoma,OR Oregon,PA Pennsylvania,"
        "RI Rhode Island,SC South Carolina,SD South Dakota,TN Tennessee,TX Texas,UT Utah,VA Virginia,VT Vermont,"
        "WA Washington,WI Wisconsin,WV West Virginia,WY Wyoming,AA Armed Forces Americas,AE Armed Forces Europe,"
        "AP Armed Forces Pacific,GU Guam,VI Virgin Islands,PR Puerto Rico,AS American Samoa,MP North Mariana Islands";
    Choices choices;
    // Two letters, a blank and the name: "AK Alaska" splits into AK and Alaska. No name may
    // contain a comma.
    for (const QString& state : list.split(',')) choices.emplace_back(state.left(2), state.mid(3));
    return choices;
}

Choices countries(DataSession& session)
{
    Choices choices;
    for (const Record& row : session.select(country::table, {}, {country::country})) {
        choices.emplace_back(row[country::code], row[country::country]);
    }
    return choices;
}

/// A list whose entry only the user chooses: taking the focus, it makes none current by itself.
class ChoiceList : public QListWidget {
protected:
    void focusInEvent(QFocusEvent* event) override
    {
        const bool none = currentRow() < 0;
        // Qt picks a row when a list without one gets the focus. The signals stay blocked until
        // that is undone, or lst would report a choice.
        const QSignalBlocker quiet(this);
        QListWidget::focusInEvent(event);
        if (none) setCurrentRow(-1);
    }
};

}  // namespace

chk::chk(frm& form, bool ticked) : Chained(form), box_(new QCheckBox)
{
    setEditor(box_);
    initially(ticked);
    // clicked comes from the user alone; setChecked in display() does not send it.
    connect(box_, &QCheckBox::clicked, this, [this] { chosen(); });
}

bool chk::get_value() const
{
    return box_->isChecked();
}

Value chk::value() const
{
    // Answers in the type of the column that fit() saw: the flag's text, 1 or 0, or a logical
    // value.
    if (stored_ == Value::Type::Text) return flag::of(get_value());
    return stored_ == Value::Type::Number ? Value(get_value() ? 1 : 0) : Value(get_value());
}

void chk::display(const Value& value)
{
    // Of the texts only flag::yes ticks the box; a value of another type ticks it unless it is
    // empty.
    box_->setChecked(value.type() == Value::Type::Text ? value.text() == flag::yes : !value.isEmpty());
}

void chk::fit(const Field& column)
{
    stored_ = column.isText() ? Value::Type::Text : column.isNumber() ? Value::Type::Number : Value::Type::Logical;
}

bool chk::takeKey(QKeyEvent& key)
{
    // In a dialog Enter presses the default button here as in every field; elsewhere it moves on, as Tab does.
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (enter && form().defaultButton()) return false;
    // Passing over a box is no choice: "Select All" must not act again.
    const bool onward = enter || key.key() == Qt::Key_Down || (key.key() == Qt::Key_Tab && !key.modifiers());
    if (!onward || isPending()) return false;
    form().moveFocus(this, true);
    return true;
}

bool chk::showOwnLabel(const QString& text)
{
    box_->setText(text);
    return true;
}

cbo::cbo(frm& form, Choices choices) : Chained(form), box_(new QComboBox)
{
    setEditor(box_);
    box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box_->setMaxVisibleItems(15);
    // activated is sent for the user's choice only, even when it is the entry already shown, so
    // filling and display() stay silent.
    connect(box_, &QComboBox::activated, this, [this] { chosen(); });
    // Needs `this->`, because the parameter hides the method of the same name.
    this->choices(std::move(choices));
}

cbo& cbo::choices(Choices choices)
{
    choices_ = std::move(choices);
    box_->clear();
    for (const Choice& choice : choices_) box_->addItem(choice.text);
    return *this;
}

Value cbo::value() const
{
    return index() < 0 ? Value() : choices_[index()].code;
}

QString cbo::shownText() const
{
    return box_->currentText();
}

int cbo::index() const
{
    return box_->currentIndex();
}

void cbo::reset()
{
    Control::reset();
    // When the initial value matches no entry, the first one is taken, so a filled list does not
    // start without a choice.
    if (index() < 0 && !choices_.empty()) set_value(choices_.front().code);
}

void cbo::display(const Value& value)
{
    // An unknown code gives -1, which leaves no entry chosen, and value() is then empty.
    box_->setCurrentIndex(indexOf(choices_, value));
}

bool cbo::takeKey(QKeyEvent& key)
{
    return passArrows(box_, key);
}

cboautocomplete::cboautocomplete(frm& form, const Choices& choices, int length) : cbo(form)
{
    // Filled here and not through choices(), because the entries show the code as well: "CA
    // California".
    choices_ = choices;
    box_->setEditable(true);
    box_->setInsertPolicy(QComboBox::NoInsert);
    // complete() does the completing, on the codes alone.
    box_->setCompleter(nullptr);
    for (const Choice& choice : choices) box_->addItem(choice.code.text() + "   " + choice.text);
    box_->setFixedWidth(widthOf(length + 3));
    box_->view()->setMinimumWidth(widthOf(30));

    QLineEdit& code = *box_->lineEdit();
    code.setMaxLength(length);
    // The rule changes the typed text in place, so what it judges and what the field keeps are
    // both in capitals.
    setEntryRule(code, [](QString& typed, int&) { return isStorable(typed = inCapitals(typed)); });
    // textEdited comes from the user's typing only, so the display() call inside complete() does
    // not start it again.
    connect(&code, &QLineEdit::textEdited, this, [this] { complete(); });
    // Qt makes the first entry current while the box is filled; this takes it back.
    display({});
}

Value cboautocomplete::value() const
{
    // After a pick from the list the line may hold more than the code, so only the part before the
    // first blank counts.
    return box_->currentText().section(' ', 0, 0);
}

void cboautocomplete::display(const Value& value)
{
    cbo::display(value);
    // Must follow the choice of the entry, which puts the entry's whole text in the line. It also
    // shows a code that is not in the list.
    box_->setEditText(value.text());
}

void cboautocomplete::fit(const Field& column)
{
    if (!column.isFree()) box_->lineEdit()->setMaxLength(column.width);
}

bool cboautocomplete::takeKey(QKeyEvent& key)
{
    // Only a printable key completes. After Backspace the completion would put back what was just
    // deleted.
    completing_ = !key.text().isEmpty() && key.text().at(0).isPrint();
    return cbo::takeKey(key);
}

void cboautocomplete::complete()
{
    QLineEdit& code = *box_->lineEdit();
    // What stands after the cursor is ignored.
    const QString typed = code.text().left(code.cursorPosition());
    const auto match =
        std::ranges::find_if(choices_, [&](const Choice& choice) { return choice.code.text().startsWith(typed); });
    if (std::exchange(completing_, false) && match != choices_.end()) {
        display(match->code);
        // Typing C shows "CA" with the A selected, so a following O replaces it and gives "CO".
        // The length may reach past the end, where Qt cuts it off.
        code.setSelection(static_cast<int>(typed.size()), code.maxLength());
    }
    edited();
}

cbostate::cbostate(frm& form) : cboautocomplete(form, states(), 3) {}

cbocountry::cbocountry(frm& form) : cboautocomplete(form, countries(form.session()), 3) {}

opt::opt(frm& form) : Chained(form), group_(new QButtonGroup(this))
{
    connect(group_, &QButtonGroup::idClicked, this, [this](int option) {
        // The group takes the focus through the button last chosen.
        setFocusProxy(group_->button(option));
        chosen();
    });
}

opt& opt::options(const QStringList& captions, Qt::Orientation flow)
{
    const bool across = flow == Qt::Horizontal;
    line().setDirection(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    line().setSpacing(across ? 12 : 4);
    for (const QString& caption : captions) {
        auto* button = new QRadioButton(markedCaption(caption));
        button->setAccessibleName(plainCaption(caption));
        // Options count from 1, as the size is read before the button is added; 0 is left to mean
        // none.
        group_->addButton(button, static_cast<int>(group_->buttons().size()) + 1);
        line().addWidget(button);
        watch(button);
    }
    initially(1);
    return *this;
}

int opt::get_value() const
{
    // Qt answers -1 when no button is checked, which becomes 0.
    return std::max(group_->checkedId(), 0);
}

QString opt::shownText() const
{
    return group_->checkedButton() ? group_->checkedButton()->accessibleName() : QString();
}

void opt::enableOption(int option, bool enabled)
{
    // The option must exist, because the group answers null for an unknown number.
    group_->button(option)->setEnabled(enabled);
}

void opt::display(const Value& value)
{
    QAbstractButton* button = group_->button(value.integer());
    const bool unset = !button && bAcceptEmpty;
    // An unknown number falls back to the first button. With bAcceptEmpty that button only takes
    // the focus and ends up unchecked.
    if (!button) button = group_->button(1);
    if (!button) return;
    button->setChecked(true);
    if (unset) {
        // An exclusive group does not let its checked button be unchecked. Checking the first
        // button above has already cleared the others, so now none remains.
        group_->setExclusive(false);
        button->setChecked(false);
        group_->setExclusive(true);
    }
    setFocusProxy(button);
}

bool opt::takeKey(QKeyEvent& key)
{
    // Without a checked button the arrows are not taken here.
    return group_->checkedButton() && passArrows(group_->checkedButton(), key);
}

spn::spn(frm& form, int lowest, int highest) : Chained(form), box_(new QSpinBox)
{
    setEditor(box_);
    box_->setRange(lowest, highest);
    box_->setAlignment(Qt::AlignRight);
    connect(box_, &QSpinBox::valueChanged, this, [this] { edited(); });
}

int spn::get_value() const
{
    return box_->value();
}

void spn::display(const Value& value)
{
    // Unlike the combo box's activated, valueChanged is also sent for setValue. A number outside
    // the range is brought to its nearest end.
    const QSignalBlocker quiet(box_);
    box_->setValue(value.integer());
}

bool spn::takeKey(QKeyEvent& key)
{
    return passArrows(box_, key);
}

lst::lst(frm& form, Choices choices) : Chained(form), list_(new ChoiceList)
{
    setEditor(list_);
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        // The signal also comes when the program changes the row, and filling_ tells the two
        // apart.
        if (!filling_) chosen();
    });
    this->choices(std::move(choices));
}

lst& lst::choices(Choices choices)
{
    // Put back on leaving, even through an exception; left standing, it would silence the user's
    // choices.
    const QScopedValueRollback filling(filling_, true);
    choices_ = std::move(choices);
    list_->clear();
    for (const Choice& choice : choices_) list_->addItem(choice.text);
    // Has no effect on an empty list, for which value() then answers an empty value.
    list_->setCurrentRow(0);
    return *this;
}

Value lst::value() const
{
    return list_->currentRow() < 0 ? Value() : choices_[list_->currentRow()].code;
}

void lst::display(const Value& value)
{
    const QScopedValueRollback filling(filling_, true);
    // An unknown code leaves no row current.
    list_->setCurrentRow(indexOf(choices_, value));
}

bool lst::takeKey(QKeyEvent& key)
{
    return passArrows(list_, key);
}

}  // namespace talvo
