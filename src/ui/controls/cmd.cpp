#include "ui/controls/cmd.h"

#include "ui/app/error_manager.h"
#include "ui/controls/captions.h"
#include "ui/forms/frm.h"

namespace talvo {
namespace {

/// By the caption's first word, after the digit of its access key ("1 Add").
QString usualIcon(const QString& caption)
{
    static const QHash<QString, QString> icons{
        {"Add", "list-add"},         {"New", "list-add"},          {"Edit", "document-edit"},
        {"Save", "document-save"},   {"Cancel", "dialog-cancel"},  {"OK", "dialog-ok"},
        {"Delete", "edit-delete"},   {"Remove", "list-remove"},    {"Recall", "edit-undo"},
        {"Close", "dialog-close"},   {"Exit", "dialog-close"},     {"First", "go-first"},
        {"Prior", "go-previous"},    {"Previous", "go-previous"},  {"Back", "go-previous"},
        {"Next", "go-next"},         {"Last", "go-last"},          {"View", "document-preview"},
        {"Print", "document-print"}, {"File", "document-save-as"}, {"Margin", "format-indent-more"},
        {"Email", "mail-send"},      {"Get", "edit-find"},         {"Find", "edit-find"},
        {"Clear", "edit-clear"},     {"Browse", "document-open"},  {"Help", "help-contents"},
        {"Update", "dialog-ok"},     {"Post", "dialog-ok"},
    };
    static const QRegularExpression accessDigit("^\\d ");
    return icons.value(QString(caption).remove(accessDigit).section(' ', 0, 0));
}

}  // namespace

cmd::cmd(frm& form, const QString& caption, std::function<void()> action) : form_(form), action_(std::move(action))
{
    this->caption(caption);
    connect(this, &QPushButton::clicked, this, [this] { run(); });
}

cmd& cmd::caption(const QString& text)
{
    setText(markedCaption(text));
    setAccessibleName(plainCaption(text));
    return icon(usualIcon(accessibleName()));
}

cmd& cmd::onClick(std::function<void()> action)
{
    action_ = std::move(action);
    return *this;
}

cmd& cmd::tip(const QString& text)
{
    setToolTip(text);
    return *this;
}

cmd& cmd::icon(const QString& name)
{
    setIcon(name.isEmpty() ? QIcon() : QIcon::fromTheme(name));
    return *this;
}

cmd& cmd::cancels()
{
    cancels_ = true;
    return *this;
}

cmd& cmd::enabledWhen(std::function<bool()> rule)
{
    rule_ = std::move(rule);
    return *this;
}

cmd& cmd::enableIt(bool allowed)
{
    allowed_ = allowed;
    // A rule may read members that a form under construction does not have yet.
    setEnabled(allowed && (!rule_ || form_.bIsLoadingForm || rule_()));
    return *this;
}

cmd& cmd::onRefresh(std::function<void()> update)
{
    update_ = std::move(update);
    return *this;
}

cmd& cmd::sharesKey()
{
    sharesKey_ = true;
    return *this;
}

bool cmd::skipsValidation() const
{
    static const QRegularExpression leaves("^(Cancel|Close|Exit|Clear)\\b");
    return cancels_ || accessibleName().contains(leaves);
}

void cmd::refresh()
{
    if (rule_) setEnabled(allowed_ && rule_());
    if (update_) update_();
}

bool cmd::event(QEvent* event)
{
    if (event->type() != QEvent::Shortcut) return QPushButton::event(event);
    // At once: Qt would click a moment later, when the next keys have gone into the entry that is being saved.
    click();
    return true;
}

void cmd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QPushButton::keyPressEvent(event);
    // Enter held down to run through the fields must not press the button at their end.
    if (!event->isAutoRepeat()) click();
}

void cmd::run()
{
    // A second click may arrive while the first one's work shows its progress.
    if (running_ || !action_) return;
    const QPointer<cmd> alive(this);
    running_ = true;
    guarded([this] {
        if (skipsValidation() || form_.leaveField()) action_();
    });
    if (alive) running_ = false;
}

}  // namespace talvo
