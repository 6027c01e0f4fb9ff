// The field in which a key of a master file is entered, by number or by name.
//
// Each keystroke completes the entry from the rows of the form's company, and the label beside the box shows the
// other half of the pair. The button, F4 or Alt+Down drops the list. The rows are read when first needed, and again
// when the company changes or the form is told that master data did.
#pragma once

#include "data/cursor.h"
#include "ui/controls/control.h"

class QLineEdit;

namespace talvo {

class Grid;

class combox : public Chained<combox> {
public:
    /// The key of the chosen row; empty when there is none.
    QString get_validvalue() const { return key_; }
    /// The text in the box, which is a name when the workstation enters this kind of key by name.
    QString get_value() const;
    /// The name of the chosen row.
    QString get_description() const;
    QString get_caption() const;
    void set_caption(const QString& text);
    /// A column of the chosen row; blank when there is none.
    template <class T>
    T operator[](const Column<T>& column) const
    {
        return row() && row()->has(column) ? (*row())[column] : T{};
    }
    const Record* row() const;

    Value value() const override { return key_; }
    bool formValid() override;
    /// Has the rows read again when they are next needed.
    void requery();
    /// Looks the key up again if the company is no longer the one whose rows were read.
    void followCompany();

    /// Lists the rows of the company in `company` in place of the form's.
    void follow(const Control& company) { company_ = &company; }

    /// When false, any text is accepted.
    bool bNeedToValidate = true;

    struct Fields {
        AnyColumn number;
        AnyColumn name;
        bool byName = false;
        /// Further columns of the list, with their titles.
        std::vector<std::pair<QString, AnyColumn>> listed = {};
    };

protected:
    combox(frm& form, Fields fields);

    /// The rows of `company`, in the order in which they are searched.
    virtual Cursor genCursor(const QString& company) = 0;
    /// Empty for a list that is the same in every company.
    virtual QString companyNumber() const;
    /// A key that is valid without a row.
    virtual bool standsAlone(const QString& /*key*/) const { return false; }
    /// The key has changed, by typing or from code.
    virtual void keyChanged() {}

    void setFields(Fields fields);
    /// The column that is typed.
    const AnyColumn& searchField() const { return fields_.byName ? fields_.name : fields_.number; }
    void enableList(bool enabled);
    void lookUpAgain(QString key);

    void display(const Value& value) override;
    bool fieldValid() override;
    bool isEmptyEntry() const override { return get_value().isEmpty(); }
    void entered() override;
    bool takeKey(QKeyEvent& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    int findKey(const QString& key) const;
    int findText(const QString& text, bool whole) const;
    void choose(int row);
    void chooseNone(const QString& text);
    void showRow(int row);
    void updateTextBox();
    void showGrid();
    void takeFromList();

    Fields fields_;
    QLineEdit* box_;
    QWidget* button_;
    QLabel* caption_;
    Grid* list_ = nullptr;
    const Control* company_ = nullptr;
    std::optional<QString> loadedFor_;
    Cursor rows_;
    std::vector<QString> searched_;  // The typed column of each row, in capitals.
    std::optional<Record> chosen_;
    QString key_;
    bool completing_ = false;
};

}  // namespace talvo
