// The payroll. The pay runs' postings become payroll documents, one to each company, check number and date; this
// year's summary rows of the payroll accounts give way to the quarter's and year's figures of each employee, posted
// anew as summary rows, and those figures become the employees' first rows of pay history. The prepared checks and
// recurring entries are left to the master files' step.
#include "books/upkeep/conversion/conversion_steps.h"

#include "catalogue/payhrs.h"
#include "data/session.h"

#include <unordered_set>

namespace talvo::conversion {
namespace {

// Ties a payroll figure to its account: `account` names the INSTALL column that holds the account
// number, `side` goes into the posting's cd, and `column` and `description` take a leading q or y
// for the quarter or the year.
struct SummaryColumn {
    const char* account;
    const char* side;
    const char* column;
    const char* description;
};

}  // namespace

// Sorts indexes by company, check number and date, then walks the runs of equal keys. Postings
// that payrollSummary has already marked X would no longer be numbered here, since the test below
// asks for typ E.
void Steps::payrollDocuments()
{
    const std::vector<Id>& rank = texts.ranks();
    const std::vector<int> order = orderOf<3>(tran.size(), [&](int i) {
        const Posting& p = tran[i];
        return SearchKey<3>{rank[p.comp], rank[p.docnum], ordered(p.trandt.number)};
    });
    const Posting* first = nullptr;
    for (int index : order) {
        Posting& p = tran[index];
        // The first posting of a run lends its tranId whatever its own type, though only postings
        // of typ E and doctype 9 take it. The pointer stays good because tran does not grow in
        // this loop.
        if (!first || first->comp != p.comp || first->docnum != p.docnum || first->trandt != p.trandt) first = &p;
        if (p.typ == E && p.doctype == 9) {
            p.invId = first->tranId;
            p.tranCode = Payroll;
            p.isOffset = false;
        }
    }
}

void Steps::payrollSummary()
{
    say("Converting payroll...");
    const std::vector<Record> install = readAll(directory, "INSTALL");
    const Record settings = install.empty() ? Record() : install.front();
    static const SummaryColumn columns[] = {
        {"fedtaxgl", "C", "fedtax", "P/R Tot Federal Tax"},
        {"empficagl", "C", "empfica", "P/R Tot Employee FICA"},
        {"coficagl", "C", "comfica", "P/R Tot Employer FICA"},
        {"empmedgl", "C", "empmed", "P/R Tot Emp'ee Medicare"},
        {"comedgl", "C", "commed", "P/R Tot Emp'er Medicare"},
        {"ded1gl", "C", "ded1", "P/R Ded 1"},
        {"ded2gl", "C", "ded2", "P/R Ded 2"},
        {"ded3gl", "C", "ded3", "P/R Ded 3"},
        {"ded4gl", "C", "ded4", "P/R Ded 4"},
        {"spded1gl", "C", "spded1", "P/R Ded Sp1"},
        {"spded2gl", "C", "spded2", "P/R Ded Sp2"},
        {"dedreim1gl", "D", "reimbrs1", "P/R Ded Reimbursement"},
        {"dedpre1gl", "C", "dedpre1", "Ded Pre Tax1"},
    };
    const QDate today = session.today();
    const bool firstQuarter = today.month() <= 3;
    // In the first quarter the year figures belong to the year before: on 10 February 2024 this is
    // 1 January 2023, on 10 May 2024 it is 1 January 2024.
    const QDate yearDate(firstQuarter ? today.year() - 1 : today.year(), 1, 1);
    QStringList payrollAccounts;
    for (const SummaryColumn& column : columns)
        if (settings.schema().find(QString(column.account)))
            payrollAccounts << accountOf(textOf(settings, column.account));
    std::unordered_set<Id> payrollAccountIds;
    for (const QString& account : payrollAccounts) payrollAccountIds.insert(add(account));
    // This has to run before the new summary rows are added, for they too are of typ E and doctype
    // 9 and could be marked X along with the old ones.
    for (Posting& p : tran) {
        if (p.typ != E || p.doctype != 9 || !p.trandt.isValid() || p.trandt.date().year() != today.year()) continue;
        const QStringView account = view(p.account);
        if ((account.startsWith('2') || account.startsWith('7')) && payrollAccountIds.contains(p.account)) {
            p.typ = X;
            p.tranCode = -1;
        }
    }
    std::unordered_map<QString, QString> lastUpdate;
    for (const Record& row : readAll(directory, "GLMHED"))
        lastUpdate.try_emplace(textOf(row, "compnum"), textOf(row, "payupd"));
    std::vector<Record> hours;
    const Schema hoursSchema = payhrs::table.schema();
    for (const Record& row : readAll(directory, "QTRYTD")) {
        const QString comp = textOf(row, "comp");
        const QString employee = textOf(row, "enumb");
        // Today's date stands when the company has no row in GLMHED.
        QDate quarterDate = today;
        if (const auto found = lastUpdate.find(comp); found != lastUpdate.end()) {
            // The first two characters of payupd give the month; text that is no number gives 0,
            // which leaves the date at 1 January.
            const int month = found->second.left(2).toInt();
            if (firstQuarter) {
                quarterDate = QDate(today.year() - 1, 1, 1).addMonths(month);
            } else {
                // The date is the first day after the month of the last update: month 3 in 2024
                // gives 1 April 2024. Month 12 would give 1 January 2025, which the next line
                // brings back to 1 January 2024.
                quarterDate = QDate(today.year(), 1, 1).addMonths(month);
                if (quarterDate.year() > today.year()) quarterDate = quarterDate.addYears(-1);
            }
        }
        for (const SummaryColumn& column : columns) {
            const QString account = accountOf(textOf(settings, column.account));
            const Decimal quarter = numberOf(row, QString("q") + column.column);
            // The year figure includes the quarter, so it is split to avoid counting the quarter
            // twice: 1000 for the year and 300 for the quarter give postings of 700 and 300.
            const Decimal year = numberOf(row, QString("y") + column.column) - quarter;
            summaryRow(comp, employee, account, column.side, year, yearDate, QString("y") + column.description);
            summaryRow(comp, employee, account, column.side, quarter, quarterDate, QString("q") + column.description);
        }
        static const char* figures[] = {"reghrs", "regpay", "ovrhrs", "ovrpay",   "vachrs",
                                        "vacpay", "holhrs", "holpay", "sichrs",   "sicpay",
                                        "totpay", "othpay", "netpay", "empfiwag", "empmewag"};
        // Two rows for each QTRYTD row, the rest of the year first and then the quarter, split as
        // above. Unlike the postings, they are written even when their figures are zero.
        for (const bool quarterRow : {false, true}) {
            Record made(hoursSchema);
            made.set(payhrs::comp, comp);
            made.set(payhrs::enumb, employee);
            made.set(payhrs::upd_date, quarterRow ? quarterDate : yearDate);
            for (const char* figure : figures) {
                const Decimal quarter = numberOf(row, QString("q") + figure);
                made.setValue(figure, quarterRow ? quarter : numberOf(row, QString("y") + figure) - quarter);
            }
            hours.push_back(made);
        }
    }
    replaceTable(directory, payhrs::table.name, hoursSchema, hours);
}

void Steps::summaryRow(const QString& comp, const QString& employee, const QString& account, const QString& side,
                       const Decimal& amount, const QDate& date, const QString& description)
{
    if (amount.isZero()) return;
    Posting row = written(comp, employee, account, 9, {}, amount, "E", Payroll, 52);
    row.amount = Amount::of(amount);  // Signed: a year figure below the quarter's gives a negative row.
    row.cd = add(side);
    row.desc = add(description);
    row.trandt = row.proddt = Day::of(date);
    row.tranId = newKey("TRAN");
    // Adding to tran may move its postings in memory, so no pointer or reference to one may be
    // held across a call of this method.
    tran.push_back(row);
}

}  // namespace talvo::conversion
