// Fields that choose: check boxes, lists and option groups. A choice made with a click is reported at once.
#pragma once

#include "ui/controls/control.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;

namespace talvo {

/// Bound to a text column it stores "Y" or "N", and to a number 1 or 0.
class chk : public Chained<chk> {
public:
    explicit chk(frm& form, bool ticked = false);

    bool get_value() const;
    Value value() const override;
    QString shownText() const override { return get_value() ? "Yes" : "No"; }
    bool formValid() override { return true; }

protected:
    void display(const Value& value) override;
    void fit(const Field& column) override;
    bool takeKey(QKeyEvent& key) override;
    bool showOwnLabel(const QString& text) override;

    Value::Type stored_ = Value::Type::Logical;

private:
    QCheckBox* box_;
};

/// A check box whose `value` is "Y" or "N".
class chk_to_yesno : public chk {
public:
    explicit chk_to_yesno(frm& form) : chk(form) { stored_ = Value::Type::Text; }
};

/// One entry of a list: `{"W", "Weekly"}`, or a text that is its own code.
struct Choice {
    Choice(Value code, QString text) : code(std::move(code)), text(std::move(text)) {}
    Choice(const QString& text) : code(text), text(text) {}
    Choice(const char* text) : Choice(QString(text)) {}

    Value code;
    QString text;
};
using Choices = std::vector<Choice>;

/// A drop-down list. Its value is the code of the chosen entry, at first of the first one.
class cbo : public Chained<cbo> {
public:
    explicit cbo(frm& form, Choices choices = {});

    cbo& choices(Choices choices);
    /// The code, as text.
    QString get_value() const { return value().text(); }
    Value value() const override;
    QString shownText() const override;
    /// Of the chosen entry, from 0; -1 when there is none.
    int index() const;
    void reset() override;

protected:
    void display(const Value& value) override;
    bool isEmptyEntry() const override { return value().text().isEmpty(); }
    bool takeKey(QKeyEvent& key) override;

    QComboBox* box_;
    Choices choices_;
};

/// A code that may be typed, and that is completed from a list of codes and names.
class cboautocomplete : public cbo {
public:
    cboautocomplete(frm& form, const Choices& choices, int length);

    Value value() const override;

protected:
    void display(const Value& value) override;
    void fit(const Field& column) override;
    bool takeKey(QKeyEvent& key) override;

private:
    void complete();

    bool completing_ = false;
};

class cbostate : public cboautocomplete {
public:
    explicit cbostate(frm& form);
};

class cbocountry : public cboautocomplete {
public:
    explicit cbocountry(frm& form);
};

/// One of a few options, counted from 1: `add<opt>("Report Type").options({"Detail", "Summary"})`.
class opt : public Chained<opt> {
public:
    explicit opt(frm& form);

    opt& options(const QStringList& captions, Qt::Orientation flow = Qt::Vertical);
    int get_value() const;
    Value value() const override { return get_value(); }
    QString shownText() const override;
    bool formValid() override { return true; }
    void enableOption(int option, bool enabled);

protected:
    void display(const Value& value) override;
    bool takeKey(QKeyEvent& key) override;

private:
    QButtonGroup* group_;
};

class spn : public Chained<spn> {
public:
    spn(frm& form, int lowest, int highest);

    int get_value() const;
    Value value() const override { return get_value(); }

protected:
    void display(const Value& value) override;
    bool takeKey(QKeyEvent& key) override;

private:
    QSpinBox* box_;
};

/// An open list. Its value is the code of the current entry.
class lst : public Chained<lst> {
public:
    explicit lst(frm& form, Choices choices = {});

    lst& choices(Choices choices);
    Value value() const override;

protected:
    void display(const Value& value) override;
    bool takeKey(QKeyEvent& key) override;

private:
    QListWidget* list_;
    Choices choices_;
    bool filling_ = false;
};

}  // namespace talvo
