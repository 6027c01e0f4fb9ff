// The end of a month, worked through the program's menus as its bookkeeper would, for company 01.
#pragma once

#include "tools/month_end/errand.h"

namespace talvo {

class MonthEnd : public Errand {
public:
    /// `month` is any day of it.
    MonthEnd(Driver& driver, QDate month, const QString& out) : Errand(driver, out), month_(month) {}

    /// Starts the program, and declines what it offers at start-up.
    void open();
    /// Revenue and expenses, with netting.
    void printStatements();
    /// From number 1001. The update form is open afterwards.
    void printChecks();
    /// On cash account 10100, after a backup.
    void update();
    void printTrialBalance();

private:
    void typePeriod();

    QDate month_;
};

}  // namespace talvo
