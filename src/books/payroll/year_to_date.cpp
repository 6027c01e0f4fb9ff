// The rebuild of the quarter and year totals: one grouped pass over the year's payroll postings by their date, and
// one over the pay history.
#include "books/payroll/employees.h"
#include "books/payroll/payroll_accounts.h"
#include "catalogue/payhrs.h"
#include "catalogue/tran.h"
#include "data/row_filter.h"

#include <functional>
#include <map>
#include <set>

namespace talvo {
namespace {

using Employee = std::pair<QString, QString>;

/// A quantity of the pay history and the totals it adds to.
struct HistoryColumn {
    Column<Decimal> history;
    Column<Decimal> quarter;
    Column<Decimal> year;
};

const std::vector<HistoryColumn>& historyColumns()
{
    using namespace qtrytd;
    static const std::vector<HistoryColumn> columns{
        {payhrs::reghrs, qreghrs, yreghrs},       {payhrs::ovrhrs, qovrhrs, yovrhrs},
        {payhrs::vachrs, qvachrs, yvachrs},       {payhrs::holhrs, qholhrs, yholhrs},
        {payhrs::sichrs, qsichrs, ysichrs},       {payhrs::regpay, qregpay, yregpay},
        {payhrs::ovrpay, qovrpay, yovrpay},       {payhrs::vacpay, qvacpay, yvacpay},
        {payhrs::holpay, qholpay, yholpay},       {payhrs::sicpay, qsicpay, ysicpay},
        {payhrs::othpay, qothpay, yothpay},       {payhrs::totpay, qtotpay, ytotpay},
        {payhrs::netpay, qnetpay, ynetpay},       {payhrs::empfiwag, qempfiwag, yempfiwag},
        {payhrs::empmewag, qempmewag, yempmewag},
    };
    return columns;
}

/// The first and last day of the rebuild, and the first of its quarter (invalid for the whole year).
struct Period {
    QDate begin;
    QDate end;
    QDate quarterBegin;
};

Period periodOf(const QtrYtdParams& params)
{
    const int year = params.year.trimmed().toInt();
    const int quarter = params.qtr.trimmed().toInt();
    if (quarter < 1 || quarter > 4 || params.qtr.trimmed().size() != 1) return {{year, 1, 1}, {year, 12, 31}, {}};
    const QDate first(year, 3 * quarter - 2, 1);
    return {{year, 1, 1}, first.addMonths(3).addDays(-1), first};
}

/// Sets every amount of a row of totals to 0, the older columns included.
void zeroTotals(Record& row)
{
    for (const Field& field : row.schema().fields())
        if (field.isNumber() && field.name != "save_id" && !row.number(field).isZero()) row.setValue(field, Decimal());
}

bool inQuarter(const Record& grouped)
{
    return grouped.value("inquarter").integer() != 0;
}

/// What tells the rows of the quarter from those before it; none are when the whole year is rebuilt.
Value quarterStart(const Period& period)
{
    return period.quarterBegin.isValid() ? Value(period.quarterBegin) : Value(QDate(9999, 12, 31));
}

/// The totals of every employee, as stored, with one row of each found fast.
class Totals {
public:
    /// Those of the employees that `which` chooses, or of all.
    explicit Totals(DataSession& session, const Condition& which = {})
        : rows_(session.select(qtrytd::table, which, {qtrytd::comp, qtrytd::enumb}))
    {
        for (int i = 0; i < rows_.size(); ++i) {
            const Employee key{rows_[i][qtrytd::comp], rows_[i][qtrytd::enumb]};
            // A live row wins over a deleted one of the same employee.
            if (const auto found = index_.find(key); found == index_.end() || rows_[found->second].isDeleted())
                index_[key] = i;
        }
    }

    Record* find(const Employee& employee)
    {
        const auto found = index_.find(employee);
        return found == index_.end() ? nullptr : &rows_[found->second];
    }

    Record& findOrAdd(const Employee& employee)
    {
        if (Record* row = find(employee)) return *row;
        index_[employee] = rows_.size();
        return rows_.append().set(qtrytd::comp, employee.first).set(qtrytd::enumb, employee.second);
    }

    Cursor& rows() { return rows_; }

private:
    Cursor rows_;
    std::map<Employee, int> index_;
};

/// Which employees the rebuild is for.
class Choice {
public:
    Choice(DataSession& session, const QtrYtdParams& params, bool isFileMaintReport) : params_(params)
    {
        if (!isFileMaintReport) return;
        chosen_.emplace();
        const Cursor employees = session.select(emp::table, params.where);
        for (const Record& employee : employees) chosen_->insert({employee[emp::comp], employee[emp::enumb]});
    }

    /// What narrows the postings and the history in the query itself.
    Condition where(const Column<QString>& comp, const Column<QString>& number) const
    {
        if (chosen_) return {};
        return comp == params_.comp && within(number, params_.begReference, params_.endReference);
    }

    bool has(const Employee& employee) const { return !chosen_ || chosen_->contains(employee); }

private:
    const QtrYtdParams& params_;
    std::optional<std::set<Employee>> chosen_;
};

/// What one rebuild reads: its period, its payroll settings, and whom its postings and its pay history are of.
struct Pass {
    Pass(DataSession& session, const QtrYtdParams& params, Condition postingsOf, Condition historyOf)
        : session(session), period(periodOf(params)),
          settings(session.table(install::table).first().value_or(session.table(install::table).blank())),
          kinds(payrollKinds(settings)), postingsOf(std::move(postingsOf)), historyOf(std::move(historyOf))
    {
    }

    DataSession& session;
    Period period;
    Record settings;
    std::vector<PayrollKind> kinds;
    Condition postingsOf;
    Condition historyOf;
};

/// The row of totals that an employee's figures go to; none for one whom the rebuild leaves out.
using RowOf = std::function<Record*(const Employee&)>;

using Unknown = std::function<void(const Record&)>;

/// The year's payroll postings of those whom the pass is for.
Condition postingsOf(const Pass& pass)
{
    return tran::tran_code > TranCode::None && tran::typ == source::employee &&
           within(tran::trandt, pass.period.begin, pass.period.end) && pass.postingsOf;
}

/// Adds an amount posted on an account to the totals that the account's kind counts in; `unknown` gets a posting on
/// an account that no payroll setting names.
void addPosting(const Pass& pass, Record& row, const Record& posting, const Decimal& credit, bool quarter,
                const Unknown& unknown)
{
    const PayrollKind* kind = kindOf(pass.kinds, pass.settings, posting[tran::glnum], posting[tran::desc]);
    if (!kind) return unknown(posting);
    const Decimal amount = kind->debitCounts ? -credit : credit;
    row.add(kind->year, amount);
    if (quarter) row.add(kind->quarter, amount);
}

/// Adds the year's payroll postings, grouped by account and description.
void addPostings(const Pass& pass, const RowOf& rowOf, const Unknown& unknown)
{
    const Condition postings = postingsOf(pass);
    const Cursor grouped = pass.session.query(Sql{R"(select comp, reference, glnum, "desc", trandt >= ? as inquarter,
                      sum(case when cd = 'D' then -gltranamt else gltranamt end) as gltranamt
               from tran where ? group by comp, reference, glnum, "desc", inquarter order by comp, reference)",
                                                  quarterStart(pass.period), postings}
                                                  .typed({tran::gltranamt}));
    for (const Record& posting : grouped) {
        if (Record* row = rowOf({posting[tran::comp], posting[tran::reference].left(5)}))
            addPosting(pass, *row, posting, posting[tran::gltranamt], inQuarter(posting), unknown);
    }
}

/// The year's pay history of those whom the pass is for.
Condition historyOf(const Pass& pass)
{
    return pass.historyOf && within(payhrs::upd_date, pass.period.begin, pass.period.end);
}

/// Adds what a row of the pay history holds, or the sums of several.
void addPaid(Record& row, const Record& paid, bool quarter)
{
    for (const HistoryColumn& column : historyColumns()) {
        row.add(column.year, paid[column.history]);
        if (quarter) row.add(column.quarter, paid[column.history]);
    }
}

/// Adds the year's pay history, summed by employee.
void addHistory(const Pass& pass, const RowOf& rowOf)
{
    Sql sums{"comp, enumb, upd_date >= ? as inquarter", quarterStart(pass.period)};
    for (const HistoryColumn& column : historyColumns())
        sums = sums + Sql{", sum(?) as ?", Sql::name(column.history), Sql::name(column.history)};
    const Schema schema = payhrs::table.schema();
    std::vector<Field> typed;
    for (const HistoryColumn& column : historyColumns()) typed.push_back(schema.at(column.history));
    // The table has no tag: a pass tests whom a row is of first, which tells most rows apart at once.
    const Cursor history = pass.session.query(
        Sql{"select ? from payhrs where ? group by comp, enumb, inquarter", sums, historyOf(pass)}.typed(typed));
    for (const Record& paid : history) {
        if (Record* row = rowOf({paid[payhrs::comp], paid[payhrs::enumb]})) addPaid(*row, paid, inQuarter(paid));
    }
}

}  // namespace

QString b_Employees::getQtr(const QDate& date)
{
    return QString::number((date.month() - 1) / 3 + 1);
}

Cursor b_Employees::rebuild(const QtrYtdParams& params, bool isFileMaintReport, Cursor& everyRow)
{
    const Choice choice(session(), params, isFileMaintReport);
    const Pass pass(session(), params, choice.where(tran::comp, tran::reference),
                    choice.where(payhrs::comp, payhrs::enumb));
    const auto unknown = [this](const Record& posting) { mod_UpdateQtrYtd(posting); };

    Totals totals(session());
    for (Record& row : totals.rows()) zeroTotals(row);
    addPostings(
        pass, [&](const Employee& employee) { return choice.has(employee) ? &totals.findOrAdd(employee) : nullptr; },
        unknown);
    addHistory(pass, [&](const Employee& employee) { return choice.has(employee) ? totals.find(employee) : nullptr; });

    Cursor rebuilt(qtrytd::table.schema());
    for (const Record& row : totals.rows()) {
        const Employee employee{row[qtrytd::comp], row[qtrytd::enumb]};
        if (row.isDeleted() || !choice.has(employee)) continue;
        if (!isFileMaintReport && (employee.first != params.comp ||
                                   (!params.begReference.isEmpty() && employee.second < params.begReference) ||
                                   (!params.endReference.isEmpty() && employee.second > params.endReference)))
            continue;
        rebuilt.append(row);
    }
    everyRow = std::move(totals.rows());
    return rebuilt;
}

Cursor b_Employees::updateQtrYtd(const QtrYtdParams& params, bool isFileMaintReport)
{
    Cursor everyRow;
    Cursor rebuilt = rebuild(params, isFileMaintReport, everyRow);
    // The rows are only a cache of the postings and the pay history, which a user who may only read reports from.
    if (session().directoryOf(qtrytd::table).mayOnlyRead()) return rebuilt;
    Transaction storing{session()};
    Table stored = session().table(qtrytd::table);
    for (Record& row : everyRow) {
        if (row.recno() == 0)
            stored.append(row);
        else if (row.isChanged())
            stored.update(row, Conflict::Never);
    }
    storing.commit();
    return rebuilt;
}

std::map<QString, Record> b_Employees::freshYears(const QString& comp, const QDate& date)
{
    Cursor everyRow;
    const Cursor rebuilt =
        rebuild({.comp = comp, .qtr = getQtr(date), .year = QString::number(date.year())}, false, everyRow);
    std::map<QString, Record> years;
    // Of two live rows of one employee the first has his figures, as in `freshYear`.
    for (const Record& row : rebuilt) years.emplace(row[qtrytd::enumb], row);
    return years;
}

Record b_Employees::freshYear(const QString& comp, const QString& enumb, const QDate& date)
{
    return freshRow(enumb, {.comp = comp, .qtr = getQtr(date), .year = QString::number(date.year())});
}

Record b_Employees::freshYear(const QString& comp, const QString& enumb, int year)
{
    return freshRow(enumb, {.comp = comp, .qtr = "0", .year = QString::number(year)});
}

YearSoFar b_Employees::yearSoFar(const QString& comp, const QString& enumb, int year)
{
    int checksPaid = 0;
    YearSoFar so =
        YearSoFar::of(freshRow(enumb, {.comp = comp, .qtr = "0", .year = QString::number(year)}, &checksPaid));
    so.checksPaid = checksPaid;
    return so;
}

Record b_Employees::freshRow(const QString& enumb, const QtrYtdParams& params, int* checksPaid)
{
    // The rebuild above, of his own rows alone: his row of totals through its tag, his postings through the ledger's
    // reference tag, and of the pay history only his rows.
    const QString& comp = params.comp;
    const Employee him{comp, enumb};
    const Pass pass(session(), params, tran::reference == enumb && tran::comp == comp,
                    payhrs::enumb == enumb && payhrs::comp == comp);
    const auto unknown = [this](const Record& posting) { mod_UpdateQtrYtd(posting); };

    Totals totals(session(), qtrytd::comp == comp && qtrytd::enumb == enumb);
    for (Record& row : totals.rows()) zeroTotals(row);
    // One employee's rows of a year are few: each is added as it is read, with the signs of the grouped passes.
    const QDate quarterBegins = quarterStart(pass.period).date();
    for (const Record& posting : session().select(tran::table, postingsOf(pass))) {
        const Decimal credit = posting[tran::cd] == side::debit ? -posting[tran::gltranamt] : posting[tran::gltranamt];
        addPosting(pass, totals.findOrAdd(him), posting, credit, posting[tran::trandt] >= quarterBegins, unknown);
    }
    Record* row = totals.find(him);
    if (row || checksPaid) {
        for (const Record& paid : session().select(payhrs::table, historyOf(pass))) {
            if (checksPaid) ++*checksPaid;
            if (row) addPaid(*row, paid, paid[payhrs::upd_date] >= quarterBegins);
        }
    }

    Cursor rebuilt(qtrytd::table.schema());
    for (const Record& row : totals.rows()) {
        if (!row.isDeleted() && Employee{row[qtrytd::comp], row[qtrytd::enumb]} == him) rebuilt.append(row);
    }
    return rebuilt.empty() ? Record(qtrytd::table.schema()) : rebuilt[0];
}

}  // namespace talvo
