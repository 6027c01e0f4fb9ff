// The date field. Its button or F4 opens a calendar, and one key gives a nearby date:
// + and - the next and previous day, T today, M and H the ends of the month, Y and R those of the year.
#pragma once

#include "ui/controls/control.h"

class QLineEdit;

namespace talvo {

enum class DefaultDate {
    Earliest,  ///< 01/01/1900
    Today,     ///< The working date.
    Latest,    ///< 12/31/2099
    None,
};

class date_calendar : public Chained<date_calendar> {
public:
    /// A bound field shows its default only in a new record.
    explicit date_calendar(frm& form, DefaultDate defaultDate = DefaultDate::Today);

    QDate get_value() const;
    /// "05/07/2021", with blanks for the digits of the empty date.
    QString get_valueAsChar() const;
    Value value() const override { return get_value(); }
    QString shownText() const override;
    /// It holds the earliest or the latest date, and so limits nothing.
    bool isWideOpen() const;
    void refresh() override;

    date_calendar& startsAt(DefaultDate defaultDate);
    /// For posting dates: asks about another year or month than the working date's, if the installation wants that.
    date_calendar& flagged(bool year = true, bool month = true);

protected:
    void display(const Value& value) override;
    bool fieldValid() override;
    bool isEmptyEntry() const override;
    void entered() override;
    void accepted() override;
    bool takeKey(QKeyEvent& key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter(QDate date);
    bool takeShortcut(QChar key);
    void finishPart();
    void pick();

    QLineEdit* box_;
    QDate default_;
    QDate saveDate_;
    bool flagYear_ = false;
    bool flagMonth_ = false;
};

}  // namespace talvo
