/*
 * Turns the text of a masked box into a date each time one is asked for. Typing, the one-key steps
 * and the calendar all end in edited(), which marks the entry pending and stores it; the check
 * waits for accept(), which runs fieldValid and then accepted. saveDate_ is taken while nothing is
 * pending and is what an invalid entry falls back to. The mask fixes each part's place, and the
 * caret code relies on that.
 */
#include "ui/controls/date_calendar.h"

#include "base/dates.h"
#include "ui/app/application.h"
#include "ui/controls/calendar.h"
#include "ui/forms/frm.h"

namespace talvo {
namespace {

// Positions in "05/07/2021".
constexpr int dayAt = 3;
constexpr int yearAt = 6;
constexpr int textLength = 10;

// These stand for no limit in isWideOpen. They are not bounds: fieldValid does not compare an
// entry with them.
const QDate earliestDate(1900, 1, 1);
const QDate latestDate(2099, 12, 31);

/// A year of two digits is the one nearest to `today`.
int fullYear(int twoDigits, QDate today)
{
    // With today in 2021 the years run from 1971 to 2070: 71 gives 1971 + 0, 21 gives 1971 + 50
    // and 70 gives 1971 + 99. Adding 100 keeps the remainder from being negative.
    const int earliest = today.year() - 50;
    return earliest + (twoDigits - earliest % 100 + 100) % 100;
}

}  // namespace

date_calendar::date_calendar(frm& form, DefaultDate defaultDate) : Chained(form), box_(new QLineEdit)
{
    setEditor(box_);
    box_->setInputMask("00/00/0000");
    box_->setFixedWidth(widthOf(8));
    box_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Unlike textChanged, textEdited is silent when setText fills the box, so display() does not
    // make the entry pending.
    connect(box_, &QLineEdit::textEdited, this, [this] { edited(); });
    addHelper("view-calendar", "Calendar", [this] { pick(); });
    startsAt(defaultDate);
}

QDate date_calendar::get_value() const
{
    // text() drops the mask's blanks, so an empty box gives three empty parts. A year of one or
    // three digits gives the empty date; 02/30 gives an invalid one.
    const QStringList parts = box_->text().split('/');
    const QString year = parts.value(2);
    if (year.size() != 2 && (year.size() != 4 || year.startsWith('0'))) return {};
    return {year.size() == 2 ? fullYear(year.toInt(), form().today()) : year.toInt(), parts[0].toInt(),
            parts[1].toInt()};
}

QString date_calendar::get_valueAsChar() const
{
    return get_value().isValid() ? shownText() : "  /  /    ";
}

QString date_calendar::shownText() const
{
    return dateText(get_value());
}

bool date_calendar::isWideOpen() const
{
    return get_value() == earliestDate || get_value() == latestDate;
}

void date_calendar::refresh()
{
    Control::refresh();
    // The record has been read by now, so the default goes in only where it holds no date. A box
    // the user has just emptied is pending and stays empty.
    if (form().bAddMode && isEmptyEntry() && !isPending()) set_value(default_);
}

date_calendar& date_calendar::startsAt(DefaultDate defaultDate)
{
    switch (defaultDate) {
    case DefaultDate::Earliest: default_ = earliestDate; break;
    case DefaultDate::Today: default_ = form().today(); break;
    case DefaultDate::Latest: default_ = latestDate; break;
    case DefaultDate::None: default_ = {}; break;
    }
    return initially(default_);
}

date_calendar& date_calendar::flagged(bool year, bool month)
{
    flagYear_ = year;
    flagMonth_ = month;
    return *this;
}

void date_calendar::display(const Value& value)
{
    box_->setText(dateText(value.date()));
    box_->setCursorPosition(0);
    if (box_->hasFocus()) box_->setSelection(0, 2);
}

bool date_calendar::fieldValid()
{
    const QDate date = get_value();
    if (!date.isValid()) {
        // Puts the earlier date back into the box and the bound column, to which edited() has
        // already written the bad entry. An empty box comes here too, unless the field is
        // optional.
        set_value(saveDate_);
        return refuse("Invalid date.");
    }
    const auto goesOn = [this](const QString& question) {
        return form().dialogs().show({question, Icon::Warning, Buttons::YesNo}) == Answer::Yes;
    };
    const QDate today = form().today();
    bool valid = true;
    if (oApp().flagYear && flagYear_ && date.year() != today.year()) {
        valid = goesOn("Year failure.  Do you want to continue?");
    }
    if (oApp().flagMonth && flagMonth_ && date.month() != today.month()) {
        // The question stands before `valid`, so it is asked even after a No to the year. A No
        // leaves the date in the box.
        valid = goesOn("Month failure.  Do you want to continue?") && valid;
    }
    return valid;
}

bool date_calendar::isEmptyEntry() const
{
    return box_->text() == "//";
}

void date_calendar::entered()
{
    if (!isPending()) saveDate_ = get_value();
    box_->setSelection(0, 2);
}

void date_calendar::accepted()
{
    saveDate_ = get_value();
    display(saveDate_);
}

bool date_calendar::takeKey(QKeyEvent& key)
{
    // Taken before the key can change the text; once an entry is pending, the box may hold half a
    // date.
    if (!isPending()) saveDate_ = get_value();
    if ((key.key() == Qt::Key_F4 && !key.modifiers()) ||
        (key.key() == Qt::Key_Down && key.modifiers() == Qt::AltModifier)) {
        pick();
        return true;
    }
    if (key.text().size() != 1 || key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;

    const QChar typed = key.text().at(0);
    if (typed == '/') {
        // The slash is used up even when there is nothing to complete: after two digits the mask
        // has already moved the caret past its own.
        finishPart();
        return true;
    }
    // A year is typed afresh: "21" over "2020" would make 2120.
    if (typed.isDigit() && !box_->hasSelectedText() && box_->cursorPosition() == yearAt) {
        box_->setSelection(yearAt, textLength - yearAt);
    }
    return takeShortcut(typed.toUpper());
}

bool date_calendar::takeShortcut(QChar key)
{
    // An empty or unfinished entry counts from the clock's date, whereas T gives the form's
    // working date.
    const QDate date = get_value().isValid() ? get_value() : oApp().clock().date();
    switch (key.toLatin1()) {
    case '+':
    case '=': enter(date.addDays(1)); break;
    case '-':
    case '_': enter(date.addDays(-1)); break;
    case 'T': enter(form().today()); break;
    case 'M': enter(getBegMonth(date)); break;
    case 'H': enter(getEndMonth(date)); break;
    case 'Y': enter(getBegYear(date)); break;
    case 'R': enter(getEndYear(date)); break;
    default: return false;
    }
    return true;
}

bool date_calendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && !box_->hasSelectedText()) {
        const int caret = isEmptyEntry() ? 0 : box_->cursorPosition();
        // A plain click selects one part: caret 1 the month, 4 the day, and 7 the last two digits
        // of the year, so that 22 typed over 2021 makes 2022.
        box_->setSelection(caret < dayAt ? 0 : caret < yearAt ? dayAt : yearAt + 2, 2);
    }
    return Control::eventFilter(watched, event);
}

void date_calendar::enter(QDate date)
{
    display(date);
    edited();
}

/// A slash after one digit of the month or day: "3/" is "03/".
void date_calendar::finishPart()
{
    const int caret = box_->cursorPosition();
    if (box_->hasSelectedText() || (caret != 1 && caret != dayAt + 1)) return;
    QString text = box_->displayText();
    // displayText() keeps the blanks, so positions hold: with the caret at 1 behind a lone 3, the
    // first two characters become 03 and the caret goes to 3, the day.
    box_->setText(text.replace(caret - 1, 2, '0' + text.mid(caret - 1, 1)));
    box_->setCursorPosition(caret + 2);
    edited();
}

void date_calendar::pick()
{
    const QDate picked =
        askCalendar(*box_, get_value().isValid() ? get_value() : oApp().clock().date(), form().today());
    if (picked.isValid()) enter(picked);
}

}  // namespace talvo
