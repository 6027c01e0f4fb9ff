// The quarterly run: the quarter's totals of the chosen employees, the Form 941 worked out from them and from the
// ledger, and its two data files.
#include "books/payroll/federal_forms.h"

#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"
#include "books/masters/on_file.h"
#include "books/payroll/federal_form_files.h"
#include "books/payroll/named_accounts.h"
#include "books/payroll/payroll_accounts.h"
#include "books/payroll/tax_deposits.h"
#include "catalogue/codes.h"
#include "catalogue/emp.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/payhrs.h"
#include "catalogue/paytax.h"
#include "catalogue/qtrytd.h"
#include "catalogue/tran.h"
#include "data/session.h"

#include <map>
#include <set>

namespace talvo {
namespace {

bool usesPreTax(const Record& settings)
{
    return settings[install::usepreded] == "Y";
}

const auto& taxColumns = form941TaxColumns;

/// Those accounts, each once.
std::vector<QString> taxAccounts(const Record& settings)
{
    std::vector<QString> accounts;
    for (const Column<QString>& account : taxColumns)
        if (!isBlank(settings[account]) && std::ranges::find(accounts, settings[account]) == accounts.end())
            accounts.push_back(settings[account]);
    return accounts;
}

struct Ledger {
    std::array<Decimal, 3> deposits;
    std::vector<std::pair<QDate, Decimal>> liabilities;
    ToldDeposits told;
    QString unrecorded;  ///< Why deposits on accounts named before the record of the settings are not read.
};

const auto& taxNames = form941TaxNames;

/// Which of the five taxes `kind` is; none for another kind.
std::optional<size_t> taxOf(const PayrollKind& kind)
{
    for (size_t at = 0; at < taxColumns.size(); ++at)
        if (taxColumns[at].qname() == kind.account.qname()) return at;
    return std::nullopt;
}

/// What a row of the ledger tells of its account: the other kind, as the user knows it, or for one of the 941's
/// taxes an empty kind and the tax's name.
struct PostedKind {
    QString other;
    QString tax;
};

/// Whether the update or an adjustment wrote the row, under its kind's description.
bool writtenByPayroll(const Record& row)
{
    const QString desc = row[tran::desc].trimmed().toUpper();
    return row[tran::typ] == source::employee && (desc.startsWith("P/R TOT ") || desc.startsWith("ADJUSTMENT TO "));
}

/// None for a row that is no payroll posting, such as a deposit.
std::optional<PostedKind> postingOf(const Record& row, const std::vector<PayrollKind>& kinds, const Record& settings,
                                    bool adjusts)
{
    const QString desc = row[tran::desc].trimmed().toUpper();
    const bool payroll = row[tran::typ] == source::employee;
    if (payroll && desc == futaAccrual) return PostedKind{"FUTA"};
    if (payroll && desc == sutaAccrual) return PostedKind{"SUTA"};
    if (!writtenByPayroll(row) && row[tran::cd] != side::credit && !adjusts) return std::nullopt;
    const PayrollKind* kind = kindOf(kinds, settings, row[tran::glnum], row[tran::desc]);
    if (!kind) return std::nullopt;
    if (const std::optional<size_t> tax = taxOf(*kind)) return PostedKind{{}, taxNames[*tax]};
    return PostedKind{kindName(*kind)};
}

/// One pass over the ledger's rows of the five taxes up to the quarter's end: those on their accounts, and the
/// update's and the adjustments' rows of a tax wherever they went, as on an account that the settings named before a
/// change. A downward adjustment is a debit that lowers the tax owed: no deposit, but less liability on its day. Each
/// debit of the quarter on an account that the settings name for the taxes, or named on its day, or that carried them,
/// is told by what the account carried, read back as far as the books go.
Ledger ledgerOf(DataSession& session, const Record& settings, const QString& comp, int quarter, int year)
{
    const QDate first(year, 3 * quarter - 2, 1);
    const QDate last = first.addMonths(3).addDays(-1);
    const QDate converted = settings[install::convdate];
    const bool conversionQuarter = converted.year() == year && (converted.month() - 1) / 3 + 1 == quarter;
    const std::vector<QString> accounts = taxAccounts(settings);
    // The update's, the adjustments' and the accruals' rows on every account, whose descriptions tell their kind.
    const Condition described = tran::typ == source::employee &&
                                !oneOf(tran::glnum, adjustmentOffsetAccounts(settings)) &&
                                (startsWith(tran::desc, "P/R Tot ") || startsWith(tran::desc, "Adjustment to ") ||
                                 oneOf(tran::desc, {futaAccrual, sutaAccrual}));
    const auto select = [&](const Condition& which) {
        return session.query(
            Sql{R"(select trandt, cd, typ, tran_code > 0 and inv_id >= 0 as live, tran_code1 = ? as adjusts, glnum,
                          "desc", ctime, sum(gltranamt) as gltranamt
                   from tran where ? group by trandt, cd, typ, live, adjusts, glnum, "desc", ctime order by trandt)",
                static_cast<int>(SubCode::PayrollAdjustment),
                tran::comp == comp && which && within(tran::trandt, QDate(), last)}
                .typed({tran::gltranamt, tran::trandt, tran::ctime}));
    };
    const std::vector<PayrollKind> kinds = payrollKinds(settings);
    Ledger ledger;
    AccountUse use(first.addMonths(-3), first, last);
    use.nameForOurs(accounts);
    // The accounts that the settings named for the taxes at some time, which a move may have left without a posting:
    // a deposit of the quarter may be dated or entered while they named one.
    const NamedAccounts record(session, settings);
    std::vector<QString> read = accounts;
    for (size_t tax = 0; tax < taxColumns.size(); ++tax)
        for (const NamedStretch& stretch : record.stretches(taxColumns[tax])) {
            use.nameForOurs(stretch.account, stretch.from, stretch.until, stretch.namedAt, taxNames[tax],
                            stretch.sinceRecordBegan);
            if (std::ranges::find(read, stretch.account) == read.end()) read.push_back(stretch.account);
        }
    static const char* const ordinals[] = {"1st", "2nd", "3rd", "4th"};
    ledger.unrecorded = record.unrecordedText(
        first, QString("the Form 941 for the %1 quarter of %2").arg(ordinals[(quarter - 1) & 3]).arg(year));
    std::vector<TaxDeposit> deposits;
    std::map<QDate, Decimal> days;
    const auto take = [&](const Record& row) {
        const QDate day = row[tran::trandt];
        const bool live = row.value("live").integer() != 0;
        const bool adjusts = row.value("adjusts").integer() != 0;
        const bool credit = row[tran::cd] == side::credit;
        const Decimal amount = row[tran::gltranamt];
        const bool earlierEdition = row[tran::typ] == "X";
        const std::optional<PostedKind> posting = postingOf(row, kinds, settings, adjusts);
        // The conversion withdrew the earlier edition's rows, which still tell what their accounts carried.
        if (posting && (live || earlierEdition))
            use.add(row[tran::glnum], day, posting->other, credit ? amount : -amount, posting->tax);
        // The other side of the update's or an adjustment's posting, on an expense account, pays nothing.
        const bool paid = !posting && live && !credit && !adjusts && !writtenByPayroll(row);
        if (paid) use.paid(row[tran::glnum], day, amount);
        if (day < first || (posting && !posting->other.isEmpty())) return;
        if (paid) deposits.push_back({row[tran::glnum], day, amount, row[tran::ctime]});
        if (!posting) return;
        // The conversion withdrew the earlier edition's rows of its quarter and summed them up; the detail stands
        // for the sums on the return.
        bool owed = live && !earlierEdition;
        if (conversionQuarter) owed = earlierEdition || (owed && day > converted);
        if (!owed) return;
        if (credit)
            days[day] += amount;
        else if (adjusts)
            days[day] -= amount;
    };
    for (const Record& row : select(oneOf(tran::glnum, read) || described)) take(row);
    // What the accounts came to carry after the quarter, however long after: the first and the last posting of each
    // kind on each.
    const Sql after{R"(select min(trandt) as trandt, max(trandt) as lastdt, cd, typ, tran_code1 = ? as adjusts, glnum,
                              "desc" from tran where ? group by cd, typ, adjusts, glnum, "desc")",
                    static_cast<int>(SubCode::PayrollAdjustment),
                    tran::comp == comp && described && tran::tran_code > TranCode::None && tran::inv_id >= 0 &&
                        within(tran::trandt, last.addDays(1), QDate())};
    const Column<QDate> lastDay{"lastdt"};
    for (const Record& row : session.query(after.typed({tran::trandt, lastDay})))
        if (const auto posting = postingOf(row, kinds, settings, row.value("adjusts").integer() != 0))
            for (const QDate& day : {row[tran::trandt], row[lastDay]})
                use.add(row[tran::glnum], day, posting->other, {}, posting->tax);
    // The payments on the accounts that the taxes left, however long ago.
    std::vector<QString> left;
    for (const QString& account : use.oursAccounts())
        if (std::ranges::find(read, account) == read.end()) left.push_back(account);
    if (!left.empty())
        for (const Record& row : select(oneOf(tran::glnum, left) && tran::cd == side::debit && !described)) take(row);
    ledger.told = tellDeposits(use, deposits);
    for (auto& [deposit, verdict] : ledger.told.doubtful)
        std::ranges::sort(verdict.taxes, {},
                          [](const QString& tax) { return std::ranges::find(taxNames, tax) - taxNames.begin(); });
    for (const TaxDeposit& deposit : ledger.told.counted)
        ledger.deposits[(deposit.day.month() - 1) % 3] += deposit.amount;
    for (const auto& [day, amount] : days)
        if (!amount.isZero()) ledger.liabilities.emplace_back(day, amount);
    return ledger;
}

int checksOf(DataSession& session, const QString& comp, const std::set<QString>& chosen, int quarter, int year)
{
    const QDate first(year, 3 * quarter - 2, 1);
    int checks = 0;
    for (const Record& paid : session.select(
             payhrs::table, payhrs::comp == comp && within(payhrs::upd_date, first, first.addMonths(3).addDays(-1))))
        if (chosen.contains(paid[payhrs::enumb]) && !paid[payhrs::totpay].isZero()) ++checks;
    return checks;
}

/// The days that a check dated `paid` pays for: from the returned day through `paid`.
QDate payPeriodStart(const QString& payPeriod, const QDate& paid)
{
    if (payPeriod == "W") return paid.addDays(-6);
    if (payPeriod == "B") return paid.addDays(-13);
    if (payPeriod == "S") return paid.addDays(-14);
    if (payPeriod == "M") return paid.addMonths(-1).addDays(1);
    return paid;
}

/// Line 1: the employees paid for the pay period that holds the 12th of the quarter's last month, each by his own
/// pay period.
int paidOnTheTwelfth(DataSession& session, const QString& comp, const std::map<QString, QString>& payPeriods,
                     int quarter, int year)
{
    const QDate twelfth(year, 3 * quarter, 12);
    std::set<QString> paid;
    for (const Record& row : session.select(
             payhrs::table, payhrs::comp == comp && within(payhrs::upd_date, twelfth, twelfth.addMonths(1)))) {
        const auto employee = payPeriods.find(row[payhrs::enumb]);
        if (employee == payPeriods.end() || row[payhrs::totpay] <= Decimal()) continue;
        if (payPeriodStart(employee->second, row[payhrs::upd_date]) <= twelfth) paid.insert(employee->first);
    }
    return static_cast<int>(paid.size());
}

}  // namespace

Decimal checksRounding(int checks)
{
    return Decimal(std::max(checks, 1)) * Decimal::parse("0.01").value();
}

QString deletedButPaid(const QString& name, const QString& period)
{
    return "QTR & YTD records not found in QTRYTD for " + name + "\n\n" + name.trimmed() +
           " was deleted after he was paid in the " + period +
           ", so the return would leave his wages out. Recall him on the Employees form to bring his figures back, "
           "and give him the pay type Inactive rather than deleting him: that keeps them.";
}

bool PayrollSelection::isPartial() const
{
    return !isBlank(enumb) || !isBlank(payPeriod) || !isBlank(classCode);
}

bool PayrollSelection::takes(const Record& employee) const
{
    const auto matches = [](const QString& filter, const QString& value) {
        return isBlank(filter) || filter.trimmed() == value.trimmed();
    };
    return employee[emp::comp] == comp && matches(enumb, employee[emp::enumb]) &&
           matches(payPeriod, employee[emp::epayperiod]) && matches(classCode, employee[emp::eclcode]);
}

void requirePlainCompanyCode(const QString& comp)
{
    const QString code = comp.trimmed();
    if (code.isEmpty() || !std::ranges::all_of(code, [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
        throw Error("The company code \"" + comp +
                    "\" holds other characters than letters and digits, so its payroll forms cannot be written.");
}

bool hasPayrollBetween(DataSession& session, const QString& comp, const QString& enumb, QDate first, QDate last)
{
    return session.count(payhrs::table,
                         payhrs::comp == comp && payhrs::enumb == enumb && within(payhrs::upd_date, first, last)) > 0 ||
           session.count(tran::table, tran::comp == comp && tran::reference == enumb && tran::typ == source::employee &&
                                          tran::tran_code > TranCode::None && within(tran::trandt, first, last)) > 0;
}

std::optional<std::pair<QString, QString>> einParts(const QString& ein)
{
    // A control character takes no digit's place.
    if (numberOrNone(ein) != ein) return std::nullopt;
    QString digits;
    for (const QChar c : ein)
        if (c.isDigit()) digits += c;
    if (digits.size() != 9) return std::nullopt;
    return std::pair{digits.left(2), digits.mid(2)};
}

std::pair<QString, QString> amountPair(const Decimal& value)
{
    const Decimal rounded = value.round(2);
    const Decimal dollars = rounded.truncate(0);
    const qint64 cents = ((rounded - dollars).abs() * 100).round(0).toInt();
    return {QString::number(dollars.toInt()), QString::number(cents).rightJustified(2, '0')};
}

std::array<Decimal, 3> Form941::monthLiability() const
{
    std::array<Decimal, 3> months;
    for (const auto& [day, amount] : liabilities) months[(day.month() - 1) % 3] += amount;
    return months;
}

namespace {

/// The employees that a quarter's return takes: their totals, their numbers and each one's pay period.
struct Chosen {
    std::vector<const Record*> totals;
    std::set<QString> numbers;
    std::map<QString, QString> payPeriods;
};

/// None, after saying why, when one of them lacks his row of totals.
std::optional<Chosen> chooseEmployees(DataSession& session, const Cursor& rebuilt, const QuarterRun& run)
{
    const QString& comp = run.selection.comp;
    std::map<QString, const Record*> totals;
    for (const Record& row : rebuilt)
        if (row[qtrytd::comp] == comp) totals[row[qtrytd::enumb]] = &row;

    const QDate first(run.year, 3 * run.quarter - 2, 1);
    const QDate last = first.addMonths(3).addDays(-1);
    Chosen chosen;
    for (const Record& employee : session.select(emp::table, emp::comp == comp, {emp::comp, emp::enumb})) {
        if (!run.selection.takes(employee)) continue;
        const auto found = totals.find(employee[emp::enumb]);
        if (found == totals.end()) {
            // Deleting an employee deletes his row of totals too: one who had no payroll in the quarter has nothing
            // to report, while the wages of one who had would be missing from the return.
            if (employee.isDeleted() && !hasPayrollBetween(session, comp, employee[emp::enumb], first, last)) continue;
            session.dialogs().inform(employee.isDeleted()
                                         ? deletedButPaid(employee[emp::ename], "quarter")
                                         : "QTR & YTD records not found in QTRYTD for " + employee[emp::ename]);
            return std::nullopt;
        }
        chosen.totals.push_back(found->second);
        chosen.numbers.insert(employee[emp::enumb]);
        chosen.payPeriods[employee[emp::enumb]] = employee[emp::epayperiod];
    }
    return chosen;
}

}  // namespace

std::optional<Form941> quarterReturn(DataSession& session, const Cursor& rebuilt, const QuarterRun& run)
{
    Dialogs& dialogs = session.dialogs();
    const Record settings = session.table(install::table).first().value_or(session.table(install::table).blank());
    const Record rates = session.table(paytax::table).first().value_or(session.table(paytax::table).blank());
    const bool preTax = usesPreTax(settings);
    const QString comp = run.selection.comp;

    Form941 form{.comp = comp.trimmed(), .quarter = run.quarter, .year = run.year};
    const std::optional<Chosen> chosen = chooseEmployees(session, rebuilt, run);
    if (!chosen) return std::nullopt;

    using namespace qtrytd;
    for (const Record* row : chosen->totals) {
        const Record& q = *row;
        const Decimal hours = q[qreghrs] + q[qovrhrs] + q[qvachrs] + q[qsichrs] + q[qholhrs];
        Decimal deductions = q[qfedtax] + q[qempfica] + q[qspded1] + q[qspded2] + q[qempmed];
        for (int n = 1; n <= 5; ++n) deductions += q[qded[n]];
        if (preTax) deductions += q[qdedpre1];
        Decimal net = q[qtotpay] - deductions;
        if (preTax) net += q[qreimbrs1];
        form.mpqtrrept += net;
        if (net.isZero() && hours.isZero() && deductions.isZero()) continue;
        ++form.coempcount;
        form.codeposit += q[qfedtax] + q[qcomfica] + q[qempfica] + q[qcommed] + q[qempmed];
    }
    if (form.mpqtrrept.isZero()) {
        dialogs.inform("Qtr values are zero for the specified conditions.");
        return std::nullopt;
    }
    const Decimal threshold = rates[paytax::empmedwag];
    for (const Record* row : chosen->totals) {
        const Record& q = *row;
        // The wages of box 1 of the W-2s: the pre-tax deductions are not taxed.
        form.coqtotpay += q[qtotpay] - (preTax ? q[qdedpre1] + q[qdedpre2] : Decimal());
        form.coqfedtax += q[qfedtax];
        form.coficawag += q[qempfiwag];
        form.comedwag += q[qempmewag];
        if (q[yempmewag] > threshold) form.coaddmedwag += std::min(q[qempmewag], q[yempmewag] - threshold);
    }
    form.checks = checksOf(session, comp, chosen->numbers, run.quarter, run.year);
    form.paidOnTheTwelfth = paidOnTheTwelfth(session, comp, chosen->payPeriods, run.quarter, run.year);

    form.lnficatax = (form.coficawag * Decimal::parse("0.124").value()).round(2);
    form.lnmedtax = (form.comedwag * Decimal::parse("0.029").value()).round(2);
    form.lnaddmedtax = (form.coaddmedwag * Decimal::parse("0.009").value()).round(2);
    form.lnficamedtax = form.lnficatax + form.lnmedtax + form.lnaddmedtax;
    form.lntaxbeforeadj = form.coqfedtax + form.lnficamedtax;

    session.progress().say({}, "Getting Tax Deposits...");
    const Ledger ledger = ledgerOf(session, settings, comp, run.quarter, run.year);
    session.progress().closeStatus();
    form.liabilities = ledger.liabilities;
    if (!ledger.unrecorded.isEmpty()) dialogs.warn(ledger.unrecorded);
    static const char* const ordinals[] = {"1st", "2nd", "3rd", "4th"};
    const QString name =
        QString("the Form 941 for the %1 quarter of %2").arg(ordinals[(run.quarter - 1) & 3]).arg(run.year);
    const QString taxes = "federal income tax, Social Security or Medicare";
    for (const QString& leftOut :
         {doubtfulDepositsText(ledger.told, name, taxes), givenUpDepositsText(ledger.told, name, taxes)})
        if (!leftOut.isEmpty()) dialogs.warn(leftOut);
    // What was booked against what the rates give.
    form.lnfractioncents = form.codeposit - form.lntaxbeforeadj;
    form.lntottaxafteradj = form.lntaxbeforeadj + form.lnfractioncents;
    if (form.lnfractioncents.abs() > checksRounding(form.checks))
        dialogs.warn("The taxes booked for the quarter differ from those that the rates give by " +
                     form.lnfractioncents.grouped(2) +
                     ", more than a cent for each check.\n"
                     "Line 7 of the Form 941 shows that difference as fractions of cents: look into it before filing.");

    for (const Decimal& month : ledger.deposits) form.lntottaxdepqtr += month;
    form.lnbalancedue = form.lntottaxafteradj - form.lntottaxdepqtr;
    const Record heading =
        session.locate(glmhed::table, glmhed::compnum == comp).value_or(session.table(glmhed::table).blank());
    if (form.lntottaxafteradj < Decimal(2500)) {
        form.lntaxschedule = 1;
    } else if (heading[glmhed::frm941bx15] == 1) {
        form.lntaxschedule = 2;
        form.lntaxpmtm = form.monthLiability();
    } else {
        form.lntaxschedule = 3;
    }
    for (const Decimal& month : form.lntaxpmtm) form.lntaxpmttot += month;
    return form;
}

QString form941FileName(const QString& comp, int year, int quarter)
{
    return QString("F941_%1_%2_%3.xfdf").arg(comp.trimmed()).arg(year % 100, 2, 10, QChar('0')).arg(quarter);
}

QString scheduleBFileName(const QString& comp, int year, int quarter)
{
    return QString("F941b_%1_%2_%3.xfdf").arg(comp.trimmed()).arg(year % 100, 2, 10, QChar('0')).arg(quarter);
}

QuarterFiles payeoq_941(DataSession& session, const Cursor& rebuilt, const QuarterRun& run)
{
    requirePlainCompanyCode(run.selection.comp);
    Dialogs& dialogs = session.dialogs();
    if (run.selection.isPartial() && run.prefix.isEmpty()) {
        dialogs.inform("The Form 941 and its Schedule B are filed for the whole company, so they are not written "
                       "for part of it: the saved forms stay as they were.");
        return {};
    }
    const std::optional<CompanyHeading> company = findCompanyHeading(session, run.selection.comp);
    if (!company) {
        dialogs.show({"Company not found.", Icon::None});
        return {};
    }
    const bool writes941 = !run.scheduleB || !*run.scheduleB;
    const bool writesB = !run.scheduleB || *run.scheduleB;
    const FormFolders folders(session);
    for (const auto& [wanted, blank] : {std::pair{writes941, blank941}, std::pair{writesB, blankScheduleB}})
        if (wanted && !folders.hasBlank(blank)) {
            dialogs.show({QString(blank) + " not found.", Icon::None});
            return {};
        }
    if (const QString refused = federalIdRefusal(*company, run.selection.comp, "Form 941"); !refused.isEmpty()) {
        dialogs.warn(refused);
        return {};
    }

    const std::optional<Form941> form = quarterReturn(session, rebuilt, run);
    if (!form) return {};
    const QString comp = run.selection.comp.trimmed();
    const QString yy = QString("%1").arg(run.year % 100, 2, 10, QChar('0'));
    const QString pdf941 = QString("f941_%1_%2_%3.pdf").arg(comp, yy).arg(run.quarter);
    const QString pdfB = QString("f941b_%1_%2_%3.pdf").arg(comp, yy).arg(run.quarter);
    QuarterFiles files;
    if (writes941) files.form941 = run.prefix + form941FileName(comp, run.year, run.quarter);
    if (writesB) files.scheduleB = run.prefix + scheduleBFileName(comp, run.year, run.quarter);
    if (run.scheduleB) {
        const QString copy = *run.scheduleB ? pdfB : pdf941;
        if (folders.isInUse(copy)) {
            dialogs.inform(*run.scheduleB ? "Please close the 941 Schedule B PDF already being viewed."
                                          : "Please close the 941 PDF already being viewed.");
            return {};
        }
    }
    if (const QString left = numbersLeftEmpty(*company, run.selection.comp, "Form 941"); writes941 && !left.isEmpty())
        dialogs.warn(left);
    if (writes941) folders.writeData(files.form941, form941Data(*form, *company, pdf941));
    if (writesB) folders.writeData(files.scheduleB, scheduleBData(*form, *company, pdfB));
    if (writes941) folders.copyBlank(blank941, pdf941);
    if (writesB) folders.copyBlank(blankScheduleB, pdfB);
    return files;
}

}  // namespace talvo
