// The yearly run: the federal unemployment wages of the year that the caller rebuilt, the tax accrued and paid on
// them as the ledger holds it, and the Form 940 data file.
#include "base/error.h"
#include "base/text.h"
#include "books/masters/on_file.h"
#include "books/payroll/federal_form_files.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/named_accounts.h"
#include "books/payroll/payroll_accounts.h"
#include "books/payroll/tax_deposits.h"
#include "catalogue/codes.h"
#include "catalogue/emp.h"
#include "catalogue/install.h"
#include "catalogue/paytax.h"
#include "catalogue/qtrytd.h"
#include "catalogue/tran.h"
#include "data/session.h"

#include <QFile>

#include <map>
#include <set>

namespace talvo {
namespace {

/// The year's accruals and payments on the unemployment tax account. An accrual is posted when the quarter's
/// taxes are, often early in the month after, so the window runs February to January and January counts in the
/// quarter before it. The quarterly run's accruals bear their own description, which follows them to an account that
/// the settings named before a change; on the account named now, one of the state tax's is from before it was the
/// federal tax's. A payment of the year on the account named now, or on its day, or on one that the accruals left, is
/// told by what its account carried, read back as far as the books go.
ToldDeposits addLedger(DataSession& session, const Record& settings, const QString& comp, const QString& account,
                       const NamedAccounts& record, Form940& form)
{
    const QDate first(form.year, 2, 1);
    const QDate last(form.year + 1, 1, 31);
    std::vector<QString> read;
    if (!isBlank(account)) read.push_back(account);
    // Every account that the settings named for the tax: a payment of the year may be dated or entered while they
    // named one.
    const std::vector<NamedStretch> named = record.stretches(install::futagl);
    for (const NamedStretch& stretch : named)
        if (std::ranges::find(read, stretch.account) == read.end()) read.push_back(stretch.account);
    if (read.empty()) return {};
    const Condition accrual = oneOf(tran::desc, {futaAccrual, sutaAccrual}) && tran::cd == side::credit &&
                              tran::doctype == DocType::StateTaxWithheld && tran::typ == source::employee;
    const auto select = [&](const Condition& which) {
        return session.query(
            Sql{R"(select glnum, cd, doctype, typ, "desc", trandt, ctime, gltranamt from tran where ?)",
                tran::comp == comp && which && tran::tran_code > TranCode::None && tran::inv_id >= 0 &&
                    within(tran::trandt, QDate(), last)}
                .typed({tran::gltranamt, tran::trandt, tran::doctype, tran::ctime}));
    };
    const std::vector<PayrollKind> kinds = payrollKinds(settings);
    AccountUse use(QDate(form.year - 1, 10, 1), first, last);
    if (!isBlank(account)) use.nameForOurs({account});
    for (const NamedStretch& stretch : named)
        use.nameForOurs(stretch.account, stretch.from, stretch.until, stretch.namedAt, "the federal unemployment tax",
                        stretch.sinceRecordBegan);
    std::vector<TaxDeposit> deposits;
    const auto take = [&](const Record& row) {
        const QString glnum = row[tran::glnum];
        const bool here = glnum == account;
        const bool accrued = row[tran::doctype] == DocType::StateTaxWithheld;
        const bool credit = row[tran::cd] == side::credit;
        const QString desc = row[tran::desc].trimmed().toUpper();
        const QDate day = row[tran::trandt];
        const bool inYear = day >= first;
        // Another kind's posting by the update or an adjustment, told by its description; every payroll row is of
        // the document type of the accruals.
        const bool isAccrual = desc == futaAccrual || desc == sutaAccrual;
        if (row[tran::typ] == source::employee && !isAccrual &&
            (desc.startsWith("P/R TOT ") || desc.startsWith("ADJUSTMENT TO ")))
            if (const PayrollKind* kind = kindOf(kinds, settings, glnum, row[tran::desc]))
                return use.add(glnum, day, returnKindName(*kind),
                               credit ? row[tran::gltranamt] : -row[tran::gltranamt]);
        if (credit && accrued && (here ? desc != sutaAccrual : desc == futaAccrual)) {
            use.add(glnum, day, {}, row[tran::gltranamt]);
            if (inYear)
                form.quarterLiability[day.year() > form.year ? 3 : (day.month() - 1) / 3] += row[tran::gltranamt];
            return;
        }
        if (credit && accrued && desc == sutaAccrual) return use.add(glnum, day, "SUTA", row[tran::gltranamt]);
        if (credit || accrued) return;
        use.paid(glnum, day, row[tran::gltranamt]);
        if (inYear) deposits.push_back({glnum, day, row[tran::gltranamt], row[tran::ctime]});
    };
    for (const Record& row : select(oneOf(tran::glnum, read) || accrual)) take(row);
    // The accounts that the tax's accruals came to after the year, however long after.
    const Sql after{R"(select glnum, min(trandt) as trandt from tran where ? group by glnum)",
                    tran::comp == comp && oneOf(tran::desc, {futaAccrual}) && tran::cd == side::credit &&
                        tran::doctype == DocType::StateTaxWithheld && tran::typ == source::employee &&
                        tran::tran_code > TranCode::None && tran::inv_id >= 0 &&
                        within(tran::trandt, last.addDays(1), QDate())};
    for (const Record& row : session.query(after.typed({tran::trandt}))) use.add(row[tran::glnum], row[tran::trandt]);
    // The payments on the accounts that the accruals left.
    std::vector<QString> left;
    for (const QString& other : use.oursAccounts())
        if (std::ranges::find(read, other) == read.end()) left.push_back(other);
    if (!left.empty())
        for (const Record& row : select(oneOf(tran::glnum, left) && !accrual)) take(row);
    ToldDeposits told = tellDeposits(use, deposits);
    for (const TaxDeposit& deposit : told.counted) form.deposited += deposit.amount;
    return told;
}

Record settings(DataSession& session)
{
    return session.table(install::table).first().value_or(session.table(install::table).blank());
}

/// Line 17, the quarters' liabilities, must be line 12 when the form shows them. The quarters are accrued one by
/// one, each rounded to the cent, so up to a cent for each quarter goes to the last that has any; any other
/// difference is in the books, and no form is written until it is mended.
bool quartersAddUp(Form940& form, Dialogs& dialogs, const QString& account)
{
    if (!form.showsQuarters()) return true;
    Decimal quarters;
    for (const Decimal& quarter : form.quarterLiability) quarters += quarter;
    const Decimal difference = form.futaTax - quarters;
    if (difference.isZero()) return true;
    const auto last = std::ranges::find_if(form.quarterLiability.rbegin(), form.quarterLiability.rend(),
                                           [](const Decimal& quarter) { return !quarter.isZero(); });
    if (last != form.quarterLiability.rend() && difference.abs() <= Decimal::parse("0.04").value()) {
        *last += difference;
        return true;
    }
    dialogs.warn("The FUTA tax accrued for the quarters of " + QString::number(form.year) + " on account " +
                 account.trimmed() + " comes to " + quarters.grouped(2) + ", but the tax on the year's FUTA wages, " +
                 "line 12 of the Form 940, is " + form.futaTax.grouped(2) +
                 ", and the two must agree.\n\nPost each quarter's FUTA tax from the quarterly wages and taxes report "
                 "with \"Update GL for FUTA/SUTA Tax\", or correct the accruals, and write the Form 940 again.");
    return false;
}

}  // namespace

QString form940FileName(const QString& comp, int year)
{
    return QString("F940_%1_%2.xfdf").arg(comp.trimmed()).arg(year);
}

Form940 yearReturn(DataSession& session, const Cursor& rebuilt, const YearRun& run)
{
    const Record settings = talvo::settings(session);
    const Record rates = session.table(paytax::table).first().value_or(session.table(paytax::table).blank());
    const bool preTax = settings[install::usepreded] == "Y";
    const Decimal limit = rates[paytax::feunemlim];

    std::map<QString, const Record*> totals;
    for (const Record& row : rebuilt)
        if (row[qtrytd::comp] == run.selection.comp) totals[row[qtrytd::enumb]] = &row;

    Form940 form{.comp = run.selection.comp.trimmed(), .year = run.year};
    Decimal subject;
    for (const Record& employee :
         session.select(emp::table, emp::comp == run.selection.comp, {emp::comp, emp::enumb})) {
        if (!run.selection.takes(employee)) continue;
        const auto found = totals.find(employee[emp::enumb]);
        if (found == totals.end()) continue;
        const Record& year = *found->second;
        // The second pre-tax deduction is not taxed, as the accrual of the quarters leaves it out too.
        const Decimal exempt = preTax ? year[qtrytd::ydedpre2] : Decimal();
        const Decimal wages = year[qtrytd::ytotpay] - exempt;
        form.totalPay += year[qtrytd::ytotpay];
        form.exemptPay += exempt;
        subject += wages;
        form.futaWages += std::max(std::min(wages, limit), Decimal());
    }
    form.overLimit = subject - form.futaWages;
    form.futaWages = form.totalPay - form.notTaxed();
    form.futaTax = (form.futaWages * Decimal::parse("0.006").value()).round(2);
    const NamedAccounts record(session, settings);
    const QString name = "the Form 940 for " + QString::number(form.year);
    const QString unrecorded = record.unrecordedText(QDate(form.year, 2, 1), name);
    if (!unrecorded.isEmpty()) session.dialogs().warn(unrecorded);
    const ToldDeposits told = addLedger(session, settings, run.selection.comp, settings[install::futagl], record, form);
    const QString tax = "the federal unemployment tax";
    for (const QString& leftOut : {doubtfulDepositsText(told, name, tax), givenUpDepositsText(told, name, tax)})
        if (!leftOut.isEmpty()) session.dialogs().warn(leftOut);
    return form;
}

QString payeoy_940(DataSession& session, const Cursor& rebuilt, const YearRun& run)
{
    requirePlainCompanyCode(run.selection.comp);
    Dialogs& dialogs = session.dialogs();
    if (run.selection.isPartial() && run.prefix.isEmpty()) {
        dialogs.inform("The Form 940 is filed for the whole company, so it is not written for part of it: the saved "
                       "form stays as it was.");
        return {};
    }
    const std::optional<CompanyHeading> company = findCompanyHeading(session, run.selection.comp);
    if (!company) {
        dialogs.show({"Company not found.", Icon::None});
        return {};
    }
    const FormFolders folders(session);
    if (!folders.hasBlank(blank940)) {
        dialogs.show({QString(blank940) + " not found.", Icon::None});
        return {};
    }
    if (const QString refused = federalIdRefusal(*company, run.selection.comp, "Form 940"); !refused.isEmpty()) {
        dialogs.warn(refused);
        return {};
    }

    std::set<QString> withTotals;
    for (const Record& row : rebuilt)
        if (row[qtrytd::comp] == run.selection.comp) withTotals.insert(row[qtrytd::enumb]);
    int count = 0;
    bool failed = false;
    for (const Record& employee : session.select(emp::table, emp::comp == run.selection.comp, {emp::enumb})) {
        session.progress().say({}, "Working... " + QString::number(++count));
        const QString enumb = employee[emp::enumb];
        if (withTotals.contains(enumb)) continue;
        // A deleted employee has no row of totals; without payroll in the year he is not missing any, while the
        // return would leave out the wages of one who had, whose tax the quarters accrued.
        if (!employee.isDeleted()) {
            failed = true;
        } else if (hasPayrollBetween(session, run.selection.comp, enumb, QDate(run.year, 1, 1),
                                     QDate(run.year, 12, 31))) {
            session.progress().closeStatus();
            dialogs.inform(deletedButPaid(employee[emp::ename], "year"));
            return {};
        }
    }
    session.progress().closeStatus();
    if (failed && dialogs.ask("Sanity check failed for Employee file.  You should exit and add missing information "
                              "for Employees.  Do you want to exit now?"))
        return {};

    Form940 form = yearReturn(session, rebuilt, run);
    if (!quartersAddUp(form, dialogs, settings(session)[install::futagl])) return {};
    if (const QString left = numbersLeftEmpty(*company, run.selection.comp, "Form 940"); !left.isEmpty())
        dialogs.warn(left);
    const QString comp = run.selection.comp.trimmed();
    const QString name = run.prefix + form940FileName(comp, run.year);
    const QString copy = "f940_21" + comp + "_" + QString::number(run.year) + ".pdf";
    if (run.prefix.isEmpty()) QFile::remove(folders.writtenPath("x_" + name));
    folders.copyBlank(blank940, copy, true);
    folders.writeData(name, form940Data(form, *company, copy));
    return name;
}

}  // namespace talvo
