// What the payroll forms and reports read: the register of the pending run, the wages subject to the unemployment
// taxes, the checks to choose from, and the listing of the maintenance form. Each is read against totals just rebuilt
// and held in memory, never against the stored table, which another workstation may be rebuilding.
#include "books/mods/m_employees.h"
#include "books/mods/m_invoice.h"
#include "books/payroll/employee_view.h"
#include "books/payroll/payroll_accounts.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/payhrs.h"
#include "catalogue/payreg.h"
#include "catalogue/tran.h"

namespace talvo {
namespace {

/// The register's rows: the pending run `pending` with the totals, the employee and the company.
Cursor registerOf(DataSession& session, const Cursor& pending, const Cursor& rebuilt, const Condition& where)
{
    // The inner joins leave out a pending row that lacks its totals, its employee or its company.
    // The filter stands outside the inner select so that it can name columns of any of the joined
    // tables.
    return session.query(Sql{R"(select * from (select p.*, q.*, e.ename, e.eclcode, e.epayperiod, e.esocsec, h.compname
                                               from ? p
                                               join ? q on q.comp = p.tcomp and q.enumb = p.tenumb
                                               join emp e on e.comp = p.tcomp and e.enumb = p.tenumb
                                               join glmhed h on h.compnum = p.tcomp)
                                where ? order by tcomp, tenumb)",
                             pending, rebuilt, where});
}

/// The wage subject to a tax whose base is `limit`: of the quarter, or of the year.
Decimal unemploymentWage(const Record& row, const Decimal& limit, bool quarter)
{
    using namespace qtrytd;
    // The second pre-tax deduction lowers the wage subject to the tax; the first does not.
    const Decimal year = row[ytotpay] - row[ydedpre2];
    const Decimal inQuarter = row[qtotpay] - row[qdedpre2];
    // What the year holds outside the quarter, which has used up the base first. With a base of
    // 7,000, a year of 9,000 and a quarter of 3,000, `before` is 6,000 and the quarter's wage is
    // 1,000.
    const Decimal before = year - inQuarter;
    Decimal wage;
    // Below the base everything counts. Above it a quarter gets what was left of the base, or
    // nothing once 7,000 of 7,000 was used before; the year gets the whole base.
    if (year < limit)
        wage = quarter ? inQuarter : year;
    else if (quarter && before < limit)
        wage = limit - before;
    else if (quarter && row[ytotpay] != row[qtotpay])
        wage = 0;
    else
        wage = limit;
    // Corrections can make a sum negative or the quarter larger than the year. With a year of
    // 6,000 and a quarter of 7,500 the first branch gives 7,500, which is cut to a base of 7,000.
    // The base itself must not be negative, as `std::clamp` needs ordered bounds.
    return std::clamp(wage, Decimal(), limit);
}

/// Whom the wages and taxes report lists: every employee who is not inactive, and an inactive one who was paid or
/// taxed in the period, whose wages count for its unemployment taxes all the same.
Condition listedForWagesTaxes(bool quarter)
{
    using namespace qtrytd;
    // Each pass adds one more "or", so a single amount that is not zero, even a negative one, is
    // enough to list an inactive employee.
    Condition listed = emp::epaytype != QString("I");
    for (const auto& [inQuarter, inYear] : {std::pair(qtotpay, ytotpay),
                                            {qfedtax, yfedtax},
                                            {qempfica, yempfica},
                                            {qcomfica, ycomfica},
                                            {qempmed, yempmed},
                                            {qcommed, ycommed}})
        listed = listed || (quarter ? inQuarter : inYear) != Decimal();
    return listed;
}

/// The total net pay of the rows, as the deductions that are in use leave it.
Decimal netPayOf(const Cursor& rows, bool quarter, bool usePreTax)
{
    using namespace qtrytd;
    const auto pick = [quarter](const Column<Decimal>& q, const Column<Decimal>& y) { return quarter ? q : y; };
    // Only what is taken from the employee; the company's own shares, such as `qcomfica`, do not
    // lower his net pay.
    std::vector<Column<Decimal>> withheld{pick(qfedtax, yfedtax), pick(qempfica, yempfica), pick(qspded1, yspded1),
                                          pick(qspded2, yspded2), pick(qempmed, yempmed)};
    // The numbered deductions count from 1 to 5.
    for (int n = 1; n <= 5; ++n) withheld.push_back(pick(qded[n], yded[n]));
    if (usePreTax) withheld.insert(withheld.end(), {pick(qdedpre1, ydedpre1), pick(qdedpre2, ydedpre2)});
    // Adds up over all rows: pay less what was withheld, plus the reimbursement where pre-tax
    // deductions are in use. Without them those three columns are left out altogether.
    Decimal net = rows.sum(pick(qtotpay, ytotpay));
    for (const Column<Decimal>& column : withheld) net -= rows.sum(column);
    if (usePreTax) net += rows.sum(pick(qreimbrs1, yreimbrs1));
    return net;
}

}  // namespace

Cursor b_Employees::getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order)
{
    // The first row is read next for the quarter and the year, which hold for the whole listing,
    // so there must be one.
    if (rows.empty()) return rows;
    const Record& options = rows[0];
    // The employees listed, whichever filter listed them.
    std::vector<QString> companies;
    std::vector<QString> numbers;
    for (const Record& row : rows) {
        companies.push_back(row[emp::comp]);
        numbers.push_back(row[emp::enumb]);
    }
    // The two lists are matched separately, so employees 1 of company A and 2 of company B also
    // let in number 2 of company A. The join with `rows` on both columns drops such extras again.
    const Condition listed = oneOf(emp::comp, companies) && oneOf(emp::enumb, numbers);
    // The totals are rebuilt for the listed employees alone, and `employeeView` then reads them
    // from this cursor.
    const Cursor rebuilt =
        updateQtrYtd({.qtr = options[view::qtr], .year = options[view::year], .where = listed}, true);
    const Cursor employees = employeeView(session(), &rebuilt, listed);
    // `bprintcom` comes from the caller's rows. The left join keeps an employee whose company has
    // no row in GLMHED.
    Cursor listing = session().query(Sql{R"(select v.*, h.compname, r.bprintcom
                                            from ? v
                                            join ? r on r.comp = v.comp and r.enumb = v.enumb
                                            left join glmhed h on h.compnum = v.comp)",
                                         employees, rows}
                                         .typed({view::bprintcom}));
    // The query sets no order, so the caller's keys decide it here.
    listing.sortBy(order);
    return listing;
}

Cursor b_Employees::getReport_Register(const Cursor& rebuilt, const Condition& where)
{
    return registerOf(session(), session().select(paqtrytd::table), rebuilt, where);
}

Cursor b_Employees::getReport_RegisterPastYear(const Cursor& rebuilt, const Condition& where)
{
    // A past year has no pending run, and the register's inner join would come out empty. One row
    // for each employee in the totals, with just company and number filled in, keeps him listed.
    Cursor pending(paqtrytd::table.schema());
    for (const Record& totals : rebuilt)
        pending.append().set(paqtrytd::tcomp, totals[qtrytd::comp]).set(paqtrytd::tenumb, totals[qtrytd::enumb]);
    return registerOf(session(), pending, rebuilt, where);
}

Cursor b_Employees::getReport_WagesTaxes(const Cursor& rebuilt, const QString& period, const Condition& where)
{
    // Any other value of `period` is taken as the year.
    const bool quarter = period == "QTR";
    Cursor rows =
        session().query(Sql{R"(select * from (select q.*, e.ename, e.eclcode, e.epayperiod, e.esocsec, e.epaytype,
                                                               h.compname
                                                        from ? q
                                                        join emp e on e.comp = q.comp and e.enumb = q.enumb
                                                        join glmhed h on h.compnum = q.comp)
                                         where ? order by comp, enumb)",
                            rebuilt, where && listedForWagesTaxes(quarter)});
    // The two wage columns are not part of the query, so they must be added before the loop can
    // set them.
    rows.widen({view::sunemwag, view::funemwag});
    const Record rates = session().table(paytax::table).first().value_or(session().table(paytax::table).blank());
    for (Record& row : rows) {
        row.set(view::sunemwag, unemploymentWage(row, rates[paytax::stunemlim], quarter));
        row.set(view::funemwag, unemploymentWage(row, rates[paytax::feunemlim], quarter));
    }
    const std::optional<Record> settings = session().table(install::table).first();
    const bool usePreTax = settings && (*settings)[install::usepreded] == flag::yes;
    // A total net pay of zero empties the report, and `updateFutaSutaToTran` then has nothing to
    // post from it.
    if (netPayOf(rows, quarter, usePreTax).isZero()) rows.clear();
    return rows;
}

// Posts the employer's unemployment taxes from the rows of `getReport_WagesTaxes`. It returns
// false when there are no rows or both taxes come to zero, and has posted nothing then.
bool b_Employees::updateFutaSutaToTran(const Cursor& wagesTaxes, const QDate& trandt)
{
    if (wagesTaxes.empty()) return false;
    const Record rates = session().table(paytax::table).first().value_or(session().table(paytax::table).blank());
    const Record settings = session().table(install::table).first().value_or(session().table(install::table).blank());
    // Rounded once, on the sum of all employees, not for each. The rate multiplies directly and so
    // must be a fraction: 7,000 at 0.006 gives 42.00.
    const Decimal futa = (wagesTaxes.sum(view::funemwag) * rates[paytax::feunemtax]).round(2);
    const Decimal suta = (wagesTaxes.sum(view::sunemwag) * rates[paytax::stunemtax]).round(2);
    if (futa.isZero() && suta.isZero()) return false;

    // Made at the first posting and kept for later calls.
    if (!invoice_) invoice_ = std::make_unique<Invoice>(session());
    // Covers both taxes, so one is not committed without the other.
    Transaction posting{session()};
    invoice_->startDocument();
    const auto post = [&](const Decimal& amount, const QString& desc, const Column<QString>& liability,
                          const Column<QString>& expense) {
        // One tax may be zero while the other is not; no empty pair is posted for it.
        if (amount.isZero()) return;
        Record row = invoice_->getNewTran(DocType::StateTaxWithheld);
        row.set(tran::tran_code, TranCode::Payroll).set(tran::docnum, "PAYROLL").set(tran::typ, source::employee);
        // The first row's company stands for all, so the rows must belong to a single company.
        row.set(tran::status, 0).set(tran::comp, wagesTaxes[0][qtrytd::comp]).set(tran::trandt, trandt);
        row.set(tran::desc, desc).set(tran::gltranamt, amount);
        // The same amount goes as a credit to the liability and as a debit to the expense, which
        // keeps the pair balanced. The credit is set on a copy, so that `row` is still unmarked
        // when it becomes the offset.
        invoice_->postRow(Record(row).set(tran::glnum, settings[liability]).set(tran::cd, side::credit));
        invoice_->postRow(row.set(tran::glnum, settings[expense]).set(tran::cd, side::debit).set(tran::is_offset, true),
                          RowRole::Offset);
    };
    post(futa, futaAccrual, install::futagl, install::cofutagl);
    post(suta, sutaAccrual, install::sutagl, install::cosutagl);
    posting.commit();
    return true;
}

// Lists the pending checks of one company, none of them ticked yet. Net pay of zero or less makes
// no check, and a row marked as deleted is left out in both tables. Whether a check was printed is
// read from PAYREG, which the payroll update empties.
Cursor b_Employees::getReadyToPrintChecks(const QString& comp, const Condition& where)
{
    return session().query(Sql{R"(select 0 as printit,
                                         exists (select 1 from payreg r where r.comp = p.tcomp and r.number = p.tenumb
                                                 and not r._deleted) as aprinted,
                                         p.tenumb, e.ename, p.tnetpay
                                  from paqtrytd p join emp e on e.comp = p.tcomp and e.enumb = p.tenumb
                                  where p.tcomp = ? and p.tnetpay > 0 and not p._deleted and ?
                                  order by p.tenumb)",
                               comp, where}
                               .typed({view::printCheck, view::checkPrinted}));
}

}  // namespace talvo
