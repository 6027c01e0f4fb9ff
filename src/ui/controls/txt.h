// Text fields. They take only characters of the books' code page, and no more of them than their column holds.
#pragma once

#include "ui/controls/control.h"

class QLineEdit;
class QPlainTextEdit;

namespace talvo {

class txt : public Chained<txt> {
public:
    explicit txt(frm& form, int length = 0);

    QString get_value() const;
    Value value() const override { return get_value(); }
    bool formValid() override;

    /// The most characters that it takes.
    txt& length(int characters);
    /// "9" takes a digit, "!" any character as a capital and "X" any character; all else is put in as it stands.
    /// A required field must fill its picture.
    txt& picture(const QString& mask);
    txt& upper();
    /// Shows dots for what is typed.
    txt& secret();

protected:
    void display(const Value& value) override;
    void fit(const Field& column) override;
    void entered() override;

private:
    void resizeBox();
    void shape(QString& typed, int& caret) const;

    QLineEdit* box_;
    QString mask_;
    int length_ = 0;
    int columnWidth_ = 0;
    bool upper_ = false;
};

/// Shows a text that cannot be changed.
class txtlabel : public txt {
public:
    explicit txtlabel(frm& form, int length = 0) : txt(form, length) { readOnly(); }
};

/// One letter out of `cValidChars`, in which a blank allows an empty entry.
class txt1char : public txt {
public:
    txt1char(frm& form, QString cValidChars);

protected:
    bool fieldValid() override;

private:
    QString cValidChars_;
};

class yes_no : public txt1char {
public:
    explicit yes_no(frm& form);
};

class txtzip : public txt {
public:
    explicit txtzip(frm& form) : txt(form) { picture("99999-9999"); }
};

class txtphone : public txt {
public:
    explicit txtphone(frm& form) : txt(form) { picture("(999)999-9999"); }
};

class invoice_number : public txt {
public:
    static constexpr char prompt[] = "Invoice Number";
    explicit invoice_number(frm& form) : txt(form, 20) { upper().displayName(prompt); }
};

/// Text of several lines. Enter begins a new line; Tab moves on.
class edt : public Chained<edt> {
public:
    explicit edt(frm& form, int lines = 4);

    QString get_value() const;
    Value value() const override { return get_value(); }

protected:
    void display(const Value& value) override;
    void fit(const Field& column) override { length_ = column.type == FieldType::Memo ? 0 : column.width; }
    bool takeKey(QKeyEvent& key) override;

private:
    void typed();

    QPlainTextEdit* box_;
    int length_ = 0;
};

}  // namespace talvo
