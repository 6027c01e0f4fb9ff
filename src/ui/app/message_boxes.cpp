#include "ui/app/message_boxes.h"

#include "ui/app/main_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace talvo {
namespace {

/// Escape and the close box give the last one, except that they abort rather than ignore.
std::vector<Answer> answersOf(Buttons buttons)
{
    using enum Answer;
    switch (buttons) {
    case Buttons::OkCancel: return {Ok, Cancel};
    case Buttons::YesNo: return {Yes, No};
    case Buttons::YesNoCancel: return {Yes, No, Cancel};
    case Buttons::RetryCancel: return {Retry, Cancel};
    case Buttons::AbortRetryIgnore: return {Abort, Retry, Ignore};
    default: return {Ok};
    }
}

// In the order of `Answer` and of `Icon`.
constexpr std::array standardButtons{QMessageBox::Ok,    QMessageBox::Cancel, QMessageBox::Yes,   QMessageBox::No,
                                     QMessageBox::Abort, QMessageBox::Retry,  QMessageBox::Ignore};
constexpr std::array standardIcons{QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                   QMessageBox::Warning, QMessageBox::Information};

QMessageBox::StandardButton buttonFor(Answer answer)
{
    return standardButtons.at(static_cast<size_t>(answer));
}

/// The window manager cuts a title that the box is too narrow for, and a box is as narrow as its text: "Vendor"
/// under "Field Required". The room is for the title in a bold face, its icon and three buttons of the title bar.
void makeRoomForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty()) return;
    QFont bold = box.font();
    bold.setBold(true);
    const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int wanted = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 5 * std::max(titleBar, 24);
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

/// Qt wraps a box's text at half the width of a small screen, which leaves a paragraph of a long question a word on a
/// line of its own ("now and from now / on?"): such a text gets lines of about eighty characters, as far as the
/// screen has room.
void makeRoomForParagraphs(QMessageBox& box, const QString& text)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const QFontMetrics metrics(box.font());
    const qsizetype longest = std::ranges::max(text.split('\n'), {}, &QString::size).size();
    if (!grid || longest <= 60) return;
    const QRect screen = (box.parentWidget() ? box.parentWidget() : &box)->screen()->availableGeometry();
    const int line = std::min(metrics.averageCharWidth() * int(std::min<qsizetype>(longest, 80)), screen.width() / 2);
    const int icon = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    grid->addItem(new QSpacerItem(line + 2 * icon, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                  0, 1, grid->columnCount());
}

}  // namespace

Answer MessageBoxes::show(const Message& message)
{
    QMessageBox box(dialogOwner());
    box.setWindowTitle(message.title);
    box.setIcon(standardIcons.at(static_cast<size_t>(message.icon)));
    box.setTextFormat(Qt::PlainText);
    const QString text = QString(message.text).replace("\r\n", "\n").replace('\r', '\n');
    box.setText(text);

    const std::vector<Answer> answers = answersOf(message.buttons);
    const Answer escape = answers.back() == Answer::Ignore ? Answer::Abort : answers.back();
    for (const Answer answer : answers) box.addButton(buttonFor(answer));
    box.setDefaultButton(buttonFor(std::ranges::count(answers, message.preferred) ? message.preferred : answers[0]));
    box.setEscapeButton(buttonFor(escape));
    makeRoomForTitle(box);
    makeRoomForParagraphs(box, text);

    // The field that had the focus has it back as the box closes, and not only once the window system has moved the
    // focus back too: the first key after a message belongs to the form that asked.
    const QPointer<QWidget> hadFocus = QApplication::focusWidget();
    const int pressed = box.exec();
    if (box.parentWidget()) box.parentWidget()->activateWindow();
    if (hadFocus && hadFocus->isVisible() && hadFocus->isEnabled()) hadFocus->setFocus(Qt::ActiveWindowFocusReason);
    const auto answer = std::ranges::find(answers, pressed, buttonFor);
    return answer == answers.end() ? escape : *answer;
}

}  // namespace talvo
