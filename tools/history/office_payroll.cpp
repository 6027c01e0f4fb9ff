/*
 * Runs one payday for a company in two stages. First each employee's hours are made up, taxed and
 * saved as a pending row, and the pair of records is kept in memory; then those pairs are posted
 * as checks and deposits, and payupd updates the books. A refused calculation or update ends the
 * run with an Error.
 */
#include "base/codes.h"
#include "base/error.h"
#include "books/mods/m_employees.h"
#include "books/mods/m_invoice.h"
#include "books/payroll/eftps.h"
#include "books/payroll/payroll_postings.h"
#include "books/payroll/payroll_update.h"
#include "books/payroll/withholding.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/paytax.h"
#include "tools/history/office.h"

namespace talvo {

void Office::payEmployees(const QString& comp)
{
    // Employees of pay type "I" are left out, and a company with nobody else has no payroll.
    const Cursor employees = session_.select(emp::table, emp::comp == comp && emp::epaytype != "I", {emp::enumb});
    if (employees.empty()) return;
    const PayrollSwitches switches = PayrollSwitches::of(session_.table(install::table).read(1));
    const TaxTable rates = TaxTable::of(session_.table(paytax::table).read(1));
    Employees payroll(session_);
    Table pendingRows = session_.table(paqtrytd::table);

    // The hours as the entry form saves them, one employee at a time.
    std::vector<std::pair<Record, Record>> paid;
    for (Record employee : employees) {
        const bool inField = employee[emp::eclcode] == "FIELD";
        Record pending = pendingRows.blank().set(paqtrytd::tcomp, comp).set(paqtrytd::tenumb, employee[emp::enumb]);
        pending.set(paqtrytd::treghrs, 80);
        // The field test comes first, so office staff use up no random number here. Overtime is 2
        // to 13 hours.
        if (inField && oneIn(3)) pending.set(paqtrytd::tovrhrs, Decimal(static_cast<int>(random_() % 12 + 2)));
        if (employee[emp::evacbal] >= 8 && oneIn(8)) {
            // Vacation replaces regular hours, 72 + 8, so the total stays at 80.
            pending.set(paqtrytd::tvachrs, 8).set(paqtrytd::treghrs, 72);
        }
        const YearSoFar year = payroll.yearSoFar(comp, employee[emp::enumb], today().year());
        const PaySettings settings = PaySettings::of(employee);
        const TaxCalculation result = calculateTax({settings, HoursEntered::of(pending), year, rates, switches});
        if (!result.ok()) throw Error("While making the sample books: " + result.refusal);
        // The hours have to be in the pending row before the calculation reads them, and the pay
        // has to be written back before the employee's record copies the net pay from it.
        result.pay.writeTo(pending, switches);
        const TaxableWages wages = taxableWages(result.pay.totalPay, settings, year, rates, switches);
        pending.set(paqtrytd::tempfiwag, wages.socialSecurity).set(paqtrytd::tempmewag, wages.medicare);
        employee.set(emp::ereghrs, pending[paqtrytd::treghrs])
            .set(emp::eovrhrs, pending[paqtrytd::tovrhrs])
            .set(emp::evachrs, pending[paqtrytd::tvachrs])
            .set(emp::eholhrs, 0)
            .set(emp::esichrs, 0)
            .set(emp::eothpay, 0)
            .set(emp::enetpay, pending[paqtrytd::tnetpay]);
        // The employee and the pending row are saved under one transaction, since both hold the
        // same hours and net pay.
        Transaction saving{session_};
        session_.table(emp::table).update(employee);
        // Keeps the record that append returns, as posting works with the stored row.
        pending = pendingRows.append(pending);
        saving.commit();
        paid.emplace_back(employee, pending);
    }

    // The checks, then the advices, and the update.
    PayrollPostings run(session_, comp, cash, today());
    // Two passes keep the check numbers in one unbroken run, as deposits take none.
    for (const bool byDeposit : {false, true}) {
        for (const auto& [employee, pending] : paid) {
            if (employee[emp::directdep] != byDeposit) continue;
            run.post(byDeposit ? depositNumber : padCheckNum(++lastPayCheck_), employee, pending);
        }
    }
    // The totals cover the whole run, so they follow the last employee.
    run.postRunTotals();
    Invoice posting(session_);
    if (!payupd(posting, {.comp = comp, .trandate = today(), .backup = false}))
        throw Error("While making the sample books: the payroll of " + today().toString() + " was not updated.");
    // As the update form leaves it, with the number that the shipped settings give.
    eftpsWorkSheet(session_, posting.curRegister(), comp, today(), "1-800-555-3453");
}

}  // namespace talvo
