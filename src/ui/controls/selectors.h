// The lists of the trade: interest decks, document types and the payroll's groupings.
#pragma once

#include "ui/controls/choices.h"

namespace talvo {

/// The status level of a posting line, 0 to 8, with the names that the installation gives to its kind of account.
class status : public Chained<status, cbo> {
public:
    static constexpr char prompt[] = "Status";
    explicit status(frm& form);

    int get_value() const { return value().integer(); }
    void set_gl(const QString& glnum);
    /// Proposes a unit's level; what the user chose for the same unit and kind of account stands. -1 turns it off.
    void set_status(int level, const QString& unit);
    void isActive(bool active);
    void reset() override;

protected:
    /// A blank level is zero.
    void display(const Value& level) override { cbo::display(level.isEmpty() ? 0 : level); }

private:
    void fill();

    QString naming_;  // The prefix of the installation's columns that name the levels; empty for none.
    std::optional<std::pair<QString, QString>> proposedFor_;
};

/// The document types of A/P or A/R. Its value is the type's number, or none for "All types".
class invoice_type : public Chained<invoice_type, cbo> {
public:
    static constexpr char prompt[] = "Application Type";
    enum class Of { AP, AR };
    explicit invoice_type(frm& form, Of appType = Of::AP);

    QString get_type() const { return shownText(); }
};

/// "All", whose code is empty, and the class codes of the employees of the form's company.
class employee_classcode : public Chained<employee_classcode, cbo> {
public:
    static constexpr char prompt[] = "Class Code";
    explicit employee_classcode(frm& form);

    /// To be called once the form has its company, and whenever that changes.
    void fill();
};

/// "W", "B", "M" or "S"; empty for "All".
class employee_payperiod : public Chained<employee_payperiod, cbo> {
public:
    static constexpr char prompt[] = "Pay Period";
    explicit employee_payperiod(frm& form);
};

/// "1" to "4", at first the working date's quarter.
class employee_qtr : public Chained<employee_qtr, cbo> {
public:
    static constexpr char prompt[] = "Quarter";
    explicit employee_qtr(frm& form);

    QString get_valueFullText() const { return shownText(); }
};

}  // namespace talvo
