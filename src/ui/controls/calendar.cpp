/*
 * Builds a popup around Qt's month calendar and waits in exec() until the user accepts or leaves
 * it. The calendar's selected date is the one state: the flip buttons, the Today button and the
 * grid all change it, and the label above follows its signal. Only accepting reads it back as the
 * answer.
 */
#include "ui/controls/calendar.h"

#include "base/dates.h"
#include "ui/controls/popup.h"

namespace talvo {
namespace {

QLayout* monthBar(QCalendarWidget& month)
{
    auto* bar = new QHBoxLayout;
    const auto addFlip = [&](const char* icon, const char* tip, int months) {
        auto* button = new QToolButton;
        button->setIcon(QIcon::fromTheme(icon));
        button->setText(tip);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        // addMonths stays within the target month, so January 31 goes on to the last day of
        // February.
        QObject::connect(button, &QToolButton::clicked, &month,
                         [&month, months] { month.setSelectedDate(month.selectedDate().addMonths(months)); });
        bar->addWidget(button);
    };
    auto* shown = new QLabel;
    shown->setAlignment(Qt::AlignCenter);
    const auto refreshDisplay = [&month, shown] { shown->setText(month.selectedDate().toString("M/d/yyyy")); };
    QObject::connect(&month, &QCalendarWidget::selectionChanged, shown, refreshDisplay);
    // The date was selected before the signal was connected, so the first text is set by hand.
    refreshDisplay();

    addFlip("go-first", "Previous Year", -12);
    addFlip("go-previous", "Previous Month", -1);
    bar->addWidget(shown, 1);
    addFlip("go-next", "Next Month", 1);
    addFlip("go-last", "Next Year", 12);
    return bar;
}

}  // namespace

QDate askCalendar(QWidget& field, QDate date, QDate today)
{
    QDialog popup(&field, Qt::Popup);
    popup.setAccessibleName("Calendar");
    // Declared after the popup and so destroyed before it, which takes it out of the popup's
    // children before those are deleted.
    QCalendarWidget month;
    month.setLocale(QLocale::English);
    month.setFirstDayOfWeek(Qt::Sunday);
    // The bar from monthBar stands in for Qt's own.
    month.setNavigationBarVisible(false);
    month.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    month.setSelectedDate(date);
    // Enter or a double click on a day accepts at once, while a single click only selects it.
    QObject::connect(&month, &QCalendarWidget::activated, &popup, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    // The actions may hold references to the locals here, since exec() returns before those go.
    const auto addButton = [&](const QString& caption, const QString& tip, const std::function<void()>& action) {
        auto* button = new QPushButton(caption);
        button->setToolTip(tip);
        QObject::connect(button, &QPushButton::clicked, &popup, action);
        buttons->addWidget(button);
        return button;
    };
    addButton("Today: " + dateText(today), {}, [&] { month.setSelectedDate(today); });
    QPushButton* save = addButton("Save", "Accept", [&] { popup.accept(); });
    addButton("Cancel", "Return", [&] { popup.reject(); });

    auto* layout = new QVBoxLayout(&popup);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(monthBar(month));
    layout->addWidget(&month);
    layout->addLayout(buttons);
    save->setDefault(true);
    // Lets the arrow keys move the date from the start.
    month.setFocus();
    popup.adjustSize();
    placePopup(popup, field);
    return popup.exec() == QDialog::Accepted ? month.selectedDate() : QDate();
}

}  // namespace talvo
