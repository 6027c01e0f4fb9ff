// One pay run of company 01, worked through the program's menus as its bookkeeper would.
#pragma once

#include "tools/month_end/errand.h"

#include <QDate>
#include <QHash>

namespace talvo {

class PayRun : public Errand {
public:
    /// `hours` are the regular hours of each employee by number; one that is not among them gets his usual 80.
    PayRun(Driver& driver, QDate payday, QHash<QString, QString> hours, const QString& out)
        : Errand(driver, out), payday_(payday), hours_(std::move(hours))
    {
    }

    /// Starts the program, and declines what it offers at start-up.
    void open() { Errand::open("Payroll > Enter Hours"); }
    /// Pay, Calculate Tax and Save for every active employee.
    void enterHours();
    /// Checks from number 1001 and the advices, to PDF, with both registers. The update form is open afterwards.
    void printChecks();
    /// After a backup, with its listing.
    void update();

private:
    QDate payday_;
    QHash<QString, QString> hours_;
};

}  // namespace talvo
