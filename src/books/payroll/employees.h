// Employees, and the history of what they were paid: the year's totals of each employee are rebuilt from the
// payroll postings of the ledger and the pay history, never kept up by hand.
#pragma once

#include "books/mods/m_install.h"
#include "books/payroll/withholding.h"
#include "catalogue/emp.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/paytax.h"
#include "catalogue/paytran.h"
#include "catalogue/qtrytd.h"
#include "data/bo.h"

#include <map>

namespace talvo {

class Invoice;

/// The totals of a quarter and of the year to date, one row per employee.
class QtrYtd : public bo {
public:
    explicit QtrYtd(DataSession& session);
};

/// The payroll entered and not yet posted.
class PaQtrYtd : public bo {
public:
    explicit PaQtrYtd(DataSession& session);
};

/// The postings of checks printed and not yet updated.
class PayTran : public bo {
public:
    explicit PayTran(DataSession& session);
};

/// The one row of the year's payroll tax rates.
class PayTax : public bo {
public:
    explicit PayTax(DataSession& session);

    /// The whole table.
    Cursor getReport_Tax();
};

/// Which employees and which part of a year the totals are rebuilt for.
struct QtrYtdParams {
    QString comp;
    QString begReference;  ///< The employee range; blank is open.
    QString endReference;
    QString qtr;   ///< "1" to "4"; anything else is the whole year, without quarter figures.
    QString year;  ///< Four digits.
    /// Of the employee view, for a listing of the maintenance form.
    Condition where;
};

/// An adjustment of an employee's year-to-date figures.
struct QtrYtdAdjustment {
    QString comp;
    QString reference;  ///< The employee.
    QDate trandt;
};

class b_Employees : public bo {
public:
    explicit b_Employees(DataSession& session);
    ~b_Employees() override;

    /// Employees with their totals as last rebuilt; one without a row of totals is not among them.
    Cursor getViewDetail(const Condition& where) override;

    /// Gives a new employee his row of totals.
    void qtrYtdAdd(const Record& employee);
    /// Deletes or recalls the employee's row of totals, and says so.
    void qtrYtdDelete(const Record& employee);
    void qtrYtdRecallDelete(const Record& employee);

    /// Rebuilds the totals from the payroll postings and the pay history of the year, and stores them all in one
    /// transaction. Answers the rebuilt rows of the chosen employees, in company and employee order, which the
    /// caller reads rather than the table: another workstation may rebuild it meanwhile. An employee with postings
    /// but no row is given one.
    Cursor updateQtrYtd(const QtrYtdParams& params, bool isFileMaintReport = false);
    /// One employee's figures of the year so far, up to the end of the quarter of `date`, worked out afresh and not
    /// stored; a blank row of totals when he has none.
    Record freshYear(const QString& comp, const QString& enumb, const QDate& date);
    /// The same, of everything posted and paid in the calendar year `year`, whatever its date: what a check of that
    /// year is withheld on.
    Record freshYear(const QString& comp, const QString& enumb, int year);
    /// What a check of the calendar year `year` is withheld on: `freshYear` of that year, with the number of his
    /// checks in its pay history.
    YearSoFar yearSoFar(const QString& comp, const QString& enumb, int year);
    /// The same figures of every employee of `comp` who has any, from one pass, by employee number. For a run that
    /// works out many employees within one transaction, during which no one else can post.
    std::map<QString, Record> freshYears(const QString& comp, const QDate& date);

    void zeroQTR();
    void zeroYTD();
    /// "1" for January to March ... "4" for October to December.
    static QString getQtr(const QDate& date);

    /// The maintenance form's `rows` with totals rebuilt for its quarter and year, `compname` and `bprintcom`.
    Cursor getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order = {emp::comp, emp::enumb});
    /// The pending run with the totals `rebuilt` and the employee's name, class and number, in company and employee
    /// order.
    Cursor getReport_Register(const Cursor& rebuilt, const Condition& where);
    /// The same shape for a past year: every employee of `rebuilt`, with no pending amounts.
    Cursor getReport_RegisterPastYear(const Cursor& rebuilt, const Condition& where);
    /// The totals `rebuilt` of employees who are not inactive, and of inactive ones paid or taxed in the period,
    /// whose wages are taxed all the same, with the wages subject to the unemployment taxes:
    /// of the quarter for `period` "QTR", of the year otherwise. Empty when its net pay adds up to nothing.
    Cursor getReport_WagesTaxes(const Cursor& rebuilt, const QString& period, const Condition& where);
    /// Posts the quarter's federal and state unemployment taxes on the wages of `wagesTaxes`; false when they come to
    /// nothing and no row is posted.
    bool updateFutaSutaToTran(const Cursor& wagesTaxes, const QDate& trandt);
    /// The pending checks to choose from, with whether each was printed in this run.
    Cursor getReadyToPrintChecks(const QString& comp, const Condition& where);

    /// The first item whose figure changed but which has no account to post it to; empty when there is none.
    QString unpostableChange(const Record& before, const Record& after);
    /// Posts what the year's figures `after` differ from `before`, so that the next rebuild gives `after`. Throws
    /// `Error`, posting nothing, when a changed item has no account.
    void adjustValues(const QtrYtdAdjustment& adjustment, const Record& before, const Record& after);

    Install& oInstall() { return install_; }
    QtrYtd& oQtrYtd() { return qtrYtd_; }
    PaQtrYtd& oPaQtrYtd() { return paQtrYtd_; }
    PayTax& oPaytax() { return payTax_; }

protected:
    /// Called for a payroll posting on an account that no payroll setting names.
    virtual void mod_UpdateQtrYtd(const Record&) {}

private:
    /// The rebuilt rows of the chosen employees; `everyRow` gets all rows of the table, changed or added.
    Cursor rebuild(const QtrYtdParams& params, bool isFileMaintReport, Cursor& everyRow);
    /// One employee's rebuilt row for the company, quarter and year of `params`; `checksPaid`, when given, gets the
    /// number of his rows of the pay history in it.
    Record freshRow(const QString& enumb, const QtrYtdParams& params, int* checksPaid = nullptr);

    Install install_;
    QtrYtd qtrYtd_;
    PaQtrYtd paQtrYtd_;
    PayTax payTax_;
    std::unique_ptr<Invoice> invoice_;
};

/// Only the renumbering of an employee.
class EmployeesLite : public bo {
public:
    explicit EmployeesLite(DataSession& session);

    /// Gives the employee the number `newNo` in every payroll table, the ledger and the bank register, all in one
    /// transaction, and tells the user. Throws when the number is taken.
    bool keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo);
};

namespace view {
inline constexpr Column<bool> bprintcom{"bprintcom"};  ///< The listing prints the comment.
inline constexpr Column<QString> qtr{"qtr", 1};
inline constexpr Column<QString> year{"year", 4};
inline constexpr Column<Decimal> sunemwag{"sunemwag", 12, 2};
inline constexpr Column<Decimal> funemwag{"funemwag", 12, 2};
inline constexpr Column<bool> printCheck{"printit"};     ///< Chosen for printing.
inline constexpr Column<bool> checkPrinted{"aprinted"};  ///< Printed already in this run.
}  // namespace view

}  // namespace talvo
