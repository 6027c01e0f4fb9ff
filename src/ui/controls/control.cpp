#include "ui/controls/control.h"

#include "ui/app/error_manager.h"
#include "ui/controls/captions.h"
#include "ui/forms/frm.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace talvo {
namespace {

/// A field's own button, such as the one that drops its list. The focus it is given passes to the field, whose frame
/// shows it: the button, which is not told when the field loses it again, never draws it.
class HelperButton : public QToolButton {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.state &= ~QStyle::State_HasFocus;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

}  // namespace

Control::Control(frm& form) : form_(form), line_(new QHBoxLayout(this))
{
    line_->setContentsMargins(0, 0, 0, 0);
    line_->setSpacing(0);
}

QString Control::cDisplayName() const
{
    if (!displayName_.isEmpty()) return displayName_;
    return accessibleName().remove(QRegularExpression(R"(^\*|:$)"));
}

void Control::set_value(const Value& value)
{
    display(value);
    pending_ = false;
    store();
}

void Control::enableIt(bool enabled)
{
    enabled_ = enabled;
    followMode();
}

void Control::mySetFocus()
{
    form_.enterField(this);
    setFocus(Qt::TabFocusReason);
}

void Control::setLabel(const QString& text)
{
    if (!showOwnLabel(markedCaption(text)) && label_) label_->setText(markedCaption(text));
    setAccessibleName(plainCaption(text));
    if (editor_) editor_->setAccessibleName(accessibleName());
}

bool Control::accept()
{
    const bool excused = bAcceptEmpty && isEmptyEntry();
    if (!excused && !(fieldValid() && std::ranges::all_of(checks_, [](const auto& check) { return check(); }))) {
        entered();  // So that it can be typed over.
        return false;
    }
    pending_ = false;
    accepted();
    for (const auto& listener : listeners_) listener();
    form_.onAfterChange(*this);
    return true;
}

bool Control::formValid()
{
    if (bRequired && isEmptyEntry()) return refuseRequired(cDisplayName());
    if (!pending_ || accept()) return true;
    return bRequired && refuseRequired("A valid " + cDisplayName() + " was not entered.");
}

void Control::refresh()
{
    followMode();
    const Field* field = boundField();
    if (!field) return;
    // The file's own width holds, which in older books is not the declared one.
    if (!std::exchange(fitted_, true)) fit(*field);

    const Value stored = record_->value(*field);
    if (pending_ && isEnabled() && stored == value()) return;
    display(stored);
    pending_ = false;
    if (editor_ && editor_->hasFocus()) entered();
}

void Control::setEditor(QWidget* editor)
{
    editor_ = editor;
    line_->addWidget(editor);
    setFocusProxy(editor);
    watch(editor);
}

void Control::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

int Control::widthOf(int characters) const
{
    // A short code can be all wide capitals; in longer texts the letters even out.
    constexpr int shortCode = 8;
    constexpr int frame = 14;
    const int digit = fontMetrics().horizontalAdvance('0');
    return digit * characters + digit * std::min(characters, shortCode) / 3 + frame;
}

QWidget* Control::addHelper(const QString& icon, const QString& tip, std::function<void()> action)
{
    auto* button = new HelperButton;
    button->setIcon(QIcon::fromTheme(icon));
    button->setText("...");
    button->setToolTip(tip + " (F4)");
    button->setAccessibleName(tip);
    button->setFixedHeight(editor_->sizeHint().height());
    line_->addWidget(button);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setFocusProxy(editor_);
    connect(button, &QToolButton::clicked, this, [action = std::move(action)] { guarded(action); });
    return button;
}

void Control::edited()
{
    pending_ = true;
    form_.enterField(this);
    store();
}

void Control::chosen()
{
    guarded([this] {
        // A choice made by its access key has not taken the focus from the field being typed in.
        if (!pending_) form_.leaveField();
        edited();
        accept();
    });
}

bool Control::refuse(const QString& text) const
{
    form_.dialogs().warn(text);
    return false;
}

bool Control::refuseRequired(const QString& text) const
{
    form_.dialogs().show({.text = text, .icon = Icon::Warning, .title = "Field Required"});
    return false;
}

bool Control::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (label_ && (type == QEvent::ShowToParent || type == QEvent::HideToParent)) {
        label_->setVisible(type == QEvent::ShowToParent);
    }
    return QWidget::event(event);
}

bool Control::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Back in its window, a field keeps its caret; the first one of a window that has just opened is entered.
        if (reason == Qt::PopupFocusReason || (reason == Qt::ActiveWindowFocusReason && hadFocus_)) return false;
        hadFocus_ = true;
        // The editor would undo a selection that is made before it has seen the event.
        watched->event(event);
        guarded([this] { entered(); });
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;

    auto& key = *static_cast<QKeyEvent*>(event);
    bool used = true;
    guarded([&] { used = !form_.followFocus() || takeKey(key) || moveByKey(key); });
    return used;
}

bool Control::moveByKey(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;

    const QWidget* const focused = form_.focusWidget();
    const bool back = key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && key.modifiers() & Qt::ShiftModifier);
    if (key.key() == Qt::Key_Up) {
        // The way out of an entry that cannot be finished now. It is still checked before a save.
        form_.moveFocus(this, false);
    } else if (back) {
        if (!pending_ || accept()) form_.moveFocus(this, false);
    } else if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        // A listener that has placed the focus knows better.
        if (accept() && form_.focusWidget() == focused) form_.enterFrom(*this);
    } else if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Down) {
        if (accept() && form_.focusWidget() == focused) form_.moveFocus(this, true);
    } else {
        return false;
    }
    return true;
}

void Control::bindTo(Record& record, const AnyColumn& column)
{
    record_ = &record;
    column_ = column.qname();
    fitted_ = false;
    fit(column);
    refresh();
}

Record& Control::formRecord() const
{
    return form_.oRecord;
}

const Field* Control::boundField() const
{
    return record_ ? record_->schema().find(column_) : nullptr;
}

void Control::store()
{
    if (const Field* field = boundField()) record_->setValue(*field, value());
}

void Control::followMode()
{
    const bool modeAllows = !bEditWatch || (form_.bEditMode && (form_.bAddMode || !isKey_));
    setEnabled(enabled_ && modeAllows);
}

}  // namespace talvo
