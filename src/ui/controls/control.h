// What every input field of a form has in common: a value, a label, its checks and its tie to a record.
//
//     page.add<txt>("Number", vendor::number).picture("!!!!!").key();
//     page.add<date_calendar>("Due Date").remembered().onChange([this] { recalculate(); });
//
// An entry is checked when the user leaves the field. One that is refused keeps the focus; one that is accepted is
// reported to `onChange` and to the form's `onAfterChange`. Setting a value from code checks and reports nothing.
#pragma once

#include "xbase/records/record.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace talvo {

class frm;

class Control : public QWidget {
public:
    frm& form() const { return form_; }
    /// Its name in messages: the label, unless `displayName` gave another.
    QString cDisplayName() const;

    /// What a record stores of it: for a lookup the key, for a list the code.
    virtual Value value() const = 0;
    /// The value as a person reads it.
    virtual QString shownText() const { return value().text(); }
    /// Also writes the column that the control is bound to.
    void set_value(const Value& value);
    virtual void clear() { set_value({}); }
    /// Puts back the default value.
    virtual void reset() { set_value(defaultValue_); }

    /// A field that follows the form's mode is enabled only when both allow it.
    void enableIt(bool enabled);
    /// Moves the focus here without checking the field that had it.
    void mySetFocus();
    void setLabel(const QString& text);
    /// The widget that takes the keys.
    QWidget* editor() const { return editor_; }

    /// Checks the entry as leaving the field does, and reports it when it is accepted.
    bool accept();
    /// The check before a save. A refusal has shown its message.
    virtual bool formValid();
    /// The user changed the entry, and it has not been accepted yet.
    bool isPending() const { return pending_; }
    /// Reads the bound column again and follows the form's mode.
    virtual void refresh();

    bool bRequired = false;
    bool bAcceptEmpty = false;
    bool bEditWatch = false;
    bool bSaveState = false;
    bool bEditModeSetFirst = false;
    bool bTabStop = true;

protected:
    explicit Control(frm& form);

    virtual void display(const Value& value) = 0;
    /// The control's own check of an entry. A refusal shows its message.
    virtual bool fieldValid() { return true; }
    virtual bool isEmptyEntry() const { return value().isEmpty(); }
    /// Takes no more than `column` holds.
    virtual void fit(const Field& /*column*/) {}
    /// The focus has arrived.
    virtual void entered() {}
    /// An entry was accepted and is about to be reported.
    virtual void accepted() {}
    /// True when the key was used up. Enter, Tab and the arrows otherwise move to another field.
    virtual bool takeKey(QKeyEvent& /*key*/) { return false; }
    /// Where the label goes. False leaves it to the panel's label column.
    virtual bool showOwnLabel(const QString& /*text*/) { return false; }

    void setEditor(QWidget* editor);
    /// Has the keys and the focus of a further widget count as the control's.
    void watch(QWidget* widget);
    QHBoxLayout& line() const { return *line_; }
    /// Pixels for a box of so many characters.
    int widthOf(int characters) const;
    /// A button beside the editor that leaves the focus in it.
    QWidget* addHelper(const QString& icon, const QString& tip, std::function<void()> action);
    /// To be called after each change that the user makes.
    void edited();
    /// The same for a choice, which is checked and reported at once.
    void chosen();
    /// Has the entry checked before the next save.
    void markPending() { pending_ = true; }
    /// Writes the bound column.
    void store();
    /// Warns, and answers false.
    bool refuse(const QString& text) const;
    bool refuseRequired(const QString& text) const;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class Self, class Base>
    friend class Chained;
    friend class Panel;
    friend class Grid;

    void bindTo(Record& record, const AnyColumn& column);
    Record& formRecord() const;
    const Field* boundField() const;
    void followMode();
    bool moveByKey(const QKeyEvent& key);

    frm& form_;
    QHBoxLayout* line_;
    QWidget* editor_ = nullptr;
    QLabel* label_ = nullptr;
    QString displayName_;
    Value defaultValue_;
    Record* record_ = nullptr;
    QString column_;
    bool enabled_ = true;
    bool fitted_ = false;
    bool isKey_ = false;
    bool pending_ = false;
    bool hadFocus_ = false;
    std::vector<std::function<bool()>> checks_;
    std::vector<std::function<void()>> listeners_;
};

/// The settings that every control has. Each answers the control under its own type, so that they chain.
template <class Self, class Base = Control>
class Chained : public Base {
public:
    using Base::Base;

    /// Shows and changes `column` of `record`, which must outlive the form, and takes its width.
    Self& bind(Record& record, const AnyColumn& column) { return this->bindTo(record, column), self(); }
    /// The same for the form's `oRecord`.
    Self& bind(const AnyColumn& column) { return bind(this->formRecord(), column); }
    /// Takes the column's width without being bound to it.
    Self& like(const AnyColumn& column) { return static_cast<Control&>(*this).fit(column), self(); }
    /// The value now and after `reset`.
    Self& initially(const Value& value) { return this->set_value(this->defaultValue_ = value), self(); }

    /// Must be filled before a save.
    Self& required(bool on = true) { return this->bRequired = on, self(); }
    /// Required, and fixed once the record has been saved.
    Self& key() { return this->isKey_ = true, required(); }
    /// May be left empty, without any check.
    Self& optional() { return this->bAcceptEmpty = true, required(false); }
    Self& readOnly() { return this->enableIt(false), self(); }
    /// Enabled only while the form adds or edits.
    Self& editWatch(bool on = true) { return this->bEditWatch = on, self(); }
    /// Gets the focus when an edit begins.
    Self& editFirst() { return this->bEditModeSetFirst = true, self(); }
    /// The workstation's last choice comes back when the form next opens.
    Self& remembered(bool on = true) { return this->bSaveState = on, self(); }
    Self& displayName(const QString& name) { return this->displayName_ = name, self(); }
    Self& tip(const QString& text) { return this->setToolTip(text), self(); }

    /// A further check of an entry. To refuse, say why and answer false.
    Self& onValid(std::function<bool()> check) { return this->checks_.push_back(std::move(check)), self(); }
    Self& onChange(std::function<void()> listener) { return this->listeners_.push_back(std::move(listener)), self(); }

protected:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace talvo
