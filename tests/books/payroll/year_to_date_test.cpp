/*
 * Sums ledger postings and pay history into each employee's quarter and year figures, then checks
 * what is built on them: withholding at the wage base, adjustments, unemployment tax, the register
 * and a change of employee number. The helpers pay() and history() fill the two sources, tran and
 * payhrs, and rebuild() adds both up, stores the result in qtrytd and returns it. freshYear()
 * reads the same sources for one employee without storing anything, so the two ways must agree.
 * The tests share the session's tables, and order matters within them: a rebuild sees what was
 * entered before it, and the account settings are often changed after the postings on purpose.
 */
#include "../masters/postings_test.h"
#include "books/ledger/posting.h"
#include "books/mods/m_employees.h"
#include "books/mods/m_gl.h"
#include "books/payroll/withholding.h"
#include "catalogue/install.h"
#include "catalogue/payhrs.h"
#include "catalogue/payreg.h"
#include "catalogue/paytax.h"
#include "catalogue/paytran.h"

namespace talvo {
namespace {

// Starts every test with two employees who have a totals row but neither postings nor pay history,
// so a figure that a test finds comes from what it entered itself.
class YearToDateTest : public PostingsTest {
protected:
    YearToDateTest()
    {
        // The tests take rebuilt[0] as 00001 and rebuilt[1] as 00002, and employees added later
        // must keep to higher numbers for that to hold.
        addEmployee("00001");
        addEmployee("00002");
    }

    // Adds the employee and an empty row of totals together. A test that wants an employee without
    // totals must therefore not call this, but post under a number that was never added. The name
    // ends in the number, which the register test reads back.
    void addEmployee(const QString& number)
    {
        addRow(emp::table, {{emp::comp, firstCompany}, {emp::enumb, number}, {emp::ename, "Hand " + number}});
        addRow(qtrytd::table, {{qtrytd::comp, firstCompany}, {qtrytd::enumb, number}});
    }

    /// A payroll posting of employee 00001.
    void pay(const QString& glnum, const QString& cd, const Decimal& amount, QDate date,
             const QString& desc = "P/R Tot Federal Tax", const QString& employee = "00001")
    {
        // The doctype is the same whatever tax or deduction is posted, so only the account and the
        // description tell the kinds apart in these tests.
        post({{tran::tran_code, TranCode::Payroll},
              {tran::typ, source::employee},
              {tran::doctype, DocType::StateTaxWithheld},
              {tran::docnum, "PAYROLL"},
              {tran::reference, employee},
              {tran::glnum, glnum},
              {tran::cd, cd},
              {tran::gltranamt, amount},
              {tran::desc, desc},
              {tran::trandt, date}});
    }

    // Writes one pay history row in which the gross pay, the empfiwag wages and the empmewag wages
    // are all totpay. A check that is only partly taxable, as at the wage base, has to be
    // corrected afterwards with change().
    void history(QDate date, const Decimal& totpay, const Decimal& hours, const QString& employee = "00001")
    {
        addRow(payhrs::table, {{payhrs::comp, firstCompany},
                               {payhrs::enumb, employee},
                               {payhrs::upd_date, date},
                               {payhrs::reghrs, hours},
                               {payhrs::totpay, totpay},
                               {payhrs::empfiwag, totpay},
                               {payhrs::empmewag, totpay}});
    }

    // The year is fixed at 2021, so rows of 2020 and 2022 must stay out. With a quarter, the year
    // figures run to the end of that quarter only; with "0" they cover the whole year and the
    // quarter figures are 0.
    Cursor rebuild(const QString& qtr = "3")
    {
        return employees.updateQtrYtd({.comp = firstCompany, .qtr = qtr, .year = "2021"});
    }

    // One date in the second quarter, one in the third, which rebuild() takes by default, and the
    // very first day of the fourth.
    const QDate april{2021, 4, 9};
    const QDate july{2021, 7, 9};
    const QDate october{2021, 10, 1};
    Employees employees{session};
};

TEST_F(YearToDateTest, TheQuarterAndTheYearComeFromThePostingsAndThePayHistory)
{
    pay("22120", side::credit, 40, april);
    pay("22120", side::credit, 45, july);
    pay("22120", side::debit, 5, july, "Adjustment to Fed. Tax");
    pay("22120", side::credit, 99, october);  // after the quarter
    // The last day of the year before, as October 1 is the first day after the quarter: a bound
    // that is wrong by one day would bring a 99 into the totals.
    pay("22120", side::credit, 99, {2020, 12, 31});
    // A reimbursement is paid out, so its debit counts as plus 12, whereas a debit on a tax
    // account lowers the tax.
    pay("23314", side::debit, 12, july, "P/R Tot Reimburse");
    history(april, 400, 40);
    history(july, 500, 50);
    history(october, 999, 99);

    const Cursor rebuilt = rebuild();
    ASSERT_EQ(rebuilt.size(), 2);
    const QStringList columns{"enumb", "qfedtax", "yfedtax", "qreimbrs1", "yreimbrs1", "qtotpay", "ytotpay", "yreghrs"};
    // Federal tax of the quarter is 45 - 5 = 40, and the year adds April's 40 to make 80. Pay is
    // 500 in the quarter and 400 + 500 = 900 in the year; hours are 40 + 50 = 90.
    EXPECT_EQ(show(rebuilt[0], columns), "00001|40|80|12|12|500|900|90");
    EXPECT_EQ(show(rebuilt[1], columns), "00002|0|0|0|0|0|0|0");
    // The table holds the same figures.
    EXPECT_EQ(show(rows(qtrytd::table)[0], columns), "00001|40|80|12|12|500|900|90");

    // Now October counts as well: 80 + 99 = 179 of tax, 900 + 999 = 1,899 of pay and 90 + 99 = 189
    // hours. The posting of 2020 still does not.
    const Cursor wholeYear = rebuild("0");
    EXPECT_EQ(show(wholeYear[0], columns), "00001|0|179|0|12|0|1899|189");
}

TEST_F(YearToDateTest, KindsThatShareAnAccountAreToldApartByTheirDescriptions)
{
    // Puts the employer's share on the account that the employee's share already uses, so that the
    // account alone no longer decides the kind.
    change(install::table, {{install::coficagl, "22100"}});
    pay("22100", side::credit, 24.80_d, july, "P/R Tot Employee FICA");
    pay("22100", side::credit, 24.81_d, july, "P/R Tot Employer FICA");
    pay("22100", side::credit, 1, july, "Adjustment to Co. Fica");
    const Cursor rebuilt = rebuild();
    // The adjustment's wording, "Co. Fica", puts its 1.00 with the employer: 24.81 + 1 = 25.81,
    // while the employee keeps 24.80.
    EXPECT_EQ(show(rebuilt[0], {"yempfica", "ycomfica"}), "24.8|25.81");

    // Moving the employer's share in the setup moves only its rows.
    GL(session).changeSetupPayrollGL("FICA", true, "22100", "22111");
    // The employer's update and its adjustment have moved; the employee's posting is the one that
    // stays behind on 22100.
    EXPECT_EQ(session.count(tran::table, tran::glnum == "22111"), 2);
    EXPECT_EQ(session.count(tran::table, tran::glnum == "22100"), 1);
}

TEST_F(YearToDateTest, TheUpdatesAndAdjustmentsOfAKindCountOnTheAccountsThatTheSettingsNamedBefore)
{
    // 1,000.00 a week for 25 weeks: 62.00 of Social Security and 100.00 of federal tax on each check, posted to 22100
    // and 22120 until the settings moved them to 22101 and 22121, after the twelfth check of 00001 and the sixth of
    // 00002. Twelve checks are of the first quarter, 744.00 of the employee's Social Security.
    for (const auto& [employee, moved] : {std::pair{"00001", 12}, std::pair{"00002", 6}}) {
        for (int n = 0; n < 25; ++n) {
            // Weekly from January 8: the twelfth check falls on March 26 and the thirteenth on
            // April 2, which is why the first quarter has twelve for both employees.
            const QDate paid = QDate(2021, 1, 8).addDays(7 * n);
            history(paid, 1'000, 40, employee);
            pay(n < moved ? "22100" : "22101", side::credit, 62, paid, "P/R Tot Employee FICA", employee);
            pay(n < moved ? "22120" : "22121", side::credit, 100, paid, "P/R Tot Federal Tax", employee);
        }
    }
    // Before the move, 10.00 more of the employee's Medicare: its offset on the expense account is no tax of his.
    const Record before = rebuild("0")[0];
    // Posted while the settings still name the old accounts, so it must come before the change
    // below. If its offset were counted too, the 10.00 would not come out as 10.
    employees.adjustValues({.comp = firstCompany, .reference = "00001", .trandt = april}, before,
                           Record(before).set(qtrytd::yempmed, before[qtrytd::yempmed] + 10));
    // A row of no payroll description on an account that no setting names is still nobody's tax.
    pay("22100", side::credit, 5, april, "Brought in");
    // Changed only after all the postings are in, which leaves the earlier rows on accounts that
    // these kinds no longer use. Read by the current accounts alone, 00001 would show only 13 x
    // 62.00 = 806.00 of Social Security.
    change(install::table, {{install::empficagl, "22101"}, {install::fedtaxgl, "22121"}, {install::empmedgl, "22106"}});

    const QStringList columns{"enumb", "qempfica", "qfedtax", "yempfica", "yfedtax", "yempmed"};
    const Cursor first = rebuild("1");
    // 12 x 62.00 = 744.00 and 12 x 100.00 = 1,200.00. Medicare is 0 because the adjustment is
    // dated April 9, after this quarter.
    EXPECT_EQ(show(first[0], columns), "00001|744|1200|744|1200|0");
    EXPECT_EQ(show(first[1], columns), "00002|744|1200|744|1200|0");
    const Cursor year = rebuild("0");
    // 25 x 62.00 = 1,550.00 and 25 x 100.00 = 2,500.00, although the two employees moved at
    // different checks. The 5.00 marked "Brought in" is in neither figure.
    EXPECT_EQ(show(year[0], columns), "00001|0|0|1550|2500|10");
    EXPECT_EQ(show(year[1], columns), "00002|0|0|1550|2500|0");
    // One employee's fresh year, which the next check withholds on, reads them the same way.
    EXPECT_EQ(show(employees.freshYear(firstCompany, "00001", 2021), {"yempfica", "yfedtax", "yempmed"}),
              "1550|2500|10");
}

TEST_F(YearToDateTest, AKindKeepsItsPostingsOnAnAccountThatAnotherKindHasTakenOver)
{
    // The employee's Social Security and Medicare shared 22100 and his first deduction was on 22130; the payroll
    // expense, which the adjustments offset on, was 77100.
    change(install::table, {{install::empmedgl, "22100"}, {install::hedded1, "Union"}});
    pay("22100", side::credit, 62, april, "P/R Tot Employee FICA");
    pay("22100", side::credit, 14.50_d, april, "P/R Tot Emp'ee Medicare");
    pay("22130", side::credit, 20, april, "P/R Tot Union");
    const Record before = rebuild("0")[0];
    // Changes three figures at once, up and down, so that adjustment rows of different kinds lie
    // on the shared account 22100 and their offsets on one expense account. The year then stands
    // at 65.00, 13.50 and 25.00.
    employees.adjustValues({.comp = firstCompany, .reference = "00001", .trandt = april}, before,
                           Record(before)
                               .set(qtrytd::yempfica, before[qtrytd::yempfica] + 3)
                               .set(qtrytd::yempmed, before[qtrytd::yempmed] - 1)
                               .set(qtrytd::yded[1], before[qtrytd::yded[1]] + 5));
    // One offset for each changed figure. This makes sure that there are rows on the old expense
    // account before the settings leave it.
    ASSERT_EQ(session.count(tran::table, tran::glnum == "77100"), 3);
    // Then Medicare moved to 22105, Social Security to 22101, the federal tax onto 22100 and the deduction onto
    // 22120, and the expense to 77101.
    change(install::table, {{install::empmedgl, "22105"},
                            {install::empficagl, "22101"},
                            {install::fedtaxgl, "22100"},
                            {install::ded1gl, "22120"},
                            {install::payexpgl, "77101"}});
    pay("22105", side::credit, 14.50_d, july, "P/R Tot Emp'ee Medicare");
    pay("22101", side::credit, 62, july, "P/R Tot Employee FICA");
    pay("22100", side::credit, 100, july, "P/R Tot Federal Tax");
    pay("22120", side::credit, 20, july, "P/R Tot Union");
    // A row of no payroll description counts for the kind that its account serves now.
    pay("22100", side::credit, 7, july, "Brought in");

    const QStringList columns{"yempfica", "yempmed", "yfedtax", "yded1", "qempfica", "qfedtax"};
    // Social Security is 62 + 3 + 62 = 127, Medicare 14.50 - 1 + 14.50 = 28, federal tax 100 + 7 =
    // 107 and the deduction 20 + 5 + 20 = 45. The April rows on 22100 stay out of the federal tax,
    // though that account now serves it.
    EXPECT_EQ(show(rebuild()[0], columns), "127|28|107|45|62|107");
    EXPECT_EQ(show(employees.freshYear(firstCompany, "00001", 2021), columns.mid(0, 4)), "127|28|107|45");
}

TEST_F(YearToDateTest, AnEmployeeWithPostingsButNoTotalsGetsARow)
{
    // 00003 was never added, so he has no row of totals until the rebuild makes one from this
    // posting.
    pay("22120", side::credit, 7, july, "P/R Tot Federal Tax", "00003");
    history(july, 100, 10, "00003");
    const Cursor rebuilt = rebuild();
    ASSERT_EQ(rebuilt.size(), 3);
    EXPECT_EQ(show(rebuilt[2], {"enumb", "yfedtax", "ytotpay"}), "00003|7|100");
    EXPECT_EQ(rows(qtrytd::table).size(), 3U);

    // A fresh look at one employee writes nothing.
    pay("22120", side::credit, 3, july, "P/R Tot Federal Tax", "00003");
    // The fresh reading gives 7 + 3 = 10, while the stored row keeps the 7 of the last rebuild.
    EXPECT_EQ(show(employees.freshYear(firstCompany, "00003", today), {"yfedtax"}), "10");
    EXPECT_EQ(show(rows(qtrytd::table)[2], {"yfedtax"}), "7");
}

TEST_F(YearToDateTest, TheYearThatAChecksTaxesAreWorkedOnIsTheWholeCalendarYear)
{
    // Paid in April, July and December, seen from April: what the withholding of a check of 2021 stands on.
    history(april, 400, 40);
    history(july, 500, 50);
    history({2021, 12, 31}, 600, 60);
    history({2022, 1, 7}, 700, 70);
    pay("22100", side::credit, 31, {2021, 12, 31}, "P/R Tot FICA");
    pay("22100", side::credit, 43.40_d, {2022, 1, 7}, "P/R Tot FICA");
    // Given a year as a number, freshYear() counts through December 31: 400 + 500 + 600 = 1,500.
    // There is no quarter in that reading, so qtotpay is 0. The check of January 7 belongs to 2022
    // alone.
    EXPECT_EQ(show(employees.freshYear(firstCompany, "00001", 2021), {"ytotpay", "yempfiwag", "yempfica", "qtotpay"}),
              "1500|1500|31|0");
    EXPECT_EQ(show(employees.freshYear(firstCompany, "00001", 2022), {"ytotpay", "yempfiwag", "yempfica"}),
              "700|700|43.4");
    // Up to the end of a quarter, as the reports have it.
    EXPECT_EQ(show(employees.freshYear(firstCompany, "00001", april), {"ytotpay", "yempfica"}), "400|0");
}

// Three ways lead to the same figures: freshYear() for one employee, freshYears() for the company
// and the stored rebuild. The five employees cover a row of totals, no row, a deleted row, and
// history without postings.
TEST_F(YearToDateTest, EachEmployeesFreshYearIsWhatTheRebuildGivesHim)
{
    pay("22120", side::credit, 40, july);
    pay("22120", side::debit, 3, april);  // lowers his year, not his quarter
    pay("22120", side::credit, 9, july, "P/R Tot Federal Tax", "00002");
    pay("22120", side::credit, 7, july, "P/R Tot Federal Tax", "00003");  // no row of totals
    pay("22120", side::credit, 5, july, "P/R Tot Federal Tax", "00004");  // his row is deleted
    history(april, 400, 40);
    history(july, 500, 50);
    history(july, 300, 30, "00002");
    history(july, 100, 10, "00003");
    history(july, 200, 20, "00005");  // history alone makes no row
    Record deleted = addRow(qtrytd::table, {{qtrytd::comp, firstCompany}, {qtrytd::enumb, "00004"}});
    // A deleted row is not the same as no row: 00004 shows nothing in spite of his posting, while
    // 00003, who has no row, gets his 7.
    session.table(qtrytd::table).update(deleted.setDeleted(true));

    const QStringList columns{"yfedtax", "qfedtax", "qtotpay", "ytotpay", "yempfiwag", "yreghrs"};
    const QString none = "0|0|0|0|0|0";
    const std::vector<std::pair<QString, QString>> expected{{"00001", "37|40|500|900|900|90"},
                                                            {"00002", "9|9|300|300|300|30"},
                                                            {"00003", "7|7|100|100|100|10"},
                                                            {"00004", none},
                                                            {"00005", none}};
    // Read before the rebuild, which gives 00003 a row of totals; the figures for him must not
    // depend on that row.
    const std::map<QString, Record> years = employees.freshYears(firstCompany, july);
    const Cursor rebuilt = rebuild();
    for (const auto& [number, figures] : expected) {
        EXPECT_EQ(show(employees.freshYear(firstCompany, number, july), columns), figures) << number.toStdString();
        const auto found = years.find(number);
        // An employee may be missing from the map or from the rebuilt rows. That counts as a line
        // of zeros, which is what freshYear() returns for him.
        EXPECT_EQ(found == years.end() ? none : show(found->second, columns), figures) << number.toStdString();
        const auto row = std::ranges::find(rebuilt, number, [](const Record& each) { return each[qtrytd::enumb]; });
        EXPECT_EQ(row == rebuilt.end() ? none : show(*row, columns), figures) << number.toStdString();
    }
}

TEST_F(YearToDateTest, WhereTheLedgerLacksTaxOnThePayHistoryTheCheckAtTheWageBaseWithholdsItsOwnShare)
{
    // 2021: 142,800.00 at 6.2 per cent, 8,853.60 at most. Twenty weeks of 7,097.50 are 141,950.00, each withheld
    // 440.05 (440.045 rounded); a check of 1,150.00 then reaches the base with 850.00, whose own share is 52.70.
    const Decimal week = 7'097.50_d;
    // Enters only the pay history. The tax is posted separately by the next helper, so a test can
    // leave the ledger short of it.
    const auto weeks = [&](const QString& employee, int count, const Decimal& pay) {
        for (int n = 0; n < count; ++n) history(QDate(2021, 1, 8).addDays(7 * n), pay, 40, employee);
    };
    const auto withheld = [&](const QString& employee, int count, const QString& glnum, const QString& desc) {
        for (int n = 0; n < count; ++n)
            pay(glnum, side::credit, 440.05_d, QDate(2021, 1, 8).addDays(7 * n), desc, employee);
    };
    for (const QString employee : {"00003", "00004", "00005", "00006", "00007"}) addEmployee(employee);
    weeks("00003", 1, 141'950);  // brought in from elsewhere, in one row
    weeks("00004", 1, 130'000);
    weeks("00005", 20, week);  // the employee's account was changed after ten weeks: both hold his share
    withheld("00005", 10, "22199", "P/R Tot Employee FICA");
    withheld("00005", 10, "22100", "P/R Tot Employee FICA");
    withheld("00005", 20, "22110", "P/R Tot Employer FICA");
    weeks("00006", 20, week);  // one week's employee share withdrawn
    withheld("00006", 20, "22100", "P/R Tot Employee FICA");
    withheld("00006", 20, "22110", "P/R Tot Employer FICA");
    // The twenty rows are alike, so it does not matter which comes first. 8,360.95 of the
    // employee's share remains, and the missing 440.05 is far more than rounding can explain.
    Record gone = session.select(tran::table, tran::reference == "00006" && tran::glnum == "22100")[0];
    withdraw(gone);
    session.table(tran::table).update(gone);
    weeks("00007", 20, week);  // consistent books: 8,801.00 withheld, so only 52.60 is left
    withheld("00007", 20, "22100", "P/R Tot Employee FICA");
    withheld("00007", 20, "22110", "P/R Tot Employer FICA");
    history({2022, 1, 7}, 500, 40, "00007");  // another year's check counts for nothing

    const TaxTable table = TaxTable::of(session.table(paytax::table).read(1));
    // Works out the next check from the books as they stand at the time of the call, so that rows
    // entered later in the test count when it is called again.
    const auto check = [&](const QString& employee, const Decimal& pay) {
        const YearSoFar year = employees.yearSoFar(firstCompany, employee, 2021);
        return socialSecurity(taxableWages(pay, {}, year, table, {}), year, table);
    };
    struct Case {
        const char* employee;
        Decimal pay;
        Decimal employeeShare, companyShare;
    };
    // 00003 and 00004 have no tax posted and are withheld the check's own share: 850.00 and
    // 12,800.00 at 6.2 per cent are 52.70 and 793.60. 00005 has 20 x 440.05 = 8,801.00 over both
    // accounts, which leaves 52.60. For 00006 the shares part: the employee's is short by a week
    // and takes 52.70, the company's is whole and takes 52.60.
    for (const Case& c : {Case{"00003", 1'150, 52.70_d, 52.70_d}, Case{"00004", 20'000, 793.60_d, 793.60_d},
                          Case{"00005", 1'150, 52.60_d, 52.60_d}, Case{"00006", 1'150, 52.70_d, 52.60_d},
                          Case{"00007", 1'150, 52.60_d, 52.60_d}}) {
        const TaxShares shares = check(c.employee, c.pay);
        EXPECT_EQ(shares.employee, c.employeeShare) << c.employee;
        EXPECT_EQ(shares.company, c.companyShare) << c.employee;
    }
    // Twenty weeks of 2021, without the check of January 2022. The count matters because it sets
    // how much rounding the check at the wage base may make up.
    EXPECT_EQ(employees.yearSoFar(firstCompany, "00007", 2021).checksPaid, 20);

    // The check after the one that reached the base withholds nothing, whatever the ledger lacks.
    history({2021, 10, 1}, 1'150, 40, "00003");
    // history() entered the whole 1,150.00 as taxable. Only 850.00 of it lies below the base, and
    // 141,950.00 + 850.00 is exactly 142,800.00.
    change(payhrs::table, {{payhrs::empfiwag, 850}}, payhrs::enumb == "00003" && payhrs::totpay == 1'150);
    pay("22100", side::credit, 52.70_d, {2021, 10, 1}, "P/R Tot Employee FICA", "00003");
    // Only 52.70 is in the ledger for the whole year, yet no taxable wage is left, so nothing is
    // withheld to fill the gap.
    EXPECT_EQ(check("00003", 1'150).employee, 0);
    EXPECT_EQ(check("00003", 1'150).company, 0);
}

TEST_F(YearToDateTest, ARenumberedEmployeeKeepsHisHistoryAndHisPrintedRun)
{
    pay("22120", side::credit, 40, july);
    history(july, 400, 40);
    addRow(paytran::table,
           {{paytran::tcomp, firstCompany}, {paytran::treference, "00001"}, {paytran::tglnum, "22120"}});
    addRow(paqtrytd::table, {{paqtrytd::tcomp, firstCompany}, {paqtrytd::tenumb, "00001"}});

    EmployeesLite(session).keyCodeChange(firstCompany, "00001", "00009");
    EXPECT_EQ(rows(paytran::table)[0][paytran::treference], "00009");
    EXPECT_EQ(rows(paqtrytd::table)[0][paqtrytd::tenumb], "00009");
    EXPECT_THAT(dialogs.takeShown(), testing::ElementsAre("Key Code Change complete."));
    const Cursor rebuilt = rebuild();
    // The tax and the pay have followed him to the new number, and he now comes after 00002.
    EXPECT_EQ(show(rebuilt[1], {"enumb", "yfedtax", "ytotpay"}), "00009|40|400");
    EXPECT_EQ(employees.getViewDetail({}).where(emp::enumb == "00009").size(), 1);

    // A number already in use is refused, and 00002 keeps his own.
    EXPECT_THROW(EmployeesLite(session).keyCodeChange(firstCompany, "00002", "00009"), Error);
    EXPECT_EQ(rows(emp::table)[1][emp::enumb], "00002");
}

TEST_F(YearToDateTest, AnAdjustmentPostsTheDifferencesAndTheNextRebuildShowsThem)
{
    pay("22120", side::credit, 40, july);
    history(july, 400, 40);
    const Record before = rebuild()[0];
    Record after = before;
    // Against the rebuilt figures these are 10 more of the company's share, 40 - 35 = 5 less
    // federal tax and 450 - 400 = 50 more Medicare wages.
    after.set(qtrytd::ycomfica, 10).set(qtrytd::yfedtax, 35).set(qtrytd::yempmewag, 450);

    employees.adjustValues({.comp = firstCompany, .reference = "00001", .trandt = july}, before, after);
    const QStringList columns{"glnum", "cd", "gltranamt", "desc"};
    // A rise credits the tax account and debits the expense; a fall does the reverse. Each pair
    // has equal amounts, so the ledger stays in balance.
    EXPECT_THAT(showAll(session.select(tran::table, tran::tran_code1 == SubCode::PayrollAdjustment), columns),
                testing::ElementsAre("22110|C|10|Adjustment to Co. Fica", "77200|D|10|Adjustment to Co. Fica",
                                     "22120|D|5|Adjustment to Fed. Tax", "77100|C|5|Adjustment to Fed. Tax"));
    // Wages are not posted to the ledger. Their difference goes into a pay history row of its own
    // with no gross pay, which is why ytotpay is still 400 below.
    EXPECT_EQ(show(rows(payhrs::table).back(), {"totpay", "empfiwag", "empmewag"}), "0|0|50");
    EXPECT_EQ(show(rebuild()[0], {"ycomfica", "yfedtax", "yempmewag", "ytotpay"}), "10|35|450|400");
}

TEST_F(YearToDateTest, UnemploymentWagesStopAtTheirBaseAndTheirTaxIsPosted)
{
    // Two different bases, so that 00001 can pass the federal one while staying under the state
    // one.
    change(paytax::table, {{paytax::stunemlim, 9'000}, {paytax::feunemlim, 7'000}});
    history({2021, 2, 1}, 6'000, 0);
    history(july, 2'000, 0);                    // passes the federal base in the quarter
    history({2021, 2, 1}, 10'000, 0, "00002");  // past both before it
    history(july, 1'000, 0, "00002");
    const Cursor wages = employees.getReport_WagesTaxes(rebuild(), "QTR", {});
    // 00001 had 6,000 before the quarter: 7,000 - 6,000 = 1,000 of his 2,000 is still under the
    // federal base, and all 2,000 under the state base, since the year comes to 8,000.
    EXPECT_THAT(showAll(wages, {"enumb", "funemwag", "sunemwag"}),
                testing::ElementsAre("00001|1000|2000", "00002|0|0"));
    EXPECT_THAT(showAll(employees.getReport_WagesTaxes(rebuild(), "YEAR", {}), {"funemwag", "sunemwag"}),
                testing::ElementsAre("7000|8000", "7000|9000"));

    // The four rows come from 00001 alone, a credit and an equal debit for each of the two taxes;
    // 00002 has no taxable wages in the quarter.
    EXPECT_TRUE(employees.updateFutaSutaToTran(wages, july));
    EXPECT_THAT(showAll(session.select(tran::table, tran::docnum == "PAYROLL"), {"glnum", "cd", "gltranamt"}),
                testing::ElementsAre("22125|C|6", "77210|D|6", "22126|C|54", "77211|D|54"));

    // Nothing paid: no rows, and nothing to post; wages past both bases post nothing and say so.
    EXPECT_TRUE(employees.getReport_WagesTaxes(rebuild(), "QTR", emp::enumb == "00003").empty());
    const int posted = session.count(tran::table, tran::docnum == "PAYROLL");
    // The report has a row for 00002, but with zero wages. The call returns false, and the count
    // taken before it shows that nothing was added.
    EXPECT_FALSE(
        employees.updateFutaSutaToTran(employees.getReport_WagesTaxes(rebuild(), "QTR", emp::enumb == "00002"), july));
    EXPECT_EQ(session.count(tran::table, tran::docnum == "PAYROLL"), posted);
}

TEST_F(YearToDateTest, TheRegisterAndTheChecksToChooseReadThePendingRun)
{
    // Entered in reverse order of number, while the register below lists 00001 first.
    addRow(paqtrytd::table, {{paqtrytd::tcomp, firstCompany}, {paqtrytd::tenumb, "00002"}, {paqtrytd::tnetpay, 300}});
    addRow(paqtrytd::table, {{paqtrytd::tcomp, firstCompany}, {paqtrytd::tenumb, "00001"}, {paqtrytd::tnetpay, 0}});
    addRow(payreg::table, {{payreg::comp, firstCompany}, {payreg::number, "00002"}});
    history(july, 400, 40, "00002");
    EXPECT_THAT(showAll(employees.getReport_Register(rebuild(), {}), {"tenumb", "tnetpay", "ytotpay", "ename"}),
                testing::ElementsAre("00001|0|0|Hand 00001", "00002|300|400|Hand 00002"));
    // 00001 has no net pay in the run, so there is no check of his to choose.
    EXPECT_THAT(showAll(employees.getReadyToPrintChecks(firstCompany, {}), {"tenumb", "printit", "aprinted"}),
                testing::ElementsAre("00002|F|T"));
    // The register of a past year shows 0 where the pending run has 300, and takes the 400 from
    // the rebuilt totals it is given.
    EXPECT_THAT(showAll(employees.getReport_RegisterPastYear(rebuild("0"), {}), {"tenumb", "tnetpay", "ytotpay"}),
                testing::ElementsAre("00001|0|0", "00002|0|400"));
}

}  // namespace
}  // namespace talvo
