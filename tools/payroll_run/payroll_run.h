// One pay run of company 01, worked through the program's menus as its bookkeeper would.
#pragma once

#include "tools/driver/scripted_runs.h"

#include <QDate>
#include <QDir>
#include <QHash>

namespace talvo {

/// Each step leaves its screenshots and PDFs in `out`. A message that it does not know throws `DriverError`.
class PayRun {
public:
    /// `hours` are the regular hours of each employee by number; one that is not among them gets his usual 80.
    PayRun(Driver& driver, QDate payday, QHash<QString, QString> hours, const QString& out)
        : driver_(driver), payday_(payday), hours_(std::move(hours)), out_(out)
    {
    }

    /// Starts the program, and declines what it offers at start-up.
    void open() { startDeclining(driver_, "Payroll > Enter Hours"); }
    /// Pay, Calculate Tax and Save for every active employee.
    void enterHours();
    /// Checks from number 1001 and the advices, to PDF, with both registers. The update form is open afterwards.
    void printChecks();
    /// After a backup, with its listing.
    void update();

private:
    bool reply(const std::vector<Reply>& replies) { return talvo::reply(driver_, replies); }
    void shot(const QString& name) { shots_.take(name); }

    Driver& driver_;
    QDate payday_;
    QHash<QString, QString> hours_;
    QDir out_;
    Screenshots shots_{driver_, out_.path()};
};

}  // namespace talvo
