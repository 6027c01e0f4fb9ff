// The federal payroll returns of one company as data files of the IRS's fill-in PDF forms: Form 941 and its
// Schedule B for a quarter, Form 940 for a year. A PDF reader that opens a data file shows the blank form, copied
// beside it into the data directory, filled with its values.
//
// The wages come from the year-to-date rows that the caller has just rebuilt and hands over, the same rows that its
// report printed, so the figures of one employee and quarter are the same wherever they stand. The taxes deposited
// and owed come from the ledger: what was debited to the payroll tax accounts was paid, what was credited was owed.
// Where the settings moved a tax to another account, a deposit counts by what its account carried before it, and
// the run names those whose tax the books cannot tell (tax_deposits.h).
//
// A return stands for the whole company: run for part of it, nothing is written.
#pragma once

#include "base/decimal.h"
#include "data/cursor.h"

#include <array>
#include <optional>

namespace talvo {

class DataSession;

/// Which employees of a company a report covers.
struct PayrollSelection {
    QString comp;
    QString enumb;      ///< Blank for all.
    QString payPeriod;  ///< "W", "B", "M" or "S"; blank for all.
    QString classCode;  ///< Blank for all.

    bool isPartial() const;
    bool takes(const Record& employee) const;
};

/// Refuses a company code that could not stand in a file name or in the comment that the form list reads back.
void requirePlainCompanyCode(const QString& comp);

/// "12" and "3456789" of an EIN however it is typed; none unless it has nine digits.
std::optional<std::pair<QString, QString>> einParts(const QString& ein);

/// Why a return stops at an employee who was deleted, taking his row of totals with him, after he was paid in its
/// `period` ("quarter" or "year").
QString deletedButPaid(const QString& name, const QString& period);

/// Whether the employee has pay history or payroll postings from `first` to `last`, both included.
bool hasPayrollBetween(DataSession& session, const QString& comp, const QString& enumb, QDate first, QDate last);

/// How far the taxes withheld on `checks` checks, each rounded to the cent, may stand from what the rates give on
/// their wages all at once: a cent for each check, and a cent where there is none.
Decimal checksRounding(int checks);

/// Dollars and cents of an amount rounded to cents, as the forms take them: "12345" and "60". Below a dollar the
/// dollars are "0", and a negative amount of a dollar or more carries its minus sign.
std::pair<QString, QString> amountPair(const Decimal& value);

// ---- Form 941 and Schedule B

struct QuarterRun {
    PayrollSelection selection;
    int quarter = 1;  ///< 1 to 4.
    int year = 2021;
    QString prefix;  ///< "x_" for a preview, which the list of saved forms does not show.
    /// For a preview: the Schedule B alone, or the 941 alone. Both otherwise.
    std::optional<bool> scheduleB;
};

/// The figures of one quarter.
struct Form941 {
    QString comp;
    int quarter = 1;
    int year = 2021;

    int coempcount = 0;        ///< Employees with anything in the quarter, whose taxes are booked.
    int paidOnTheTwelfth = 0;  ///< Line 1: those paid for the pay period that holds the 12th of its last month.
    int checks = 0;            ///< Paid in the quarter.
    Decimal mpqtrrept;         ///< Net pay.
    Decimal codeposit;         ///< The payroll taxes as booked.
    Decimal coqtotpay;         ///< Line 2: wages, less the pre-tax deductions when they are in use.
    Decimal coqfedtax, coficawag, comedwag, coaddmedwag;

    Decimal lnficatax, lnmedtax, lnaddmedtax, lnficamedtax, lntaxbeforeadj, lnfractioncents, lntottaxafteradj;
    std::array<Decimal, 3> lntaxpmtm;  ///< The months' liabilities, on a monthly depositor's return.
    Decimal lntaxpmttot;
    Decimal lntottaxdepqtr;  ///< Line 13.
    Decimal lnbalancedue;    ///< An overpayment when below zero.
    int lntaxschedule = 1;   ///< 1 under 2,500, 2 monthly, 3 semiweekly.

    /// The liability of each day that has one, in date order: what the payroll tax accounts were credited, less
    /// their downward adjustments.
    std::vector<std::pair<QDate, Decimal>> liabilities;
    std::array<Decimal, 3> monthLiability() const;
};

/// Totals the quarter of the employees chosen from `rebuilt`, and works out the return; none, after saying why,
/// when an employee lacks his row or the quarter paid nothing.
std::optional<Form941> quarterReturn(DataSession& session, const Cursor& rebuilt, const QuarterRun& run);

/// The two files of a quarter, completed with the prefix of the run.
struct QuarterFiles {
    QString form941;
    QString scheduleB;
};

/// The quarterly run: works out the return and writes its data files beside fresh copies of the blanks. Answers the
/// names of the files written, empty when none.
QuarterFiles payeoq_941(DataSession& session, const Cursor& rebuilt, const QuarterRun& run);

struct CompanyHeading;

/// The texts of the data files.
QByteArray form941Data(const Form941& form, const CompanyHeading& company, const QString& pdfName);
QByteArray scheduleBData(const Form941& form, const CompanyHeading& company, const QString& pdfName);

// ---- Form 940

struct YearRun {
    PayrollSelection selection;
    int year = 2021;
    QString prefix;
};

struct Form940 {
    QString comp;
    int year = 2021;
    Decimal totalPay;   ///< Line 3.
    Decimal exemptPay;  ///< Line 4: the second pre-tax deduction, which the unemployment taxes leave out.
    Decimal overLimit;  ///< Line 5: what each employee was paid over the limit, less his exempt pay.
    Decimal futaWages;  ///< Line 7: line 3 less line 6.
    Decimal futaTax;    ///< Line 8.
    Decimal deposited;  ///< Line 13.
    std::array<Decimal, 4> quarterLiability;

    /// The quarters' liabilities and line 17 are filled in only above 500.00 of tax.
    bool showsQuarters() const { return futaTax > Decimal(500); }
    /// Line 6: what the tax is not on.
    Decimal notTaxed() const { return exemptPay + overLimit; }
    Decimal balanceDue() const { return std::max(futaTax - deposited, Decimal()); }
    Decimal overpayment() const { return std::max(deposited - futaTax, Decimal()); }
};

/// The year's unemployment tax return of the employees chosen from `rebuilt`.
Form940 yearReturn(DataSession& session, const Cursor& rebuilt, const YearRun& run);

/// The yearly run: checks that every employee has his row, works out the return and writes its data file. Answers
/// the name of the file written, empty when none.
QString payeoy_940(DataSession& session, const Cursor& rebuilt, const YearRun& run);

QByteArray form940Data(const Form940& form, const CompanyHeading& company, const QString& pdfName);

// ---- The company's numbers on both returns

/// Why `form` ("Form 941") is not written for the company's federal ID, in words; empty where its ID serves.
QString federalIdRefusal(const CompanyHeading& company, const QString& comp, const QString& form);
/// Which of the company's numbers that `form` files (the ZIP code, and on the Form 940 the phone) it leaves empty
/// for a control character, in words; empty where it leaves none.
QString numbersLeftEmpty(const CompanyHeading& company, const QString& comp, const QString& form);

// ---- The names of the files

QString form941FileName(const QString& comp, int year, int quarter);  ///< "F941_01_21_4.xfdf"
QString scheduleBFileName(const QString& comp, int year, int quarter);
QString form940FileName(const QString& comp, int year);  ///< "F940_01_2021.xfdf"

inline constexpr char blank941[] = "f941_22.pdf";
inline constexpr char blankScheduleB[] = "f941sb21.pdf";
inline constexpr char blank940[] = "f940_21.pdf";

}  // namespace talvo
