// The end of a month, worked through the program's menus as its bookkeeper would, for company 01.
#pragma once

#include "tools/driver/scripted_runs.h"

#include <QDir>

namespace talvo {

/// Each step leaves its screenshots and its PDF in `out`. A message that it does not know throws `DriverError`.
class MonthEnd {
public:
    /// `month` is any day of it.
    MonthEnd(Driver& driver, QDate month, const QString& out) : driver_(driver), month_(month), out_(out) {}

    /// Starts the program, and declines what it offers at start-up.
    void open();
    /// Revenue and expenses, with netting. False, with nothing printed, when opening the statements finished an update
    /// of this very month that had been cut off after its posting: the month is updated already.
    bool printStatements();
    /// From number 1001. The update form is open afterwards.
    void printChecks();
    /// On cash account 10100, after a backup.
    void update();
    void printTrialBalance();

private:
    bool reply(const std::vector<Reply>& replies) { return talvo::reply(driver_, replies); }
    void typePeriod();
    void shot(const QString& name) { shots_.take(name); }

    Driver& driver_;
    QDate month_;
    QDir out_;
    Screenshots shots_{driver_, out_.path()};
};

}  // namespace talvo
