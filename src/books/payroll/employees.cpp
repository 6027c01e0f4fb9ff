/*
 * Looks after employees and the tables that hang on their numbers. The employee view joins each
 * employee to his quarter and year totals, stored or rebuilt. Deleting totals only marks them, so
 * the figures can be recalled, and the two zeroing methods clear them by the first letter of the
 * column's name. A change of number is carried through each table listed for it.
 */
#include "books/payroll/employees.h"

#include "books/payroll/employee_view.h"

#include "base/progress.h"
#include "books/masters/master_rows.h"
#include "books/mods/m_invoice.h"
#include "catalogue/bank.h"
#include "catalogue/payhrs.h"
#include "catalogue/payreg.h"
#include "catalogue/scanned.h"
#include "catalogue/tran.h"

namespace talvo {

namespace {

/// The quarter and year columns of the totals, which the employee view carries.
Sql totalsOf(const char* alias)
{
    // Starts without a value because the first column takes no comma before it; the result reads
    // like "q.a,q.b". The columns come from the schema, so a field added to the totals appears in
    // the view by itself.
    std::optional<Sql> columns;
    const Schema totals = qtrytd::table.schema();
    for (const Field& field : totals.fields()) {
        // The view already has the company and number from the employee's row, and a second pair
        // would clash with them.
        if (field.name == "comp" || field.name == "enumb" || field.name == "save_id") continue;
        const Sql column{"?.?", Sql::name(alias), Sql::name(field.qname())};
        columns = columns ? *columns + Sql{",?", column} : column;
    }
    // Counts on the totals having at least one column besides those skipped.
    return *columns;
}

}  // namespace

Cursor employeeView(DataSession& session, const Cursor* totals, const Condition& where)
{
    // Rebuilt totals take the place of the stored table under the same alias, so the rest of the
    // query need not know which it reads.
    const Sql source = totals ? Sql{"?", *totals} : Sql{"qtrytd"};
    // The query itself does not leave out deleted employees but hands on their mark, so a caller
    // who wants only active ones must say so in `where`. The computed column is given its type
    // explicitly.
    return session.query(Sql{R"(select e.*, ?, e._deleted as fdeleted
                                from emp e join ? q on q.comp = e.comp and q.enumb = e.enumb
                                where ? order by e.comp, e.enumb)",
                             totalsOf("q"), source, where.on("e")}
                             .typed({view::fdeleted}));
}

namespace {

/// Marks or unmarks the employee's rows of totals; answers how many.
int markTotals(DataSession& session, const Record& employee, bool deleted)
{
    // Touches the totals only; the mark on the employee's own row is not changed here. The callers
    // read a count of 0 as "no totals on file".
    return markDeleted(session, qtrytd::table,
                       qtrytd::comp == employee[emp::comp] && qtrytd::enumb == employee[emp::enumb], deleted);
}

}  // namespace

QtrYtd::QtrYtd(DataSession& session)
    : bo(session, {.name = "QtrYtd",
                   .table = qtrytd::table,
                   .cPKey = {qtrytd::comp, qtrytd::enumb},
                   .cDefaultTag = qtrytd::tag::qtrytd,
                   .cDefaultOrder = {qtrytd::comp, qtrytd::enumb}})
{
}

PaQtrYtd::PaQtrYtd(DataSession& session)
    : bo(session, {.name = "PaQtrYtd",
                   .table = paqtrytd::table,
                   .cPKey = {paqtrytd::tcomp, paqtrytd::tenumb},
                   .cDefaultTag = paqtrytd::tag::paqtrytd,
                   .cDefaultOrder = {paqtrytd::tcomp, paqtrytd::tenumb}})
{
}

PayTran::PayTran(DataSession& session)
    : bo(session, {.name = "PayTran",
                   .table = paytran::table,
                   .cPKey = {paytran::treference},
                   .cDefaultOrder = {paytran::treference}})
{
}

PayTax::PayTax(DataSession& session) : bo(session, {.name = "PayTax", .table = paytax::table}) {}

Cursor PayTax::getReport_Tax()
{
    return session().select(paytax::table);
}

b_Employees::b_Employees(DataSession& session)
    : bo(session, {.name = "Employees",
                   .table = emp::table,
                   .cPKey = {emp::comp, emp::enumb},
                   .cDefaultTag = emp::tag::emp,
                   .cDefaultOrder = {emp::comp, emp::enumb}}),
      install_(session), qtrYtd_(session), paQtrYtd_(session), payTax_(session)
{
}

b_Employees::~b_Employees() = default;

Cursor b_Employees::getViewDetail(const Condition& where)
{
    // Kept so that the same choice can be repeated later. Passing no rebuilt totals makes the view
    // read the stored ones.
    cSaveWhere = where;
    return employeeView(session(), nullptr, where);
}

void b_Employees::qtrYtdAdd(const Record& employee)
{
    Transaction adding{session()};
    Table totals = session().table(qtrytd::table);
    // The new row starts blank and takes over the fields it shares with the employee, among them
    // the company and number that tie the two together. Nothing here looks for an existing row, so
    // this is for an employee who has none yet.
    totals.append(totals.blank().assign(employee));
    adding.commit();
}

void b_Employees::qtrYtdDelete(const Record& employee)
{
    const QString number = employee[emp::enumb];
    // Finding nothing to mark is reported to the user but is not an error. The figures stay in the
    // marked rows, which is what lets `qtrYtdRecallDelete` bring them back.
    if (markTotals(session(), employee, true) == 0)
        dialogs().warn("No Records Found in QTRYTD file for employee " + number);
    else
        dialogs().warn("QTRYTD values deleted for employee " + number +
                       "\nIf the employees had any W-2 values, undelete the employee and\nmark him inactive so you "
                       "can print his W-2 at the end of year.");
}

void b_Employees::qtrYtdRecallDelete(const Record& employee)
{
    const QString number = employee[emp::enumb];
    if (markTotals(session(), employee, false) == 0)
        dialogs().warn("No Records Found in QTRYTD file for employee " + number);
    else
        dialogs().warn("W-2 values recalled for employee ");
}

void b_Employees::zeroQTR()
{
    // The empty condition takes in the employees of all companies. Columns are chosen by name, so
    // any numeric field that begins with "q" is cleared, including one added later; the year
    // columns, which begin with "y", keep their amounts.
    session().update(qtrytd::table, {}, [](Record& row) {
        for (const Field& field : row.schema().fields())
            if (field.name.starts_with('q') && field.isNumber()) row.setValue(field, Decimal());
    });
}

void b_Employees::zeroYTD()
{
    // Clears the year columns alone. Quarter figures survive this, so a new year that also starts
    // a new quarter needs `zeroQTR` as well.
    session().update(qtrytd::table, {}, [](Record& row) {
        for (const Field& field : row.schema().fields())
            if (field.name.starts_with('y') && field.isNumber()) row.setValue(field, Decimal());
    });
}

// Works on the same table and key as `b_Employees`, but without creating the objects for settings,
// totals and taxes that the other one holds.
EmployeesLite::EmployeesLite(DataSession& session)
    : bo(session, {.name = "Employees",
                   .table = emp::table,
                   .cPKey = {emp::comp, emp::enumb},
                   .cDefaultTag = emp::tag::emp,
                   .cDefaultOrder = {emp::comp, emp::enumb}})
{
}

bool EmployeesLite::keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo)
{
    // The ledger and the bank register hold other kinds of reference too, so their rows must be
    // narrowed to employees, or a vendor with the same number would be renumbered along. Tables
    // that hold only employees need no such condition. A new table that stores employee numbers
    // must be added to this list, or its rows would keep the old number.
    const Condition ofEmployees = tran::typ == source::employee;
    // The printed run's postings too, or the update would post them under the old number.
    const std::vector<NumberUse> uses{{tran::table, tran::comp, tran::reference, ofEmployees},
                                      {bank::table, bank::comp, bank::reference, bank::typ == source::employee},
                                      {qtrytd::table, qtrytd::comp, qtrytd::enumb},
                                      {payhrs::table, payhrs::comp, payhrs::enumb},
                                      {paqtrytd::table, paqtrytd::tcomp, paqtrytd::tenumb},
                                      {payreg::table, payreg::comp, payreg::number},
                                      {paytran::table, paytran::tcomp, paytran::treference},
                                      scannedUse(scanned::kind::employee)};
    renumber(session(), {emp::table, emp::comp, emp::enumb}, uses, comp, oldNo, newNo);
    // Says only that `renumber` came back; a failure can reach the caller only as an exception.
    return true;
}

}  // namespace talvo
