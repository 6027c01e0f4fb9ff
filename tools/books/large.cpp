// A busy operator's months: sales and invoices are entered, the last month's bills are paid, and statements are posted.
#include "base/codes.h"
#include "base/dates.h"
#include "catalogue/accounts.h"
#include "catalogue/invnum.h"
#include "catalogue/jibhist.h"
#include "catalogue/payhrs.h"
#include "catalogue/vendor.h"
#include "tools/books/chart.h"
#include "tools/books/large_masters.h"
#include "tools/books/ledger_writer.h"

#include <map>
#include <random>

namespace talvo {
namespace large {
namespace {

// Vendors and employees are paid from this account, and owners who pay their bills themselves pay
// into it. Purchasers' checks and owners' revenue checks go through revenueCash.
const QString operatingCash = "10100";
const QString revenueCash = "10200";
// Each well gets exactly this many invoice lines a month, because enterInvoices deals them out in
// turn: 10 units make 60 lines, on 15 invoices of four.
constexpr int expensesOfWell = 6;
constexpr int linesOfInvoice = 4;
constexpr int daysToPay = 30;

/// What a well took in and cost in one month.
struct WellMonth {
    // Revenue, tax and expenses are summed here as positive amounts. addHistory turns the sign of
    // tax and expenses when it stores an owner's part.
    Decimal revenue;
    Decimal tax;
    std::map<int, Decimal> expenses;  ///< By group.
};

/// One interest's part of that.
struct Share {
    Decimal netRevenue;
    Decimal expenses = 0;
};

// Works through the months from the oldest on. Sales and invoices add to wellMonths_ through
// wellLine, the statements divide those sums among the owners, and unpaid offsets wait in
// billsDue_ for the next month. Document numbers, payday_ and the vendors' balances run on from
// month to month.
class Bookkeeper {
public:
    // Members are initialised in the order of their declaration, so lastMonth_ must stay declared
    // before ledger_, which is built from it. With today in March, lastMonth_ is February and the
    // ledger is given January.
    Bookkeeper(const Directory& directory, const LargeSizes& sizes, QDate today)
        : directory_(directory), sizes_(sizes), masters_(addMasters(directory, sizes)),
          lastMonth_(getBegMonth(today).addMonths(-1)), ledger_(directory, lastMonth_.addMonths(-1))
    {
        // Headings and totals are left out by their type. enterInvoices draws from this list, so
        // it must not end up empty.
        for (const ChartLine& line : standardChart())
            if (line.type == accountType::posting && account::isBillableExpense(line.glnum))
                expenseAccounts_.push_back(line);
    }

    void keepBooks()
    {
        // Both ends count, so months + 1 months are kept: with 12, they run from twelve months
        // before lastMonth_ to lastMonth_ itself, which stays without statements.
        for (int month = 0; month <= sizes_.months; ++month) {
            month_ = lastMonth_.addMonths(month - sizes_.months);
            // wellLine only adds, and statements read these sums, so they must start blank each
            // month.
            wellMonths_.assign(masters_.wells.size(), {});

            Transaction entering{directory_};
            // Bills are settled before new ones are entered, or this month's invoices would be
            // paid at once. Statements need the sums of sales and invoices, and office costs come
            // last because they fill up whatever count the other steps leave.
            settleBills();
            for (size_t well = 0; well < masters_.wells.size(); ++well) enterSales(well);
            enterInvoices();
            payEmployees();
            if (isRun())
                for (const Owner& owner : masters_.owners) postStatement(owner);
            // The last month has no statements, and so counts half.
            const qint64 halves = std::min(2 * month + 2, 2 * sizes_.months + 1);
            // The target is a running count, not one for the month. With 12 months and 100,000
            // postings there are 25 halves: the first month fills up to 8,000, the twelfth to
            // 96,000 and the last to 100,000. The product is formed in 64 bits, since it can
            // outgrow an int.
            enterOfficeCosts(static_cast<int>(sizes_.postings * halves / (2 * sizes_.months + 1)));
            entering.commit();
        }
        storeRunningTotals();
        ledger_.finish();
    }

private:
    bool isRun() const { return month_ < lastMonth_; }
    /// Statements are posted at five in the afternoon of the month's last day.
    QString stamp() const { return QString("%1-61200").arg(getEndMonth(month_).toJulianDay()); }
    // Both ends can come up. The range must not be empty, as to = from - 1 would divide by zero.
    int draw(int from, int to) { return from + static_cast<int>(random_() % static_cast<unsigned>(to - from + 1)); }
    // Draws whole cents: 2 to 4 becomes 200 to 400 units, or 2.00 to 4.00.
    Decimal drawAmount(int from, int to) { return Decimal::fromUnits(draw(from * 100, to * 100), 2); }
    // Offsets stop at 27 so that the day stays inside the month, even in February.
    QDate drawDay() { return month_.addDays(draw(0, 27)); }

    Record wellLine(const Record& heading, size_t index, const QString& glnum, const Decimal& amount,
                    const QString& text);
    void enterSales(size_t well);
    void enterInvoices();
    void settleBills();
    void settle(const Record& bill);
    void postStatement(const Owner& owner);
    Record statementDocument(TranCode code, const Owner& owner, const QString& docnum) const;
    Record billOwner(const Owner& owner, const Interest& interest, const Decimal& amount);
    Share addHistory(const Owner& owner, const Interest& interest);
    void payEmployees();
    void enterOfficeCosts(int untilCount);
    void storeRunningTotals();

    Directory directory_;
    LargeSizes sizes_;
    Masters masters_;
    QDate lastMonth_;
    LedgerWriter ledger_;
    std::vector<ChartLine> expenseAccounts_;
    // Starts from the default seed, so the same sizes and date give the same draws. One draw more,
    // or in another place, changes those that follow.
    std::minstd_rand random_;

    QDate month_;
    // Indexed like masters_.wells; Interest::well is an index into both.
    std::vector<WellMonth> wellMonths_;
    std::vector<Record> billsDue_;  // The offsets of the invoices, ours and the vendors', that the next month settles.
    // An invoice adds its offset's amount and its payment takes the same amount off, so what is
    // left is the unpaid bills.
    std::map<QString, Decimal> owedToVendors_;
    // Sales, invoices and office entries share this counter, and it also picks the vendor of an
    // invoice.
    int lastDocument_ = 0;
    int lastOwnerInvoice_ = 0;
    // The three series start far apart, which keeps vendor and payroll checks distinct though both
    // draw on operatingCash.
    int lastPayablesCheck_ = 1'000;
    int lastRevenueCheck_ = 500'000;
    int lastPayrollCheck_ = 300'000;
    QDate payday_;  // The next one.
};

// Builds the row but leaves posting to the caller. The amount goes into the well's sums here, so
// calling this for a row that is not posted would put statements out of step with the ledger. An
// account with no expense group that is not revenue counts as tax.
Record Bookkeeper::wellLine(const Record& heading, size_t index, const QString& glnum, const Decimal& amount,
                            const QString& text)
{
    const Well& well = masters_.wells[index];
    const int group = account::expenseGroup(glnum);
    const bool revenue = account::isRevenue(glnum);
    WellMonth& sums = wellMonths_[index];
    (group ? sums.expenses[group] : revenue ? sums.revenue : sums.tax) += amount;

    Record row = LedgerWriter::line(heading, glnum, revenue ? side::credit : side::debit, amount, text);
    row.set(tran::lease, well.number).set(tran::status, 1).set(tran::proddt, group ? row[tran::trandt] : month_);
    // Rows of a month with statements are entered as already posted, with the company's part
    // worked out. At a companyExpense of 0.25, a cost of 400 gets co_amt 100 and wi_amt 400;
    // revenue is cut to the working interest's part instead.
    if (isRun()) {
        row.set(tran::opupd, 1).set(tran::co_amt, amount * (group ? well.companyExpense : well.companyRevenue));
        row.set(tran::wi_amt, group ? amount : amount * well.workingRevenue);
    }
    return row;
}

// One balanced document for each well: oil of 15,000 with 690 tax and gas of 3,000 with 225 tax
// bring a check of 17,085, so debits and credits both come to 18,000.
void Bookkeeper::enterSales(size_t well)
{
    const Record heading =
        ledger_.newDocument(TranCode::GL, drawDay(), {}, {}, "RUN" + QString::number(++lastDocument_));
    const auto sell = [&](const QString& product, const Decimal& volume, const Decimal& price, const Decimal& taxRate) {
        const bool oil = product == product::oil;
        const Decimal gross = (volume * price).round(2);
        ledger_.post(wellLine(heading, well, oil ? "30100" : "30200", gross, oil ? "Oil Sales" : "Gas Sales")
                         .set(tran::prod, product)
                         .set(tran::produnits, volume)
                         .set(tran::uprice, price));
        ledger_.post(
            wellLine(heading, well, oil ? "50100" : "50200", percentOf(gross, taxRate).round(2), "Production Tax")
                .set(tran::prod, product));
    };
    // The volume is drawn in a statement of its own because C++ leaves the order of arguments
    // open: two draws in one call could change places between compilers.
    const Decimal barrels = drawAmount(250, 700);
    sell(product::oil, barrels, drawAmount(48, 72), 4.6_d);
    const Decimal mcf = drawAmount(300, 2'500);
    sell(product::gas, mcf, drawAmount(2, 4), 7.5_d);

    const WellMonth& sums = wellMonths_[well];
    // Must follow both sales, as it takes the net from the sums that wellLine has just built.
    ledger_.post(LedgerWriter::line(heading, revenueCash, side::debit, sums.revenue - sums.tax, "Purchaser's check"));
}

void Bookkeeper::enterInvoices()
{
    const int lineCount = sizes_.units * expensesOfWell;
    for (int first = 0; first < lineCount; first += linesOfInvoice) {
        // Taken before the counter goes up, so successive invoices go round the vendors in turn.
        const QString& supplier = masters_.vendors[lastDocument_ % sizes_.vendors];
        const QString docnum = QString::number(100'000 + ++lastDocument_);
        const QDate day = drawDay();
        Record heading = ledger_.newDocument(TranCode::AP, day, source::vendor, supplier, docnum);
        heading.set(tran::due_date, day.addDays(daysToPay));

        // One account serves the whole invoice, while its lines go to successive wells.
        const ChartLine& expense = expenseAccounts_[draw(0, static_cast<int>(expenseAccounts_.size()) - 1)];
        std::vector<Record> lines;
        // The last invoice may be short: 5 units make 30 lines, and the one that starts at 28 has
        // two.
        for (int i = first; i < std::min(first + linesOfInvoice, lineCount); ++i)
            lines.push_back(
                wellLine(heading, i % sizes_.units, expense.glnum, drawAmount(60, 1'200), expense.description));
        billsDue_.push_back(ledger_.postWithOffset(std::move(lines), account::payable, "A/P Inv Tot " + docnum));
        owedToVendors_[supplier] += billsDue_.back()[tran::gltranamt];
    }
}

/// One bill in fifty waits another month, and one in five hundred is never settled.
void Bookkeeper::settleBills()
{
    // The list is emptied first and the loop runs over the old one, so bills pushed back wait for
    // the next month and do not disturb the loop.
    for (const Record& bill : std::exchange(billsDue_, {})) {
        // 11 to 499 settles, 1 to 10 waits, and 0 drops the bill from the list, though a vendor's
        // stays in owedToVendors_.
        const int luck = draw(0, 499);
        if (luck > 10)
            settle(bill);
        else if (luck > 0)
            billsDue_.push_back(bill);
    }
}

// Serves vendors' invoices and owners' bills alike. Cash takes the side of the bill's own offset:
// a payable is a credit, so cash is credited; a receivable is a debit, so cash comes in. The
// payment's offset then clears the bill's account.
void Bookkeeper::settle(const Record& bill)
{
    const bool payable = bill[tran::tran_code] == TranCode::AP;
    const QString party = bill[tran::reference];
    // Our checks run in sequence; an owner's check has a number from the owner's own book, so it
    // is drawn.
    const QString check = padCheckNum(payable ? ++lastPayablesCheck_ : draw(1'000, 9'999));
    const QString text = "CK#" + check + (payable ? " AP " : " AR ") + party;

    Record payment = LedgerWriter::line(bill, operatingCash, bill[tran::cd], bill[tran::gltranamt], text);
    // The row is made from the bill, itself an offset with its own date and perhaps a statement's
    // stamp, so these are set anew.
    payment.set(tran::is_offset, false).set(tran::doctype, DocType::Payment).set(tran::chknum, check);
    payment.set(tran::trandt, drawDay()).set(tran::upd_stamp, {});
    payment.set(tran::tran_code1, payable ? SubCode::ComputerCheck : SubCode::None);
    ledger_.postWithOffset({payment}, bill[tran::glnum], text);
    if (payable) owedToVendors_[party] -= bill[tran::gltranamt];
}

Record Bookkeeper::statementDocument(TranCode code, const Owner& owner, const QString& docnum) const
{
    Record heading = ledger_.newDocument(code, getEndMonth(month_), source::owner, owner.number, docnum);
    heading.set(tran::tran_code1, SubCode::StatementUpdate).set(tran::upd_stamp, stamp());
    return heading;
}

/// Answers the invoice's offset.
Record Bookkeeper::billOwner(const Owner& owner, const Interest& interest, const Decimal& amount)
{
    // Runs from 1 to 99,999 and then starts again at 1, which keeps the number within five digits.
    lastOwnerInvoice_ = lastOwnerInvoice_ % 99'999 + 1;
    // Keeps the last digit of the year and the month: bill 17 of March 2024 is JIB40317.
    const QString docnum = "JIB" + month_.toString("yyMM").right(3) + QString::number(lastOwnerInvoice_);
    Record heading = statementDocument(TranCode::AR, owner, docnum);
    heading.set(tran::lease, masters_.wells[interest.well].number)
        .set(tran::due_date, heading[tran::trandt].addDays(daysToPay));
    return ledger_.postWithOffset(
        {LedgerWriter::line(heading, account::expenseOffset, side::credit, amount, "Total Expenses")},
        account::receivable, "Total Expenses");
}

// History is written for each interest, the operator's own included, but the operator gets neither
// bills nor a check. For an owner who nets, revenue of 900 and bills of 200 and 100 leave a check
// of 600; the three debits to the revenue offset come to 900 again.
void Bookkeeper::postStatement(const Owner& owner)
{
    const bool ours = isOperatorAccount(owner.number);
    Decimal payable;
    std::vector<Record> bills;
    for (const Interest& interest : owner.interests) {
        const Share share = addHistory(owner, interest);
        payable += share.netRevenue;
        if (!ours && !share.expenses.isZero()) bills.push_back(billOwner(owner, interest, share.expenses));
    }
    if (ours || payable.isZero()) return;

    // Taken before the bills, since a netted payment carries the number of the check it was held
    // back from.
    const QString check = QString::number(++lastRevenueCheck_);
    for (const Record& bill : bills) {
        if (!owner.nets) {
            // This owner gets the full revenue check and pays the bill through settleBills, next
            // month at the earliest.
            billsDue_.push_back(bill);
            continue;
        }
        const QString text = "Pay A/R from Rev NetOut";
        Record payment = LedgerWriter::line(bill, account::revenueOffset, side::debit, bill[tran::gltranamt], text);
        payment.set(tran::is_offset, false).set(tran::doctype, DocType::Payment).set(tran::chknum, check);
        ledger_.postWithOffset({payment.set(tran::tran_code1, SubCode::PaidFromRevenue)}, account::receivable, text);
        payable -= bill[tran::gltranamt];  // Every well earns more than it costs.
    }

    Record heading = statementDocument(TranCode::JIB, owner, {});
    // Replaces the statement's sub-code that statementDocument has set.
    heading.set(tran::doctype, DocType::FedTaxWithheld)
        .set(tran::tran_code1, SubCode::RevenueCheck)
        .set(tran::chknum, check);
    const QString text = "CK#" + padCheckNum(check) + " RV " + owner.number;
    ledger_.post(LedgerWriter::line(heading, revenueCash, side::credit, payable, text));
    ledger_.post(LedgerWriter::line(heading, account::revenueOffset, side::debit, payable, text));
}

Share Bookkeeper::addHistory(const Owner& owner, const Interest& interest)
{
    const WellMonth& sums = wellMonths_[interest.well];
    // Each part is rounded to cents before it is used further, so the amounts billed and paid
    // agree with the history row. At an interest of 0.05, revenue of 18,000 and tax of 915 give
    // 900.00 less 45.75, or 854.25.
    const Decimal revenue = (sums.revenue * interest.revenue).round(2);
    const Decimal tax = (sums.tax * interest.revenue).round(2);
    Share share{.netRevenue = revenue - tax};

    Record row = ledger_.blankHistory();
    for (const auto& [group, amount] : sums.expenses) {
        const Decimal part = (amount * interest.expense).round(2);
        // Rounded by group: two parts of 10.004 add up to 20.00, as the row shows them, not to
        // 20.01.
        row.set(jibhist::exp[group], -part);
        share.expenses += part;
    }
    const QDate day = getEndMonth(month_);
    row.set(jibhist::comp, firstCompany).set(jibhist::owner, owner.number);
    row.set(jibhist::lnumber, masters_.wells[interest.well].number).set(jibhist::rev, revenue).set(jibhist::tax, -tax);
    row.set(jibhist::upd_date, day).set(jibhist::san_date, day).set(jibhist::stamp, stamp());
    row.set(jibhist::erb, statementType::both).set(jibhist::upd_code, share.expenses.isZero() ? ",X5" : ",X2,X5");
    ledger_.addHistory(row);
    return share;
}

/// Every other Friday: the rows that the payroll update posts, with each employee's pay history. Taxes are simple
/// rates of the pay; only their sum matters here.
void Bookkeeper::payEmployees()
{
    // Finds the first Friday on or after the month's first day: from a Wednesday it adds 2, from a
    // Saturday 6. It is done only once, so the two-week rhythm carries over month ends and some
    // months have three paydays.
    if (!payday_.isValid()) payday_ = month_.addDays((Qt::Friday - month_.dayOfWeek() + 7) % 7);
    Table history = directory_.open(payhrs::table.fileName());
    for (; payday_ <= getEndMonth(month_); payday_ = payday_.addDays(14)) {
        const Record heading = ledger_.newDocument(TranCode::Payroll, payday_, source::employee, {}, "PAYROLL");
        const auto row = [&](const QString& glnum, const QString& cd, const Decimal& amount, const QString& text,
                             const QString& employee) {
            Record posting = LedgerWriter::line(heading, glnum, cd, amount, text);
            ledger_.post(posting.set(tran::doctype, DocType::StateTaxWithheld).set(tran::reference, employee));
        };
        Decimal totalPay, companyFica, companyMedicare;
        for (int i = 0; i < static_cast<int>(masters_.employees.size()); ++i) {
            const QString& employee = masters_.employees[i];
            // Hourly rates run from 16.00 to at most 35.80, for 80 hours: the first employee gets
            // 1,280.00, the second 1,309.60. Whole cents times 80 need no rounding.
            const Decimal pay = (16 + Decimal::fromUnits(i * 37 % 1'981, 2)) * 80;
            const Decimal fica = (pay * 0.062_d).round(2);
            const Decimal medicare = (pay * 0.0145_d).round(2);
            const Decimal federal = (pay * 0.12_d).round(2);
            // Taken as the remainder, so rounding cannot unbalance the document. Pay of 1,280.00
            // less 79.36, 18.56 and 153.60 leaves 1,028.48.
            const Decimal net = pay - fica - medicare - federal;
            // Every tenth employee, from the first on, is paid by deposit and uses up no check
            // number.
            const bool byDeposit = i % 10 == 0;
            const QString check = byDeposit ? "DD00000000" : padCheckNum(++lastPayrollCheck_);
            Record cash =
                LedgerWriter::line(heading, operatingCash, side::credit, net, "CK#" + check + " PR " + employee);
            cash.set(tran::chknum, QString::number(byDeposit ? 0 : lastPayrollCheck_));
            ledger_.post(cash.set(tran::doctype, DocType::StateTaxWithheld).set(tran::reference, employee));
            row("22100", side::credit, fica, "P/R Tot Employee FICA", employee);
            row("22110", side::credit, fica, "P/R Tot Employer FICA", employee);
            row("22105", side::credit, medicare, "P/R Tot Emp'ee Medicare", employee);
            row("22115", side::credit, medicare, "P/R Tot Emp'er Medicare", employee);
            row("22120", side::credit, federal, "P/R Tot Federal Tax", employee);
            totalPay += pay;
            companyFica += fica;
            companyMedicare += medicare;

            Record paid = history.blank();
            paid.set(payhrs::comp, firstCompany).set(payhrs::enumb, employee).set(payhrs::upd_date, payday_);
            paid.set(payhrs::reghrs, 80).set(payhrs::regpay, pay).set(payhrs::totpay, pay).set(payhrs::netpay, net);
            history.append(paid.set(payhrs::empfiwag, pay).set(payhrs::empmewag, pay));
        }
        // These debits balance the employees' rows: pay covers the net and what was withheld, and
        // the company's two taxes match the second FICA and Medicare credits.
        row("77100", side::debit, totalPay, "P/R Tot Expenses", {});
        row("77200", side::debit, companyFica, "P/R Tot Emp'er FICA Exp", {});
        row("77205", side::debit, companyMedicare, "P/R Tot Emp'er Medi Exp", {});
    }
}

// Fills the ledger up to the count with balanced entries of two rows. When three are missing, one
// entry takes two debits and a credit of double the amount: a gap of 7 becomes 2, 2 and 3. A gap
// of one is left, and a count already reached adds nothing.
void Bookkeeper::enterOfficeCosts(int untilCount)
{
    while (untilCount - ledger_.count() >= 2) {
        const Record heading =
            ledger_.newDocument(TranCode::GL, drawDay(), {}, {}, "JE" + QString::number(++lastDocument_));
        const int debits = untilCount - ledger_.count() == 3 ? 2 : 1;
        const Decimal amount = drawAmount(20, 400);
        for (int i = 0; i < debits; ++i)
            ledger_.post(LedgerWriter::line(heading, "76200", side::debit, amount, "Depreciation"));
        ledger_.post(LedgerWriter::line(heading, "15900", side::credit, amount * debits, "Depreciation"));
    }
}

// Runs after the last month, when balances and the invoice number are final, in a transaction of
// its own. Vendors without an invoice are not in the map and keep their balance.
void Bookkeeper::storeRunningTotals()
{
    const MasterFiles files{directory_};
    Transaction storing{directory_};
    Table vendors = files.table(vendor::table);
    for (const auto& [number, owed] : owedToVendors_) {
        Record row = vendors.find(vendor::tag::vendor, {firstCompany, number}).value();
        vendors.update(row.set(vendor::balance, owed));
    }
    Table counter = files.table(invnum::table);
    Record row = counter.read(1);
    counter.update(row.set(invnum::arcus, QString::number(lastOwnerInvoice_)));
    storing.commit();
}

}  // namespace
}  // namespace large

// Sizes are checked before anything is made at the path. The starter books must come before the
// Bookkeeper, whose constructor already adds master records to them.
void makeLargeBooks(const QString& path, QDate today, const LargeSizes& sizes)
{
    large::checkSizes(sizes);
    makeStarterBooks(path, today);
    large::Bookkeeper{Directory{path}, sizes, today}.keepBooks();
}

}  // namespace talvo
