// The stub of a payroll check or advice: whom and which period it pays, and each kind of pay and withholding in the
// period and in the year so far.
#pragma once

#include <QDate>
#include <QStringList>

namespace talvo {

class Record;

/// Lines whose columns are those of the stub's detail.
struct PayrollStub {
    QStringList heading;  ///< Four lines, though they take the room of three.
    QStringList detail;   ///< 13 lines, or 16 with pre-tax deductions, which take the room of 14.

    /// The lines that take paper but no room: the heading's extra line, and two of the pre-tax lines.
    int extraLines(bool withDetail) const { return 1 + (withDetail && detail.size() > 13 ? 2 : 0); }
    /// The room that the detail takes.
    int detailRoom() const { return detail.size() > 13 ? 14 : 13; }
};

/// `settings` is the row of `INSTALL`, `pending` the employee's row of `PAQTRYTD` and `year` his row of `QTRYTD`.
PayrollStub payrollStub(const QString& name, bool deposit, QDate begDate, QDate endDate, const Record& settings,
                        const Record& pending, const Record& year);
/// The heading alone, for an alignment check.
QStringList payrollStubHeading(const QString& name, bool deposit, QDate begDate, QDate endDate);

}  // namespace talvo
